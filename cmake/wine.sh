#!/usr/bin/env bash
# Runs the Windows build's programs under Debian's 64-bit Wine, headless, in a Wine prefix of the
# build tree:
#   wine.sh start <prefix>                       create the prefix anew, keep a wineserver running
#   wine.sh run <prefix> <program> [args...]     run a program
#   wine.sh test <prefix> <program> [args...]    run a test program (the build's cross-compiling
#                                                emulator): as run, but once more when it failed
#                                                without printing anything, which a test program never
#                                                does (Wine, rarely and under load, fails to start one)
#   wine.sh stop <prefix>                        stop the prefix's wineserver and wait until it has gone
#   wine.sh wait <prefix>                        wait until the prefix's programs have ended
# WINEDEBUG=-all,err+module keeps Wine quiet but still names a DLL that a program misses (with -all
# alone that is a silent exit code 53). Windows programs end their lines with \r\n; the \r is
# stripped from both output streams, so that what they print compares as text.
set -uo pipefail

wine_dir="${QX_WINE_DIR:-/usr/lib/wine}"
command="$1"
export WINEPREFIX="$(realpath -m "$2")"
shift 2
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
# No Mono or Gecko installation dialogs, no menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The prefix is made once, by whichever program needs it first; the others wait for it.
make_prefix() {
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
      # A program that crashes prints its backtrace and ends, without a dialog that waits for a click.
      "$wine_dir/wine64" wineboot --init >/dev/null 2>&1 9>&- &&
        "$wine_dir/wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
          >/dev/null 2>&1 9>&- &&
        touch "$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX.lock"
}

case "$command" in
  start)
    "$wine_dir/wineserver" -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$wine_dir/wineserver" -p
    make_prefix
    ;;
  stop)
    # Returns when the wineserver has gone, so that the prefix can be removed right after.
    "$wine_dir/wineserver" -k
    status=$?
    "$wine_dir/wineserver" -w
    exit "$status"
    ;;
  wait)
    # Until every program of the prefix has ended, with its wineserver: for a program that starts
    # another and returns, such as an NSIS uninstaller. Not for a prefix kept by `start`.
    "$wine_dir/wineserver" -w
    ;;
  run | test)
    make_prefix
    # The output goes through files, not pipes: a program with windows starts Wine's desktop process
    # (explorer.exe), which inherits the program's output handles and outlives it; on a pipe, the
    # reader would wait for the desktop process to end too.
    output="$(mktemp)"
    errors="$(mktemp)"
    "$wine_dir/wine64" "$@" >"$output" 2>"$errors"
    status=$?
    if [ "$command" = test ] && [ "$status" -ne 0 ] && [ ! -s "$output" ] && [ ! -s "$errors" ]; then
      echo "wine.sh: $1 ended with status $status before printing anything; running it again" >&2
      "$wine_dir/wine64" "$@" >"$output" 2>"$errors"
      status=$?
    fi
    tr -d '\r' <"$errors" >&2
    tr -d '\r' <"$output"
    rm -f "$output" "$errors"
    exit "$status"
    ;;
  *)
    echo "usage: wine.sh start|run|test|stop|wait <prefix> ..." >&2
    exit 2
    ;;
esac
