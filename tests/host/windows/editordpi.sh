#!/usr/bin/env bash
# Runs the editor's DPI tests (qx_editor_dpi_tests.exe) under Wine at 144 and 192 DPI, without the
# host setting a content scale. Wine takes its DPI from the registry (HKCU\Control Panel\Desktop,
# LogPixels) when a program starts, for the whole prefix: so the tests get a Wine prefix of their
# own, and a virtual display of their own, wide enough for the editor at twice its size.
#   editordpi.sh <cmake/wine.sh> <qx_editor_dpi_tests.exe> <qx_desktop_holder.exe> <work folder>
# The screenshots are left in the work folder (editor-144dpi.png, editor-192dpi.png).
set -uo pipefail

wine_sh="$1"
tests="$2"
holder="$3"
work="$4"
prefix="$work/wineprefix"
mkdir -p "$work"
rm -f "$work"/editor-*dpi.png "$work/display" "$work/holder.ready"

# 2 x 1294 by 2 x 562 pixels and the host window's frame, 40 pixels from the corner.
Xvfb -displayfd 3 -screen 0 2800x1400x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
finish() {
  "$wine_sh" stop "$prefix" >/dev/null 2>&1
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$prefix" "$prefix.lock"
}
trap finish EXIT
for _ in $(seq 100); do
  [ ! -s "$work/display" ] || break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "the virtual display did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

"$wine_sh" start "$prefix" || exit 1
set_dpi() {
  "$wine_sh" run "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
}
# Wine's desktop stays open between the programs (see scripts/windows-tests.sh).
set_dpi 144 || exit 1
"$wine_sh" run "$prefix" "$holder" "$work/holder.ready" &
for _ in $(seq 600); do
  [ ! -f "$work/holder.ready" ] || break
  sleep 0.1
done
[ -f "$work/holder.ready" ] || { echo "the desktop holder did not start" >&2; exit 1; }

status=0
for dpi in 144 192; do
  echo "== at $dpi DPI"
  set_dpi "$dpi" || exit 1
  QX_TEST_DPI="$dpi" QX_TEST_SCREENSHOTS="$work" "$wine_sh" run "$prefix" "$tests" || status=1
done
ls "$work"/editor-*dpi.png
exit "$status"
