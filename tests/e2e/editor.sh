#!/usr/bin/env bash
# A lesson written in the editor and drilled in the main window, in the real window
# system: the editor opens from its tool button, takes typed Japanese and English,
# saves "新規.txt" in Shift-JIS with CR LF, and the drill opens and practises it.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
mkdir "$work/lessons"
cd "$work"
start_display

start_first_time

# The editor, from its tool button.
open_editor
xdotool windowactivate --sync "$editor"
sleep 0.3

# New, then the problem typed into the text box.
xdotool key alt+f
sleep 0.2
xdotool key n
sleep 0.3
case "$(xdotool getwindowname "$editor")" in *新規.txt*) ;; *) fail "New did not name the text: $(xdotool getwindowname "$editor")" ;; esac
xdotool mousemove --window "$editor" 330 150 click 1
sleep 0.2
# One character a call: each Japanese character is typed through a keycode the server
# maps for it, and the program must see each new mapping before the key.
for ch in こ れ は ペ ン で す 。; do
  xdotool type --delay 80 "$ch"
  sleep 0.15
done
xdotool key Return
xdotool type --delay 40 "Go."
xdotool key Return Return Return
sleep 0.3
# Check, then Save: the file holds the problem, its trailing empty lines cut to one CR LF.
xdotool key alt+c
sleep 0.2
xdotool key c
sleep 0.2
xdotool key alt+f
sleep 0.2
xdotool key s
for _ in $(seq 30); do [ -f "新規.txt" ] && break; sleep 0.1; done
[ -f "新規.txt" ] || fail "nothing saved"
expected=$(printf '\x82\xb1\x82\xea\x82\xcd\x83\x79\x83\x93\x82\xc5\x82\xb7\x81\x42\r\nGo.\r\n' | od -An -tx1)
actual=$(od -An -tx1 < "新規.txt")
[ "$actual" = "$expected" ] || fail "saved bytes differ:$actual"

# Closing the saved text asks nothing.
xdotool key alt+f
sleep 0.2
xdotool key x
for _ in $(seq 30); do xdotool search --onlyvisible --name 'エディタ' >/dev/null 2>&1 || break; sleep 0.1; done
if xdotool search --onlyvisible --name 'エディタ' >/dev/null 2>&1; then fail "the editor did not close"; fi

# The drill: the root listed again (away to the folder and back), the file opened and typed.
xdotool windowactivate --sync "$main"
open_first_folder
xdotool key Up
sleep 1
open_listed 新規.txt
xdotool type --delay 40 "go."
sleep 0.5
open_listed 新規.txt
record() { sed -n 3p "新規.txt" | tr -d '\r'; }
for _ in $(seq 30); do [ "$(record)" = "1,0,0,0,0" ] && break; sleep 0.1; done
[ "$(record)" = "1,0,0,0,0" ] || fail "practice record is '$(record)'"
xdotool key alt+F4
wait_exit "$app" || fail "program did not close"
echo "e2e editor: ok"
