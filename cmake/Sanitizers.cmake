# QX_SANITIZE applies one sanitizer set to everything built in this tree, the SDK included, so
# that instrumented and plain code never mix.
if(QX_SANITIZE)
  set(_qx_san_flags -fsanitize=${QX_SANITIZE} -fno-omit-frame-pointer -g)
  set(_qx_san_link -fsanitize=${QX_SANITIZE})
  if(QX_SANITIZE MATCHES "undefined")
    # Out-of-range conversions from floating point to integers are undefined too, and some values
    # come from files (the UI description): not part of "undefined", so named here.
    list(APPEND _qx_san_flags -fsanitize=float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow)
    list(APPEND _qx_san_link -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${_qx_san_flags})
  add_link_options(${_qx_san_link})
endif()

# Fuzzing: every object carries libFuzzer's coverage instrumentation; only the fuzz targets link
# its driver (tests/fuzz).
if(QX_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
