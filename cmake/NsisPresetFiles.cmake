# cmake -DPRESETS=<folder of .vstpreset files> -DOUTPUT=<file.nsh> -P NsisPresetFiles.cmake
# Writes what the Windows installer needs to know of the factory presets, as NSIS macros:
#   QX_INSTALL_PRESETS    puts every preset file into ${PRESETS_DIR}
#   QX_UNINSTALL_PRESETS  deletes exactly those files, then ${PRESETS_DIR} and its company folder
#                         if they are empty then
# ${PRESETS_DIR} is the installer scripts' (packaging/windows/common.nsh).
if(NOT IS_DIRECTORY "${PRESETS}" OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DPRESETS=<folder> -DOUTPUT=<file.nsh> -P NsisPresetFiles.cmake")
endif()
file(GLOB _files RELATIVE "${PRESETS}" "${PRESETS}/*.vstpreset")
list(SORT _files)
if(NOT _files)
  message(FATAL_ERROR "${PRESETS} has no preset files")
endif()
set(_install "  SetOutPath \"\${PRESETS_DIR}\"\n")
set(_uninstall "")
foreach(_file IN LISTS _files)
  string(REPLACE "$" "$$" _target "${_file}")
  string(APPEND _install "  File \"${PRESETS}/${_file}\"\n")
  string(APPEND _uninstall "  Delete \"\${PRESETS_DIR}\\${_target}\"\n")
endforeach()
string(APPEND _uninstall "  RMDir \"\${PRESETS_DIR}\"\n  RMDir \"\${PRESETS_COMPANY_DIR}\"\n")
file(WRITE "${OUTPUT}.new"
  "; Made by cmake/NsisPresetFiles.cmake from ${PRESETS}\n"
  "!macro QX_INSTALL_PRESETS\n${_install}!macroend\n\n"
  "!macro QX_UNINSTALL_PRESETS\n${_uninstall}!macroend\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
