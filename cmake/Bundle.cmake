# qx_vst3_bundle(<module target> <bundle name> <resource files...>)
# Lays the module out as a VST 3 bundle in the build tree:
#   <name>.vst3/Contents/<arch>-linux/<name>.so and <name>.vst3/Contents/Resources/...
# and installs the bundle folder into ${CMAKE_INSTALL_PREFIX}/lib/vst3 (or wherever QX_VST3_INSTALL_DIR says).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(QX_VST3_ARCH "x86_64-linux")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(QX_VST3_ARCH "aarch64-linux")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86)$")
  set(QX_VST3_ARCH "i386-linux")
else()
  set(QX_VST3_ARCH "${CMAKE_SYSTEM_PROCESSOR}-linux")
endif()
set(QX_VST3_INSTALL_DIR "lib/vst3" CACHE STRING "Where 'install' puts the bundle (relative to the prefix, or absolute)")

function(qx_vst3_bundle target name)
  set(_bundle "${CMAKE_BINARY_DIR}/${name}.vst3")
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${name}" SUFFIX ".so"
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
