#!/usr/bin/env bash
# CPU time the editor takes while sound plays: the command-line host loops white noise through the
# plug-in in real time (`qxhost editor --play`, 512-frame blocks at 48 kHz on its own audio thread)
# with the editor open in a virtual X server, untouched, for a minute. Printed: the process's user
# and system time, the audio thread's own share (processing, as a host's audio callback would
# spend it), and the rest, the editor's and the host loop's, each also as a share of one core.
# The goal for the editor with its displays running: at most 5 % of one core.
# Usage: bench/editor_play.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build="${1:-build/test}"
seconds="${2:-60}"
qxhost="$build/tools/qxhost/qxhost"
[ -x "$qxhost" ] || { echo "no $qxhost: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$qxhost" tone "$work/noise.wav" --kind noise --seconds 10 --rate 48000 >/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  /usr/bin/time -o "$work/time" -f "%U %S %e" \
  "$qxhost" editor --bundle "$build/QX_Morvane.vst3" --play "$work/noise.wav" --after "${seconds}s" >"$work/out"
read -r user system elapsed <"$work/time"
audio=$(sed -n 's/.*audio thread CPU \([0-9.]*\) s.*/\1/p' "$work/out")
grep '^played' "$work/out" | sed 's/;.*//'
awk -v u="$user" -v s="$system" -v a="$audio" -v e="$elapsed" 'BEGIN {
  total = u + s; rest = total - a
  printf "editor playing for %.1f s: %.2f s user, %.2f s system CPU (%.2f %% of one core)\n", e, u, s, 100 * total / e
  printf "  audio thread %.2f s (%.2f %%), editor and host loop %.2f s (%.2f %%)\n", a, 100 * a / e, rest, 100 * rest / e
}'
