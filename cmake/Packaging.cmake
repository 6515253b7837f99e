# Packages that users install, written into QX_PACKAGE_DIR:
#   - Linux, with QX_DEBIAN_PACKAGE (the "package" preset): a Debian package made by CPack from this
#     Release tree, `cpack -G DEB`: the bundle in /usr/lib/vst3, the LV2 bundle in /usr/lib/lv2,
#     qxhost and its manual page in /usr, the README, copyright and changelog in
#     /usr/share/doc/qx-morvane. Its Depends are computed by
#     dpkg-shlibdeps from the libraries that the module and qxhost link. Other Linux trees install
#     the bundle alone.
#   - Windows (the MinGW-w64 cross-build): an NSIS installer, the target qx_installer, that puts the
#     bundle into the common VST 3 folder and registers an uninstaller (packaging/windows).
set(QX_PACKAGE_NAME "qx-morvane")
set(QX_PACKAGE_DIR "${CMAKE_BINARY_DIR}/packages" CACHE PATH "Where the Debian package or the Windows installer is written")
set(QX_PACKAGE_VENDOR "Tessaly")
set(QX_PACKAGE_CONTACT "Tessaly <support@tessaly.com>")
set(QX_PACKAGE_HOMEPAGE "https://www.tessaly.com")
set(_qx_packaging "${PROJECT_SOURCE_DIR}/packaging")
set(_qx_generated "${CMAKE_BINARY_DIR}/packaging")

if(WIN32)
  # A stand-in for a host that has the plug-in loaded, for the installer's checks
  # (scripts/check-packages.sh builds it when it needs it).
  add_executable(qx_dll_holder EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/tests/support/windows/dllholder.cpp")
  target_link_options(qx_dll_holder PRIVATE -municode)
  target_link_libraries(qx_dll_holder PRIVATE qx_warnings)

  find_program(QX_MAKENSIS makensis)
  # The installer carries the factory presets, which the build writes by running its preset writer
  # under Wine.
  if(NOT QX_MAKENSIS OR NOT TARGET QX_Morvane OR NOT TARGET qx_factory_presets)
    return()
  endif()
  if(IS_ABSOLUTE "${QX_VST3_INSTALL_DIR}")
    message(FATAL_ERROR "The Windows installer needs QX_VST3_INSTALL_DIR relative to the prefix")
  endif()
  set(QX_INSTALLER_FILE "${QX_PACKAGE_DIR}/${QX_PACKAGE_NAME}-${PROJECT_VERSION}-win64-setup.exe")
  # The installer takes the bundle as installed (the module stripped) into a staging folder, and
  # reads its file list then. The uninstaller is a program of its own, made first, which the
  # installer carries.
  set(_qx_stage "${_qx_generated}/stage")
  set(_qx_uninstaller "${_qx_generated}/uninstall.exe")
  set(_qx_bundle "${_qx_stage}/${QX_VST3_INSTALL_DIR}/QX_Morvane.vst3")
  add_custom_target(qx_installer
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_qx_stage}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component plugin --strip --prefix ${_qx_stage}
    COMMAND ${CMAKE_COMMAND} -DBUNDLE=${_qx_bundle} -DOUTPUT=${_qx_generated}/bundlefiles.nsh
      -P ${PROJECT_SOURCE_DIR}/cmake/NsisBundleFiles.cmake
    COMMAND ${CMAKE_COMMAND} -DPRESETS=${QX_PRESETS_DIR} -DOUTPUT=${_qx_generated}/presetfiles.nsh
      -P ${PROJECT_SOURCE_DIR}/cmake/NsisPresetFiles.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_PACKAGE_DIR}
    COMMAND ${QX_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DBUNDLE_FILES=${_qx_generated}/bundlefiles.nsh
      -DPRESET_FILES=${_qx_generated}/presetfiles.nsh
      -DOUTFILE=${_qx_uninstaller} ${_qx_packaging}/windows/uninstaller.nsi
    COMMAND ${QX_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DBUNDLE_FILES=${_qx_generated}/bundlefiles.nsh
      -DPRESET_FILES=${_qx_generated}/presetfiles.nsh -DUNINSTALLER_EXE=${_qx_uninstaller} -DLICENSE_FILE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTFILE=${QX_INSTALLER_FILE} ${_qx_packaging}/windows/installer.nsi
    DEPENDS QX_Morvane qx_factory_presets
    BYPRODUCTS ${QX_INSTALLER_FILE} ${_qx_uninstaller}
    COMMENT "Making the Windows installer ${QX_INSTALLER_FILE}"
    VERBATIM)
  return()
endif()

if(NOT QX_DEBIAN_PACKAGE)
  return()
endif()
if(NOT QX_VST3_INSTALL_DIR STREQUAL "lib/vst3")
  message(FATAL_ERROR "The Debian package installs the bundle into /usr/lib/vst3: QX_VST3_INSTALL_DIR must be lib/vst3")
endif()
if(QX_LV2 AND NOT QX_LV2_INSTALL_DIR STREQUAL "lib/lv2")
  message(FATAL_ERROR "The Debian package installs the LV2 bundle into /usr/lib/lv2: QX_LV2_INSTALL_DIR must be lib/lv2")
endif()

# The changelog's newest entry must be the version this tree builds.
file(STRINGS "${_qx_packaging}/debian/changelog" _qx_newest LIMIT_COUNT 1)
string(REPLACE "." "\\." _qx_version_pattern "${PROJECT_VERSION}")
if(NOT _qx_newest MATCHES "^${QX_PACKAGE_NAME} \\(${_qx_version_pattern}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: the newest entry is not version ${PROJECT_VERSION}: '${_qx_newest}'")
endif()

# Debian compresses changelogs and manual pages, without a time stamp (gzip -n).
set(_qx_gzipped)
foreach(_qx_pair IN ITEMS "debian/changelog:changelog.gz" "debian/qxhost.1:qxhost.1.gz")
  string(REPLACE ":" ";" _qx_pair "${_qx_pair}")
  list(GET _qx_pair 0 _qx_in)
  list(GET _qx_pair 1 _qx_out)
  add_custom_command(OUTPUT "${_qx_generated}/${_qx_out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_qx_generated}"
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip "${_qx_packaging}/${_qx_in}" "${_qx_generated}/${_qx_out}"
    DEPENDS "${_qx_packaging}/${_qx_in}"
    VERBATIM)
  list(APPEND _qx_gzipped "${_qx_generated}/${_qx_out}")
endforeach()
add_custom_target(qx_package_docs ALL DEPENDS ${_qx_gzipped})

set(_qx_docdir "share/doc/${QX_PACKAGE_NAME}")
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${_qx_packaging}/debian/copyright"
  "${_qx_generated}/changelog.gz" DESTINATION "${_qx_docdir}")
if(TARGET qxhost)
  install(TARGETS qxhost RUNTIME DESTINATION bin)
  install(FILES "${_qx_generated}/qxhost.1.gz" DESTINATION share/man/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${QX_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${QX_PACKAGE_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${QX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QX_PACKAGE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "31-band stereo graphic equaliser (VST 3 and LV2 plug-in)")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_OUTPUT_FILE_PREFIX "${QX_PACKAGE_DIR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; CPack puts the summary above it and formats its paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
qx Morvane is a stereo graphic equaliser for VST 3 and LV2 hosts: 31
third-octave bands from 20 Hz to 20 kHz (peaking filters, +/-12 dB each), an
output level from -36 dB to +12 dB and a bypass, with an editor window that
draws the equaliser's frequency response.

The plug-in is installed into /usr/lib/vst3, where Linux VST 3 hosts look
for plug-ins, and as an LV2 plug-in into /usr/lib/lv2, where LV2 hosts
look. The package also holds qxhost, a command-line host that shows
what a host's plug-in scanner sees, equalises WAV files and opens the editor.]])
include(CPack)
