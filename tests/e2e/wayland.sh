#!/usr/bin/env bash
# A Wayland session: weston with XWayland (nested in the virtual X server, so that
# it has a seat for the test's keys). Started without QT_QPA_PLATFORM, the program
# chooses X11 through XWayland; its main window appears there and a lesson is drilled
# and written back. Asked for the native platform, it does not appear on XWayland.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
write_lesson "Go."
chmod 700 "$runtime"
start_display
weston --backend=x11-backend.so --width=1024 --height=768 --xwayland --socket=vantolo-wayland \
  --idle-time=0 --log="$work/weston.log" & compositor=$!
for _ in $(seq 100); do grep -q "xserver listening on display" "$work/weston.log" 2>/dev/null && break; sleep 0.1; done
xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
[ -n "$xwayland" ] || { cat "$work/weston.log"; fail "weston started no XWayland"; }
export DISPLAY="$xwayland" WAYLAND_DISPLAY=vantolo-wayland XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
cd "$work"

./Vantolo & app=$!
wait_for_window '^Vantolo$' >/dev/null || fail "no settings message on XWayland"
sleep 0.5
xdotool key Return
main=$(wait_for_window '^Vantolo $') || fail "no main window on XWayland"
sleep 0.5
# The root node, the folder below it, then the lesson in the file list.
open_first_folder
open_listed
xdotool type --delay 40 "go."
sleep 0.5
# Opening the file again writes the practice record back first.
open_listed
for _ in $(seq 30); do [ "$(sed -n 3p lessons/a.txt | tr -d '\r')" = "1,0,0,0,0" ] && break; sleep 0.1; done
[ "$(sed -n 3p lessons/a.txt | tr -d '\r')" = "1,0,0,0,0" ] || fail "practice record not written back"
kill "$app"; wait "$app" 2>/dev/null || true

# The native platform, when asked for, shows nothing on XWayland.
QT_QPA_PLATFORM=wayland ./Vantolo & native=$!
sleep 3
alive "$native" || fail "the native Wayland platform did not start"
[ -z "$(xdotool search --onlyvisible --pid "$native" 2>/dev/null)" ] || fail "the native platform opened an X11 window"
kill "$native"; wait "$native" 2>/dev/null || true
kill "$compositor" 2>/dev/null || true
echo "e2e wayland: ok"
