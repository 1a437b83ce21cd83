#!/usr/bin/env bash
# The options dialog in the real window system: the font size and the file-list style
# set there are written to "Vanto.dat" when the program closes and are read back by
# the next start.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
cd "$work"
start_display

# Places in the default layout: the "設定" button of the main window; in the dialog the
# font size's up arrow, the list style "詳細" and "O K".
options_button="340 181"
size_up="274 60"
details="220 241"
ok_button="209 365"

field_int() { od -An -tu4 -j "$1" -N4 Vanto.dat | tr -d ' '; }
field_byte() { od -An -tu1 -j "$1" -N1 Vanto.dat | tr -d ' '; }
gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  return 1
}

start_first_time

xdotool mousemove --window "$main" $options_button click 1
dialog=$(wait_for_window '設定オプション') || fail "no options dialog"
sleep 0.3
for _ in 1 2 3; do
  xdotool mousemove --window "$dialog" $size_up click 1
  sleep 0.15
done
xdotool mousemove --window "$dialog" $details click 1
sleep 0.2
xdotool mousemove --window "$dialog" $ok_button click 1
gone '設定オプション' || fail "the options dialog did not close"

xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program did not close"
[ "$(field_int 40)" = 15 ] || fail "font size written as $(field_int 40), not 15"
[ "$(field_byte 61)" = 3 ] || fail "list style written as $(field_byte 61), not 3"

# The next start reads both back: closing it at once writes them again unchanged.
./Vantolo & app=$!
main=$(wait_for_window '^Vantolo ?$') || fail "no main window after the restart"
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key alt+F4
wait_exit "$app" || fail "program did not close after the restart"
[ "$(field_int 40)" = 15 ] || fail "font size after the restart is $(field_int 40)"
[ "$(field_byte 61)" = 3 ] || fail "list style after the restart is $(field_byte 61)"
echo "e2e options: ok"
