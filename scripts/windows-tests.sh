#!/usr/bin/env bash
# Builds the Windows x86_64 test tree (build/test-win) and runs its suites under Wine. The test
# command runs it inside one virtual X server: every Wine program of the stage (test discovery at
# build time, then the tests) must see the same display, because Wine's desktop process, started by
# the first program with a window, stays for the programs after it, and Direct2D under Wine draws
# through that display even offscreen.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# One Wine prefix per run, made anew in the build tree, and one wineserver kept running for all
# the stage's Windows programs. Made with the display, the prefix knows its size (a capture of a
# window beyond 1024 pixels would be cut off) and Wine's desktop starts without waiting.
wine_prefix="$QX_ROOT/build/test-win/wineprefix"
"$QX_ROOT/cmake/wine.sh" start "$wine_prefix"
trap '"$QX_ROOT/cmake/wine.sh" stop "$wine_prefix"' EXIT
qx_build test-win

# Wine closes its desktop a second after the last program using it has gone, and a program that
# starts meanwhile gets no display driver: Direct2D then has no Direct3D device, and the test fails.
# A program with a hidden window holds the desktop open for all the tests; it ends with the stage's
# wineserver.
ready="$QX_ROOT/build/test-win/desktop-holder.ready"
rm -f "$ready"
"$QX_ROOT/cmake/wine.sh" run "$wine_prefix" "$QX_ROOT/build/test-win/tests/support/qx_desktop_holder.exe" \
  "Z:$ready" &
for _ in $(seq 600); do
  [ ! -f "$ready" ] || break
  sleep 0.1
done
[ -f "$ready" ] || { echo "qx_desktop_holder.exe did not start" >&2; exit 1; }

(cd "$QX_ROOT" && ctest --preset test-win -j "$QX_JOBS")
