# qx_vst3_bundle(<module target> <bundle name> <resource files...>)
# Lays the module out as a VST 3 bundle in the build tree:
#   <name>.vst3/Contents/<arch>-linux/<name>.so (Linux) or <name>.vst3/Contents/<arch>-win/<name>.vst3
#   (Windows, the DLL), and <name>.vst3/Contents/Resources/...
# and installs the bundle folder into ${CMAKE_INSTALL_PREFIX}/lib/vst3 (or wherever QX_VST3_INSTALL_DIR says).
# QX_VST3_ARCH is the VST 3 architecture name of the build, as the bundle's layout spells it.
if(WIN32)
  set(_qx_platform "win")
  set(_qx_arch_names "x86_64;x86;arm64")
  set(QX_VST3_MODULE_SUFFIX ".vst3")
else()
  set(_qx_platform "linux")
  set(_qx_arch_names "x86_64;i386;aarch64")
  set(QX_VST3_MODULE_SUFFIX ".so")
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  list(GET _qx_arch_names 0 _qx_arch)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  list(GET _qx_arch_names 1 _qx_arch)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  list(GET _qx_arch_names 2 _qx_arch)
else()
  set(_qx_arch "${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(QX_VST3_ARCH "${_qx_arch}-${_qx_platform}")
set(QX_VST3_INSTALL_DIR "lib/vst3" CACHE STRING "Where 'install' puts the bundle (relative to the prefix, or absolute)")

function(qx_vst3_bundle target name)
  set(_bundle "${CMAKE_BINARY_DIR}/${name}.vst3")
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${name}" SUFFIX "${QX_VST3_MODULE_SUFFIX}"
    LIBRARY_OUTPUT_DIRECTORY "${_bundle}/Contents/${QX_VST3_ARCH}")
  foreach(_res IN LISTS ARGN)
    get_filename_component(_fname "${_res}" NAME)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_bundle}/Contents/Resources"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_res}" "${_bundle}/Contents/Resources/${_fname}"
      VERBATIM)
  endforeach()
  set_property(GLOBAL PROPERTY QX_BUNDLE_DIR "${_bundle}")
  install(DIRECTORY "${_bundle}" DESTINATION "${QX_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
endfunction()
