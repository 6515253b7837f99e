#!/usr/bin/env bash
# Times the command-line host rendering a 60-second 48 kHz stereo file with all 31 bands active,
# reading and writing the files included: the plain engine (QX_KERNEL=plain) against the kernel a
# new engine chooses, in 32- and 64-bit processing. Prints the median of several runs.
#
#   bench/render_60s.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 5)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
runs="${2:-5}"
qxhost="$build/tools/qxhost/qxhost"
bundle="$build/QX_Morvane.vst3"
[ -x "$qxhost" ] && [ -d "$bundle" ] || { echo "build qxhost and QX_Morvane in $build first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$qxhost" tone "$work/in.wav" --kind noise --seconds 60 --rate 48000 > /dev/null

bands=()
for n in $(seq 1 31); do
  if [ $((n % 2)) -eq 0 ]; then bands+=(--band "$n=+6dB"); else bands+=(--band "$n=-4dB"); fi
done

# Median wall time in seconds of $runs renders.
median_seconds() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    times+=("$(( (end - start) / 1000 ))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e6 }'
}

printf '%-9s %-9s %10s %12s\n' precision kernel seconds "x realtime"
for precision in 32 64; do
  declare -A seconds=()
  for kernel in plain default; do
    if [ "$kernel" = plain ]; then prefix=(env QX_KERNEL=plain); else prefix=(env -u QX_KERNEL); fi
    seconds[$kernel]=$(median_seconds "${prefix[@]}" "$qxhost" render "$work/in.wav" "$work/out.wav" \
      --bundle "$bundle" --precision "$precision" "${bands[@]}")
    printf '%-9s %-9s %10s %12.1f\n' "$precision" "$kernel" "${seconds[$kernel]}" \
      "$(echo "60 / ${seconds[$kernel]}" | bc -l)"
  done
  printf '%-9s %-9s %10.2f\n' "$precision" speedup "$(echo "${seconds[plain]} / ${seconds[default]}" | bc -l)"
  unset seconds
done
