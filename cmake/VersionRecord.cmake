# qx_version_record(<module target> <identity header> <resource script template>)
# Windows only: compiles the module's version record with windres into the module. The values come
# from the identity header's constants, read here at configure time, so that the header stays their
# one source; editing it configures again. The description and internal name end in the build's
# VST 3 architecture name (QX_VST3_ARCH).
if(WIN32)
  enable_language(RC)
endif()

# Sets QX_<name> to what the pattern (the part after "constexpr ") captures in the header's text.
function(_qx_identity_constant text name pattern)
  if(NOT text MATCHES "constexpr ${pattern};")
    message(FATAL_ERROR "the identity header has no constant matching '${pattern}'")
  endif()
  set(QX_${name} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(qx_version_record target header template)
  file(READ "${header}" _text)
  foreach(_name Vendor ProductName ShortVersion ModuleFileName)
    _qx_identity_constant("${_text}" ${_name} "const char\\* k${_name} = \"([^\"]*)\"")
  endforeach()
  foreach(_name Major Minor Revision Build)
    _qx_identity_constant("${_text}" Version${_name} "int kVersion${_name} = ([0-9]+)")
  endforeach()
  set(QX_Description "${QX_ProductName} VST3 ${QX_VST3_ARCH}")

  set(_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${template}" "${_script}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  target_sources(${target} PRIVATE "${_script}")
endfunction()
