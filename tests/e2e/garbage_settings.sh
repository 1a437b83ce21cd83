#!/usr/bin/env bash
# A settings file of random bytes: every window comes up wholly on the screen, within
# its size, and the main window answers and closes. Several records: random ones and
# the extremes.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
cd "$work"
start_display
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

# check_record <what>: starts the program on the Vanto.dat in place and checks its window.
check_record() {
  local what="$1" main info x y w h frame_x frame_y
  cp Vanto.dat record.bin
  ./Vantolo & app=$!
  main=$(wait_for_window '^Vantolo ?$') || fail "$what: no main window; record: $(od -An -tx1 record.bin | tr -d '\n')"
  sleep 0.5
  # Any message a strange record brings up (a missing character file, say) is answered.
  for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    [ "$id" = "$main" ] || xdotool windowactivate --sync "$id" key Return 2>/dev/null || true
  done
  sleep 0.3
  # Every window left (the main window, the character when reading is on) lies on the
  # screen: xwininfo gives its place and its offset inside the window manager's frame.
  local record_hex; record_hex=$(od -An -tx1 record.bin | tr -d '\n')
  for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    info=$(xwininfo -id "$id")
    field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
    x=$(field 'Absolute upper-left X'); y=$(field 'Absolute upper-left Y')
    w=$(field 'Width'); h=$(field 'Height')
    frame_x=$((x - $(field 'Relative upper-left X'))); frame_y=$((y - $(field 'Relative upper-left Y')))
    local where="$what: window $(xdotool getwindowname "$id") at $x,$y size ${w}x${h}, frame at $frame_x,$frame_y on a ${screen_w}x${screen_h} screen; record: $record_hex"
    [ "$frame_x" -ge 0 ] && [ "$frame_y" -ge 0 ] || fail "$where: title bar off the screen"
    [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] || fail "$where: reaches past the screen"
  done
  # The window answers: it closes through the window manager and writes its record.
  xdotool windowactivate --sync "$main" key alt+F4
  wait_exit "$app" || fail "$where: did not close"
  wait "$app" || fail "$what: ended with an error"
  [ "$(stat -c %s Vanto.dat)" = 504 ] || fail "$what: Vanto.dat is not 504 bytes after closing"
}

for n in 1 2 3; do
  head -c 504 /dev/urandom > Vanto.dat
  check_record "random record $n"
done
# Random, but with the built-in character (an empty file name) and reading on, so
# that the character's window is placed from the record too.
head -c 504 /dev/urandom > Vanto.dat
printf '\0' | dd of=Vanto.dat bs=1 seek=$((0xa4)) conv=notrunc status=none
printf '\0' | dd of=Vanto.dat bs=1 seek=$((0x1f5)) conv=notrunc status=none
check_record "random record with the character shown"
head -c 504 /dev/zero | tr '\0' '\377' > Vanto.dat
check_record "all bytes 0xFF"
head -c 504 /dev/zero | tr '\0' '\177' > Vanto.dat
check_record "all bytes 0x7F"
echo "e2e garbage settings: ok"
