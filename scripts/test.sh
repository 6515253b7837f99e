#!/usr/bin/env bash
# Installs what the tests need, checks the house style and runs every test suite:
#   1. the Release build: every test, editor tests in a real X server (Xvfb);
#   2. the Windows x86_64 build (MinGW-w64), its tests under Wine, its output against the Linux
#      module's;
#   3. the packages users install, made by scripts/package.sh and checked by
#      scripts/check-packages.sh: the Debian package and the Windows installer (under Wine);
#   4. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   5. the concurrency tests (ctest label "concurrency") built with ThreadSanitizer;
#   6. the fuzz targets (clang, libFuzzer), each for a bounded time on its seed corpus.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_apt_install "${QX_BUILD_PACKAGES[@]}" "${QX_TEST_PACKAGES[@]}" "${QX_WINDOWS_PACKAGES[@]}" \
  "${QX_WINDOWS_TEST_PACKAGES[@]}" "${QX_PACKAGE_PACKAGES[@]}" "${QX_PACKAGE_TEST_PACKAGES[@]}"
# Numbers are tested in a locale with a decimal comma; a test that cannot set it fails.
qx_comma_locale

# Each stage is a preset of CMakePresets.json (configure, build and test presets of one name),
# built into build/<preset> with the project's warnings as errors.
#
# All test runs share one virtual X server; -noreset keeps it from resetting (and refusing
# connections for a moment) each time the last client of one test goes. Its screen holds the
# editor at 200 % (2588 x 1124 pixels and a host window's frame), whose screenshots are tested.
run_ctest() {
  (cd "$QX_ROOT" && xvfb-run -a -s "-screen 0 2800x1400x24 -nolisten tcp -noreset" \
    ctest --preset "$1" -j "$QX_JOBS")
}

echo "==> House style (.clang-format)"
# Every C++ file git tracks, as clang-format writes it; a difference fails the run before any build.
(cd "$QX_ROOT" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

echo "==> Release build and tests"
qx_build test
run_ctest test

echo "==> Windows x86_64 cross-build and tests under Wine"
# The whole stage in one virtual X server of its own (see scripts/windows-tests.sh).
xvfb-run -a -s "-screen 0 2800x1400x24 -nolisten tcp -noreset" "$QX_ROOT/scripts/windows-tests.sh"

echo "==> Packages: the Debian package and the Windows installer, built and checked"
"$QX_ROOT/scripts/package.sh"
"$QX_ROOT/scripts/check-packages.sh"

echo "==> AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
qx_build asan
run_ctest asan

echo "==> ThreadSanitizer build and concurrency tests"
qx_build tsan
run_ctest tsan

echo "==> Fuzzing (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer)"
# Only the fuzz targets and what they link are built here.
qx_build fuzz
run_ctest fuzz
