# QX_SANITIZE applies one sanitizer set to everything built in this tree, the SDK included, so
# that instrumented and plain code never mix.
if(QX_SANITIZE)
  set(_qx_san_flags -fsanitize=${QX_SANITIZE} -fno-omit-frame-pointer -g)
  if(QX_SANITIZE MATCHES "undefined")
    list(APPEND _qx_san_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_qx_san_flags})
  add_link_options(-fsanitize=${QX_SANITIZE})
endif()

# Fuzzing: every object carries libFuzzer's coverage instrumentation; only the fuzz targets link
# its driver (tests/fuzz).
if(QX_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
