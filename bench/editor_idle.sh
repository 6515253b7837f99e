#!/usr/bin/env bash
# CPU time the editor takes while nothing changes: the command-line host shows the editor in a
# virtual X server for a minute, untouched, and the process's user and system time is printed.
# The host's own loop wakes ten times a second; the editor's only timer while idle asks the processor
# for sound every 60 ms and draws nothing.
# Usage: bench/editor_idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build="${1:-build/test}"
seconds="${2:-60}"
qxhost="$build/tools/qxhost/qxhost"
[ -x "$qxhost" ] || { echo "no $qxhost: build first" >&2; exit 1; }
result=$(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  /usr/bin/time -f "%U %S" timeout -s TERM "$seconds" "$qxhost" editor --bundle "$build/QX_Morvane.vst3" 2>&1 >/dev/null | tail -n 1 || true)
read -r user system <<<"$result"
echo "editor idle for ${seconds} s: ${user} s user, ${system} s system CPU"
