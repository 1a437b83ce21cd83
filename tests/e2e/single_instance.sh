#!/usr/bin/env bash
# First start without settings, the already-running warning of a second copy, a lock
# left by a killed copy, and the settings file written at close.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
cd "$work"
start_display

# First start: the settings file is missing, so its message comes first.
./Vantolo & first=$!
box=$(wait_for_window '^Vantolo$') || fail "no load-failure message"
xdotool windowactivate --sync "$box" key Return
main=$(wait_for_window '^Vantolo ?$') || fail "no main window"
# The default size is the frame's, as the window manager draws it.
frame_size() {
  local client extents
  client=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  echo "$client,$extents" | awk -F'[x,]' '{print $1+$3+$4 "x" $2+$5+$6}'
}
for _ in $(seq 30); do [ "$(frame_size)" = "520x336" ] && break; sleep 0.1; done
[ "$(frame_size)" = "520x336" ] || fail "main window frame is $(frame_size), not 520x336"

# A second copy shows the warning and ends; the first goes on and comes forward,
# even from being minimised.
xdotool windowminimize --sync "$main"
./Vantolo 2>"$work/second.err" & second=$!
sleep 1
alive "$second" || fail "second copy ended without its warning"
warning=$(xdotool search --onlyvisible --pid "$second" 2>/dev/null | tail -n 1)
[ -n "$warning" ] || fail "second copy shows no window"
xdotool windowactivate --sync "$warning" key Return
wait_exit "$second" || fail "second copy did not end after the warning"
wait "$second" || fail "second copy ended with an error"
# On the terminal it says so in the form of the program's other error lines.
grep -Eq '^Vantolo: already running \(process [0-9]+\); its window is brought to the front$' "$work/second.err" ||
  fail "second copy printed: $(cat "$work/second.err")"
alive "$first" || fail "first copy ended"
for _ in $(seq 30); do
  xdotool search --onlyvisible --pid "$first" 2>/dev/null | grep -qx "$main" && break
  sleep 0.1
done
xdotool search --onlyvisible --pid "$first" | grep -qx "$main" || fail "the first copy's window was not brought forward"

# Closing through the window manager writes a 504-byte settings file.
main=$(xdotool search --onlyvisible --pid "$first" | tail -n 1)
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$first" || fail "first copy did not close"
[ "$(stat -c %s Vanto.dat)" = 504 ] || fail "Vanto.dat is not 504 bytes"
[ "$(dd if=Vanto.dat bs=1 skip=$((0x5c)) count=4 2>/dev/null | od -An -tu4 | tr -d ' ')" = 520 ] || fail "stored width is not 520"

# A copy killed outright leaves its lock behind; the next start takes it over.
./Vantolo & killed=$!
wait_for_window '^Vantolo ?$' >/dev/null || fail "no main window after restart"
kill -9 "$killed"; wait "$killed" 2>/dev/null || true
./Vantolo & next=$!
sleep 1.5
alive "$next" || fail "start after a crash was refused"
main=$(xdotool search --onlyvisible --pid "$next" | tail -n 1)
[ -n "$main" ] || fail "no window after a crash"
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$next" || fail "restarted copy did not close"
echo "e2e single instance: ok"
