# cmake -DBUNDLE=<bundle folder> -DOUTPUT=<file.nsh> -P NsisBundleFiles.cmake
# Writes what the Windows installer needs to know of a built bundle, as NSIS definitions:
#   QX_INSTALL_BUNDLE    a macro that puts every file of the bundle into ${BUNDLE_DIR}
#   QX_UNINSTALL_BUNDLE  a macro that deletes exactly those files, setting $QxLeftFile to one that
#                        stays (a file in use), then each of the bundle's folders, deepest first, if
#                        it is empty then
#   BUNDLE_SIZE_KB       the size of the files in KiB, for "Apps & features"
# ${BUNDLE_DIR} (the bundle's installed folder) and the variable QxLeftFile are the installer
# scripts' (packaging/windows/common.nsh), which include LogicLib.
if(NOT IS_DIRECTORY "${BUNDLE}" OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DBUNDLE=<bundle folder> -DOUTPUT=<file.nsh> -P NsisBundleFiles.cmake")
endif()

# In a path on the target NSIS reads "$" as the start of a variable; "$$" is a plain dollar sign.
function(_nsis_text out text)
  string(REPLACE "$" "$$" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The installed path of a path relative to the bundle, with Windows separators.
function(_installed out relative)
  set(_path "\${BUNDLE_DIR}")
  if(NOT relative STREQUAL "")
    string(REPLACE "/" "\\" relative "${relative}")
    _nsis_text(relative "${relative}")
    string(APPEND _path "\\${relative}")
  endif()
  set(${out} "${_path}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _entries LIST_DIRECTORIES true RELATIVE "${BUNDLE}" "${BUNDLE}/*")
list(SORT _entries)
set(_folders "")
set(_files "")
foreach(_entry IN LISTS _entries)
  if(IS_DIRECTORY "${BUNDLE}/${_entry}")
    list(APPEND _folders "${_entry}")
  else()
    list(APPEND _files "${_entry}")
  endif()
endforeach()
if(NOT _files)
  message(FATAL_ERROR "${BUNDLE} has no files")
endif()

set(_install "")
set(_uninstall "")
set(_bytes 0)
# Every folder is made, an empty one too; each file goes into the folder it is in.
foreach(_folder IN ITEMS "" ${_folders})
  _installed(_target "${_folder}")
  string(APPEND _install "  SetOutPath \"${_target}\"\n")
  foreach(_file IN LISTS _files)
    get_filename_component(_in "${_file}" DIRECTORY)
    if(_in STREQUAL _folder)
      # The source is read by makensis as it is, "$" too.
      string(APPEND _install "  File \"${BUNDLE}/${_file}\"\n")
    endif()
  endforeach()
endforeach()
foreach(_file IN LISTS _files)
  _installed(_target "${_file}")
  string(APPEND _uninstall "  Delete \"${_target}\"\n"
    "  \${If} \${FileExists} \"${_target}\"\n"
    "    StrCpy $QxLeftFile \"${_target}\"\n"
    "  \${EndIf}\n")
  file(SIZE "${BUNDLE}/${_file}" _size)
  math(EXPR _bytes "${_bytes} + ${_size}")
endforeach()
# Deepest first: a folder sorts before the folders it holds, so the reversed list removes them first.
set(_remove ${_folders})
list(REVERSE _remove)
foreach(_folder IN ITEMS ${_remove} "")
  _installed(_target "${_folder}")
  string(APPEND _uninstall "  RMDir \"${_target}\"\n")
endforeach()
math(EXPR _kib "(${_bytes} + 1023) / 1024")

file(WRITE "${OUTPUT}.new"
  "; Made by cmake/NsisBundleFiles.cmake from ${BUNDLE}\n"
  "!define BUNDLE_SIZE_KB ${_kib}\n\n"
  "!macro QX_INSTALL_BUNDLE\n${_install}!macroend\n\n"
  "!macro QX_UNINSTALL_BUNDLE\n${_uninstall}!macroend\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
