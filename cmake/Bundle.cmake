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
  # The module is installed as a target, so that `cmake --install --strip` (and CPack) strip it;
  # the rest of the bundle folder is copied as it is. Component "plugin": the bundle alone.
  install(TARGETS ${target} LIBRARY
    DESTINATION "${QX_VST3_INSTALL_DIR}/${name}.vst3/Contents/${QX_VST3_ARCH}" COMPONENT plugin)
  install(DIRECTORY "${_bundle}" DESTINATION "${QX_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS
    COMPONENT plugin PATTERN "${QX_VST3_ARCH}" EXCLUDE)
endfunction()

# ---------------------------------------------------------------------------------------------------
# Generated resources: what hosts read before they load the module or open its editor. Both are made
# by programs of this build that run on the build machine, so a cross-build skips them. They are
# written into the bundle folder, which the install rule above copies whole.

# qx_vst3_bundle_snapshots(<module target> <renderer target> <UI description>)
# Renders the editor's snapshots into <bundle>/Contents/Resources/Snapshots with the renderer,
# which names them after the processor's class ID. They are made again when the renderer (the
# plug-in's code) or anything in the description's folder changes; the folder is emptied first so
# that no picture outlives a changed class ID.
function(qx_vst3_bundle_snapshots module renderer uidesc)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  get_property(_bundle GLOBAL PROPERTY QX_BUNDLE_DIR)
  set(_folder "${_bundle}/Contents/Resources/Snapshots")
  set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/${module}_snapshots.stamp")
  get_filename_component(_resources "${uidesc}" DIRECTORY)
  file(GLOB _resource_files CONFIGURE_DEPENDS "${_resources}/*")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${_folder}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_folder}"
    COMMAND ${renderer} "${uidesc}" "${_folder}"
    COMMAND ${CMAKE_COMMAND} -E touch "${_stamp}"
    DEPENDS ${renderer} ${_resource_files}
    COMMENT "Rendering the editor's snapshots into ${_folder}"
    VERBATIM)
  add_custom_target(${module}_snapshots ALL DEPENDS "${_stamp}")
  set_property(GLOBAL PROPERTY QX_BUNDLE_SNAPSHOTS_STAMP "${_stamp}")
endfunction()

# qx_vst3_bundle_moduleinfo(<module target> <generator target>)
# Writes <bundle>/Contents/Resources/moduleinfo.json with the generator, which loads the built
# module through its factory, each time the module is built; after the snapshots, which it lists.
function(qx_vst3_bundle_moduleinfo module generator)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  get_property(_bundle GLOBAL PROPERTY QX_BUNDLE_DIR)
  get_property(_snapshots GLOBAL PROPERTY QX_BUNDLE_SNAPSHOTS_STAMP)
  set(_output "${_bundle}/Contents/Resources/moduleinfo.json")
  add_custom_command(OUTPUT "${_output}"
    COMMAND ${generator} "${_bundle}" "${_output}"
    DEPENDS ${generator} ${module} ${_snapshots}
    COMMENT "Writing ${_output}"
    VERBATIM)
  add_custom_target(${module}_moduleinfo ALL DEPENDS "${_output}")
  if(TARGET ${module}_snapshots)
    add_dependencies(${module}_moduleinfo ${module}_snapshots)
  endif()
endfunction()
