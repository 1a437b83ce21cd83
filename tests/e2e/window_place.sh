#!/usr/bin/env bash
# The settings record holds the main window's frame: its place and size. Starting and
# closing without moving or resizing the window writes back the same four values.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
cd "$work"
start_display

# place: MainLeft MainTop MainWidth MainHeight as stored.
place() { dd if=Vanto.dat bs=1 skip=$((0x54)) count=16 2>/dev/null | od -An -td4 | xargs; }
run_and_close() {
  ./Vantolo & app=$!
  if [ "${1:-}" = first ]; then
    box=$(wait_for_window '^Vantolo$') || fail "no load-failure message"
    xdotool windowactivate --sync "$box" key Return
  fi
  main=$(wait_for_window '^Vantolo ?$') || fail "no main window"
  xdotool windowactivate --sync "$main"
  sleep 0.8
  xdotool key alt+F4
  wait_exit "$app" || fail "program did not close"
}

# The first start places the default frame, 520 x 336, in the middle of the 1280 x 800 screen.
run_and_close first
[ "$(place)" = "380 232 520 336" ] || fail "first close stored '$(place)', not '380 232 520 336'"
for round in 1 2; do
  run_and_close
  [ "$(place)" = "380 232 520 336" ] || fail "close $round stored '$(place)'"
done
echo "e2e window place: ok"
