#!/usr/bin/env bash
# Installs what the tests need and runs every test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_apt_install "${QX_BUILD_PACKAGES[@]}" "${QX_TEST_PACKAGES[@]}"

build="$QX_ROOT/build/test"
qx_build "$build" -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=ON -DQX_BUILD_BENCH=ON
ctest --test-dir "$build" --output-on-failure -j "$QX_JOBS"
