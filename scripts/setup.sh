#!/usr/bin/env bash
# Installs the dependencies, builds the plug-in in Release, installs the bundle into ~/.vst3 and
# shows it working through the command-line host.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_apt_install "${QX_BUILD_PACKAGES[@]}"
build="$QX_ROOT/build/release"
qx_build "$build" -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF
