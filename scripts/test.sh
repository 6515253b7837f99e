#!/usr/bin/env bash
# Installs what the tests need and runs every test suite:
#   1. the Release build: every test, editor tests in a real X server (Xvfb);
#   2. the Windows x86_64 build (MinGW-w64), its tests under Wine, its output against the Linux
#      module's;
#   3. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the concurrency tests (ctest label "concurrency") built with ThreadSanitizer;
#   5. the fuzz targets (clang, libFuzzer), each for a bounded time on its seed corpus.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_apt_install "${QX_BUILD_PACKAGES[@]}" "${QX_TEST_PACKAGES[@]}" "${QX_WINDOWS_PACKAGES[@]}" \
  "${QX_WINDOWS_TEST_PACKAGES[@]}"

# All test runs share one virtual X server; -noreset keeps it from resetting (and refusing
# connections for a moment) each time the last client of one test goes.
run_ctest() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" \
    ctest --test-dir "$1" --output-on-failure --timeout 600 -j "$QX_JOBS" "${@:2}"
}

echo "==> Release build and tests"
qx_build "$QX_ROOT/build/test" -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=ON -DQX_BUILD_BENCH=ON
run_ctest "$QX_ROOT/build/test"

echo "==> Windows x86_64 cross-build and tests under Wine"
# One Wine prefix per run, made anew in the build tree, and one wineserver kept running for all the
# build's and the tests' Windows programs (test discovery runs them at build time).
win="$QX_ROOT/build/test-win"
wine_prefix="$win/wineprefix"
"$QX_ROOT/cmake/wine.sh" start "$wine_prefix"
trap '"$QX_ROOT/cmake/wine.sh" stop "$wine_prefix"' EXIT
qx_build "$win" --toolchain "$QX_WINDOWS_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
  -DQX_LINUX_BUILD_DIR="$QX_ROOT/build/test"
run_ctest "$win"
"$QX_ROOT/cmake/wine.sh" stop "$wine_prefix"
trap - EXIT

echo "==> AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
qx_build "$QX_ROOT/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_SANITIZE=address,undefined \
  -DQX_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$QX_ROOT/build/asan"

echo "==> ThreadSanitizer build and concurrency tests"
qx_build "$QX_ROOT/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_SANITIZE=thread \
  -DQX_BUILD_BENCH=OFF -DQX_BUILD_EDITOR=OFF
TSAN_OPTIONS=halt_on_error=1 run_ctest "$QX_ROOT/build/tsan" -L concurrency

if [ -f "$QX_ROOT/tests/fuzz/CMakeLists.txt" ]; then
  echo "==> Fuzzing (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer)"
  # Only the fuzz targets and what they link are built here.
  cmake -S "$QX_ROOT" -B "$QX_ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQX_SANITIZE=address,undefined \
    -DQX_BUILD_FUZZ=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF -DQX_BUILD_EDITOR=OFF -DQX_BUILD_TOOLS=OFF
  cmake --build "$QX_ROOT/build/fuzz" --target qx_fuzz -j "$QX_JOBS"
  run_ctest "$QX_ROOT/build/fuzz" -L fuzz
fi
