#!/usr/bin/env bash
# The settings record holds the main window's frame: its place and size, as the window
# manager draws it. Starting and closing without moving or resizing the window writes
# back the same four values.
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
  sleep 1.5
  # The frame as the window manager draws it: the client area and the frame's extents.
  local extents client
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  client=$(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
  frame=$(echo "$client $extents" | awk -F'[ ,]' '{print $1-$5, $2-$7, $3+$5+$6, $4+$7+$8}')
  xdotool key alt+F4
  wait_exit "$app" || fail "program did not close"
}

# The first start places the default frame, 520 x 336, in the middle of the 1280 x 800 screen.
run_and_close first
[ "$frame" = "380 232 520 336" ] || fail "the first frame is '$frame', not '380 232 520 336'"
[ "$(place)" = "380 232 520 336" ] || fail "first close stored '$(place)', not '380 232 520 336'"
for round in 1 2; do
  run_and_close
  [ "$frame" = "380 232 520 336" ] || fail "frame $round is '$frame'"
  [ "$(place)" = "380 232 520 336" ] || fail "close $round stored '$(place)'"
done
echo "e2e window place: ok"
