#!/usr/bin/env bash
# What a screen reader gets over AT-SPI, on a private session bus: the drill area's
# text (the Japanese sentence and the English row) and its caret, which moves with
# each right key and is announced; the editor's text and the check column's marks.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"
reader="$here/atspi_read.py"

prepare_program "$program"
write_lesson "Go on."
cd "$work"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 <<<"$bus")"
bus_pid="$(sed -n 2p <<<"$bus")"
trap 'kill $(jobs -p) 2>/dev/null; kill "$bus_pid" 2>/dev/null; stop_display; rm -rf "$work" "$runtime"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_display
start_first_time

# json <field> <json>
json() { /usr/bin/python3 -c 'import json,sys; print(json.loads(sys.argv[2])[sys.argv[1]])' "$1" "$2"; }

open_first_folder
open_listed

drill=$("$reader" read "鍛錬 Write") || fail "the drill area is not on the bus"
[ "$(json text "$drill")" = "$(printf 'これはペンです。\nGo on.')" ] || fail "the drill area reads: $drill"
[ "$(json caret "$drill")" = 9 ] || fail "the caret is not before the English row: $drill"

"$reader" watch "鍛錬 Write" 4 >"$work/carets" & watcher=$!
for _ in $(seq 50); do grep -q watching "$work/carets" && break; sleep 0.1; done
xdotool type --delay 80 "Go"
wait "$watcher" || fail "watching the caret failed"
grep -q '11' "$work/carets" || fail "typing announced no caret move to 11: $(cat "$work/carets")"
drill=$("$reader" read "鍛錬 Write")
[ "$(json caret "$drill")" = 11 ] || fail "the caret did not follow the typing: $drill"

# The editor: its text box and check column.
open_editor
xdotool windowactivate --sync "$editor"
xdotool key alt+f
sleep 0.2
xdotool key n
sleep 0.3
xdotool mousemove --window "$editor" 330 150 click 1
xdotool type --delay 40 "Go."
sleep 1
text=$("$reader" read "本文") || fail "the editor's text is not on the bus"
[ "$(json text "$text")" = "Go." ] || fail "the editor's text reads: $text"
[ "$(json caret "$text")" = 3 ] || fail "the editor's caret: $text"
# The format check, from its menu.
xdotool key alt+c
sleep 0.3
xdotool key c
sleep 0.5
marks=$("$reader" read "書式チェックの結果") || fail "the check column is not on the bus"
case "$(json text "$marks")" in "×"*) ;; *) fail "the check column reads: $marks" ;; esac

# The unsaved text would ask before closing: nothing here is kept.
kill "$app"
wait "$app" 2>/dev/null || true
echo "e2e screen reader: ok"
