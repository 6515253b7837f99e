#!/usr/bin/env bash
# CPU time the editor takes while sound plays: the command-line host loops music-like (pink) noise
# through the plug-in in real time (`qxhost editor --play`, 512-frame blocks at 48 kHz on its own
# audio thread) with the editor open in a virtual X server, untouched, for a minute. Printed: the
# process's user and system time, and its steady share of one core: the audio thread's own
# (processing, as a host's audio callback would spend it) and the rest, the editor's and the host
# loop's. The goal for the editor with its displays running: at most 5 % of one core.
# A Windows build directory (with qxhost.exe) is measured under Wine, in a Wine prefix of its own.
# Usage: bench/editor_play.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-build/test}")"
seconds="${2:-60}"
work=$(mktemp -d)
if [ -x "$build/tools/qxhost/qxhost.exe" ]; then
  prefix="$work/wineprefix"
  trap '"$root/cmake/wine.sh" stop "$prefix"; rm -rf "$work"' EXIT
  "$root/cmake/wine.sh" start "$prefix"
  qxhost=("$root/cmake/wine.sh" run "$prefix" "$build/tools/qxhost/qxhost.exe")
elif [ -x "$build/tools/qxhost/qxhost" ]; then
  trap 'rm -rf "$work"' EXIT
  qxhost=("$build/tools/qxhost/qxhost")
else
  echo "no qxhost in $build: build first" >&2
  exit 1
fi

# Ten seconds of stereo pink noise (Paul Kellett's filter on white noise), peaks near -6 dBFS.
python3 - "$work/noise.wav" <<'PY'
import random, struct, sys, wave
rate, frames = 48000, 480000
out = wave.open(sys.argv[1], "wb")
out.setnchannels(2); out.setsampwidth(2); out.setframerate(rate)
state = [[0.0] * 7 for _ in range(2)]
data = bytearray()
for _ in range(frames):
    for b in state:
        w = random.uniform(-1, 1)
        b[0] = 0.99886 * b[0] + w * 0.0555179; b[1] = 0.99332 * b[1] + w * 0.0750759
        b[2] = 0.96900 * b[2] + w * 0.1538520; b[3] = 0.86650 * b[3] + w * 0.3104856
        b[4] = 0.55000 * b[4] + w * 0.5329522; b[5] = -0.7616 * b[5] - w * 0.0168980
        pink = sum(b[:6]) + b[6] + w * 0.5362; b[6] = w * 0.115926
        data += struct.pack("<h", max(-32767, min(32767, int(pink * 0.055 * 32767))))
out.writeframes(bytes(data))
PY

# Two runs, a short one and the long one: the difference between them is the steady cost, without
# the start (loading, the first paint; under Wine seconds of it).
measure() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    /usr/bin/time -o "$work/time" -f "%U %S %e" \
    "${qxhost[@]}" editor --bundle "$build/QX_Morvane.vst3" --play "$work/noise.wav" --after "$1s" >"$work/out"
  read -r user system elapsed <"$work/time"
  audio=$(sed -n 's/.*audio thread CPU \([0-9.]*\) s.*/\1/p' "$work/out")
  echo "$elapsed $user $system $audio"
}
short=$(measure 5)
long=$(measure "$seconds")
grep '^played' "$work/out" | sed 's/; audio thread.*//'
awk -v short="$short" -v long="$long" 'BEGIN {
  split(short, a); split(long, b)
  printf "%.1f s with the editor open: %.2f s user, %.2f s system CPU, %.2f s of it on the audio thread\n", b[1], b[2], b[3], b[4]
  span = b[1] - a[1]; total = (b[2] + b[3]) - (a[2] + a[3]); audio = b[4] - a[4]
  printf "steady, over the last %.1f s: %.2f %% of one core; audio thread %.2f %%, editor and host loop %.2f %%\n",
    span, 100 * total / span, 100 * audio / span, 100 * (total - audio) / span
}'
