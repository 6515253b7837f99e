#!/bin/bash
# The UI in a real LV2 host: jalv.gtk3 (on a JACK server of its own with the dummy driver and no
# real-time threads, in an X server of its own) opens the plug-in with its UI embedded; the UI
# paints; real clicks (XTEST, through xdotool) on the 1 kHz band's slider and on the bypass change
# those ports' values as jalv reports them: jalv's own "Save State" (File > Save) writes the ports'
# values into state.ttl, and with them the editor's settings the plug-in keeps (a click on the
# analyser's "FAST" changed them). The UI's sound requests and the plug-in's answers pass through jalv (its
# dump, -d), and a sine played into the plug-in shows on the meters and in the analyser. The
# screenshots stay in the work folder.
#
# Usage: jalv_ui.sh <bundle folder> <work folder> <qx_lv2ui_editorpoints>
set -u
bundle=$1
work=$2
points=$3

# Started without a display: run again inside an X server of our own.
if [ -z "${QX_JALV_INNER:-}" ]; then
  rm -rf "$work" && mkdir -p "$work/lv2" || exit 1
  QX_JALV_INNER=1 exec xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp -noreset" "$0" "$@"
fi

fail() {
  echo "FAIL: $*"
  exit 1
}
for tool in jalv.gtk3 jackd jack_wait xdotool xwininfo import convert; do
  command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/common.sh lists it)"
done

cd "$work" || exit 1
ln -sfn "$bundle" lv2/QX_Morvane.lv2
export LV2_PATH="$work/lv2"
export JACK_DEFAULT_SERVER="qx_lv2ui_$$"
export JACK_NO_AUDIO_RESERVATION=1
jalv_pid=
jack_pid=
# jalv in a modal dialog does not quit on SIGTERM: what is still there after a second is killed.
finish() {
  local pid
  for pid in $jalv_pid $jack_pid; do kill -TERM "$pid" 2> /dev/null; done
  sleep 1
  for pid in $jalv_pid $jack_pid; do kill -KILL "$pid" 2> /dev/null; done
}
trap finish EXIT

# Polls a condition for up to 20 s (or the given tenths of a second).
waitfor() {
  for _ in $(seq "${2:-200}"); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Number of colours in a region of the screen.
colours() { # <name> <geometry>
  import -window root "$1.png" && convert "$1.png" -crop "$2" +repage -format %k info:
}

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > jackd.log 2>&1 &
jack_pid=$!
jack_wait -w -t 20 > /dev/null || fail "the JACK server did not start: $(cat jackd.log)"

# The dump of the atom traffic is large (every answer's samples): only its headers and types are kept.
jalv.gtk3 -d https://www.tessaly.com/plugins/qx-morvane \
  > >(grep --line-buffered -E '^## |#Sound(Request|Data)>' > jalv.out) 2> jalv.err &
jalv_pid=$!

editor_window() { xwininfo -root -tree | awk '/ 1294x562\+0\+0 / { id = $1 } END { print id }'; }
waitfor '[ -n "$(editor_window)" ]' || fail "no editor window of 1294x562 in jalv: $(cat jalv.err)"
editor=$(editor_window)
echo "editor window $editor inside jalv's:"
xwininfo -root -tree | grep -E '"qx Morvane"|1294x5'
read -r editor_x editor_y < <(xwininfo -id "$editor" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
geometry="1294x562+$editor_x+$editor_y"
waitfor '[ "$(colours painted "$geometry")" -gt 16 ]' || fail "the editor did not paint"
echo "painted: $(colours painted "$geometry") colours in $geometry"

read -r _ band_x band_y band_db < <("$points" "$bundle/plug.uidesc" 18 | grep '^band')
read -r _ bypass_x bypass_y < <("$points" "$bundle/plug.uidesc" 18 | grep '^bypass')
read -r _ fast_x fast_y < <("$points" "$bundle/plug.uidesc" 18 | grep '^fast')
read -r _ meters < <("$points" "$bundle/plug.uidesc" 18 | grep '^meters')
read -r _ analyser < <("$points" "$bundle/plug.uidesc" 18 | grep '^analyser')
[ -n "$band_db" ] && [ -n "$bypass_y" ] && [ -n "$fast_y" ] && [ -n "$meters" ] && [ -n "$analyser" ] ||
  fail "cannot read the editor's layout"
xdotool mousemove --window "$editor" "$band_x" "$band_y" click 1
xdotool mousemove --window "$editor" "$bypass_x" "$bypass_y" click 1
xdotool mousemove --window "$editor" "$fast_x" "$fast_y" click 1
# The click shows: the 1 kHz band's value under its slider reads the new value.
waitfor '[ "$(import -window root clicked.png && convert painted.png clicked.png -crop "$geometry" +repage -compose difference -composite -format "%[fx:maxima.r+maxima.g+maxima.b > 0]" info: 2>/dev/null | head -c1)" = 1 ]' ||
  fail "the clicks changed nothing on screen"
convert clicked.png -crop "$geometry" +repage editor_clicked.png
convert painted.png -crop "$geometry" +repage editor_painted.png

# jalv's File > Save: the state of the ports, in a folder made in the current one.
top=$(xdotool search --name '^qx Morvane$' | head -1)
[ -n "$top" ] || fail "no jalv window"
xdotool windowfocus --sync "$top" key ctrl+s
if waitfor '[ -n "$(xdotool search --onlyvisible --name "^Save State$" | head -1)" ]' 30; then
  echo "Save State opened with Ctrl+S"
else
  # Without a window manager the shortcut may not reach the window: the File menu then (its first
  # entry, Save), once its pop-up shows.
  visible() { xdotool search --onlyvisible --class jalv.gtk3 | wc -l; }
  for _ in 1 2 3; do
    before=$(visible)
    xdotool mousemove --window "$top" 14 12 click 1
    waitfor '[ "$(visible)" -gt "$before" ]' 50 || continue
    xdotool mousemove --window "$top" 47 37 click 1
    waitfor '[ -n "$(xdotool search --onlyvisible --name "^Save State$" | head -1)" ]' 50 && break
  done
  [ -n "$(xdotool search --onlyvisible --name "^Save State$" | head -1)" ] || fail "jalv's Save State dialog did not open"
  echo "Save State opened from the File menu"
fi
dialog=$(xdotool search --onlyvisible --name '^Save State$' | head -1)
waitfor 'xdotool windowfocus --sync "$dialog" 2> /dev/null' || fail "cannot give jalv's Save State dialog the focus"
xdotool type --delay 20 saved
sleep 0.3
xdotool key Return
waitfor '[ -s saved/state.ttl ]' || fail "jalv saved no state"
sleep 0.5

value_of() { # the pset:value of a port symbol in jalv's state
  awk -v sym="\"$1\"" '$1 == "lv2:symbol" && $2 == sym { found = 1; next } found && $1 == "pset:value" { print $2; exit }' saved/state.ttl
}
echo "jalv saved: band_1khz = $(value_of band_1khz), band_800hz = $(value_of band_800hz), enabled = $(value_of enabled)"
echo "the click aimed at $band_db dB"
awk -v got="$(value_of band_1khz)" -v want="$band_db" 'BEGIN { d = got - want; exit !(got != "" && d < 0.01 && d > -0.01 && want > 0.5) }' ||
  fail "band_1khz is $(value_of band_1khz) in jalv, not $band_db"
[ "$(value_of band_800hz)" = "0.0" ] || fail "band_800hz changed: $(value_of band_800hz)"
awk -v v="$(value_of enabled)" 'BEGIN { exit !(v != "" && v + 0 == 0) }' || fail "enabled is $(value_of enabled) after the bypass click, not 0"
# The editor's settings block, base64 in the state: "QXED", and the analyser speed (byte 13) fast.
# (a long literal in triple quotes, over several lines).
settings=$(tr -d '\n\t ' < saved/state.ttl | grep -o 'qx-morvane#editorSettings>"*[A-Za-z0-9+/=]*' | sed 's/.*>"*//')
[ -n "$settings" ] || fail "jalv saved no editor settings: $(cat saved/state.ttl)"
[ "$(echo "$settings" | base64 -d | head -c4)" = QXED ] || fail "the saved editor settings are no settings block"
[ "$(echo "$settings" | base64 -d | od -An -tu1 -j13 -N1 | tr -d ' ')" = 1 ] ||
  fail "the saved editor settings do not have the analyser fast"
echo "jalv saved the editor's settings: $(echo "$settings" | base64 -d | wc -c) bytes, the analyser fast"

# The analyser's data went both ways through jalv.
grep -q 'SoundRequest>' jalv.out || fail "no sound request from the UI passed through jalv"
grep -q 'SoundData>' jalv.out || fail "no sound answer from the plug-in passed through jalv"

# A sine played into the plug-in (JACK's example client, connected to jalv's inputs) shows on the
# meters and in the analyser: the tap's samples reach the UI through jalv.
jack_simple_client > simple.log 2>&1 &
simple_pid=$!
waitfor 'jack_lsp | grep -q "^jack_simple_client:output2$"' || fail "JACK's example client did not start: $(cat simple.log)"
jack_connect jack_simple_client:output1 "qx Morvane:in_l" && jack_connect jack_simple_client:output2 "qx Morvane:in_r" ||
  fail "cannot connect the sine to jalv: $(jack_lsp)"
on_screen() { # an area of the editor (WxH+X+Y) on the screen
  echo "$1" | awk -F'[+]' -v x="$editor_x" -v y="$editor_y" '{ print $1 "+" x + $2 "+" y + $3 }'
}
# Whether more than 50 pixels of an area differ between the picture before the sine and now.
changed() { # <area on screen> <name>
  convert clicked.png -crop "$1" +repage "$2_silent.png" && convert sounding.png -crop "$1" +repage "$2_sounding.png" &&
    compare -metric AE "$2_silent.png" "$2_sounding.png" null: 2>&1 | awk '$1 ~ /^[0-9]+$/ { exit !($1 > 50) } { exit 1 }'
}
sounding() {
  import -window root sounding.png && changed "$(on_screen "$meters")" meters && changed "$(on_screen "$analyser")" analyser
}
waitfor sounding || fail "the meters and the analyser do not show the sine played into the plug-in"
convert sounding.png -crop "$geometry" +repage editor_sounding.png
echo "the meters and the analyser show the sine played into the plug-in"
kill "$simple_pid" 2> /dev/null

# jalv closes the UI when it quits (SIGTERM: its own clean exit).
kill -TERM "$jalv_pid"
for _ in $(seq 100); do kill -0 "$jalv_pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$jalv_pid" 2> /dev/null && fail "jalv did not quit"
wait "$jalv_pid"
status=$?
jalv_pid=
[ "$status" = 0 ] || fail "jalv exited with $status: $(tail -5 jalv.err)"
echo "PASS: screenshots in $work"
