#!/usr/bin/env bash
# The end of a session in the real window system: SIGTERM (a logout, a shutdown, kill),
# SIGHUP and SIGINT, and the X server going away, each while a problem has been typed
# since the lesson was opened. The practice record reaches the lesson file and the
# settings changed in the session reach "Vanto.dat", as closing the window does.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
write_lesson "Go."
cd "$work"
start_display

# Places in the default layout (see drill.sh and options.sh).
options_button="340 181"
size_up="274 60"
ok_button="209 365"
record() { sed -n 3p lessons/a.txt | tr -d '\r'; }
field_int() { od -An -tu4 -j "$1" -N4 Vanto.dat | tr -d ' '; }

open_and_type() {
  open_first_folder
  open_listed
  xdotool type --delay 40 "go."
  sleep 0.5
}
restart() {
  ./Vantolo & app=$!
  main=$(wait_for_window '^Vantolo ?$') || fail "no main window"
  xdotool windowactivate --sync "$main"
  sleep 0.5
}

start_first_time
# A settings change of the session: the font size up from 12 to 15.
xdotool mousemove --window "$main" $options_button click 1
dialog=$(wait_for_window '設定オプション') || fail "no options dialog"
sleep 0.3
for _ in 1 2 3; do
  xdotool mousemove --window "$dialog" $size_up click 1
  sleep 0.15
done
xdotool mousemove --window "$dialog" $ok_button click 1
sleep 0.5
open_and_type
[ "$(record)" = "" ] || fail "the record was written before the end: '$(record)'"
kill -TERM "$app"
wait_exit "$app" || fail "SIGTERM did not end the program"
[ "$(record)" = "1,0,0,0,0" ] || fail "SIGTERM dropped the practice: '$(record)'"
[ -f Vanto.dat ] && [ "$(field_int 40)" = 15 ] || fail "SIGTERM dropped the settings: font size '$(field_int 40 2>/dev/null)'"

count=1
for signal in HUP INT; do
  restart
  open_and_type
  kill -"$signal" "$app"
  wait_exit "$app" || fail "SIG$signal did not end the program"
  count=$((count + 1))
  [ "$(record)" = "$count,0,0,0,0" ] || fail "SIG$signal dropped the practice: '$(record)'"
done
[ "$(field_int 40)" = 15 ] || fail "the font size is $(field_int 40) after the signals"

# The display goes away: Qt's X11 layer ends the program, which saves on its way out.
restart
open_and_type
kill "$XVFB_PID"
wait_exit "$app" || fail "the program outlived its display"
[ "$(record)" = "4,0,0,0,0" ] || fail "losing the display dropped the practice: '$(record)'"
[ "$(field_int 40)" = 15 ] || fail "losing the display dropped the settings"
echo "e2e session end: ok"
