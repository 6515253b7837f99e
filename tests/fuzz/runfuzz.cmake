# Runs one fuzz target for SECONDS on a copy of its seed corpus and of the files in EXTRA_SEEDS (a
# list; the committed seeds stay as they are); fails when the target finds a crash, a failed check
# or a leak. What it finds is saved in WORK as crash-*, leak-* or timeout-* for reproduction:
# `<target> <file>`.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} ${EXTRA_SEEDS} DESTINATION "${WORK}/corpus")
# Leaks inside the system's libraries that the project cannot mend (lsan.supp says which).
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=30 -rss_limit_mb=2048 -max_len=65536
    -print_final_stats=1 -artifact_prefix=${WORK}/ "${WORK}/corpus"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzz target failed (${result}); inputs that fail are in ${WORK}")
endif()
