#!/usr/bin/env bash
# A lesson opened from the file list and typed in the real window system: keys reach
# the judge whatever has the focus, Ctrl+C gives a hint, F5 toggles the check mark,
# and opening the file again or closing the window writes the practice record back first.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
mkdir "$work/lessons"
# "これはペンです。" / "Go." / an empty practice record, in code page 932.
printf '\x82\xb1\x82\xea\x82\xcd\x83\x79\x83\x93\x82\xc5\x82\xb7\x81\x42\r\nGo.\r\n\r\n' > "$work/lessons/a.txt"
cd "$work"
start_display

start_first_time

# The default layout: the page 200 px high, the splitter 3 px, the tree 160 px wide.
browser_top=203
list_left=163
record() { sed -n 3p lessons/a.txt | tr -d '\r'; }
# expect_record <record> <what>: the file holds it within a few seconds.
expect_record() {
  for _ in $(seq 30); do [ "$(record)" = "$1" ] && return 0; sleep 0.1; done
  fail "practice record $2 is '$(record)', not '$1'"
}
# Lets the program take in the keys sent before the next click.
settle() { sleep 0.5; }
open_lesson() {
  xdotool mousemove --window "$main" $((list_left + 30)) $((browser_top + 10)) click 1
  for _ in $(seq 30); do
    case "$(xdotool getwindowname "$main")" in *a.txt) return 0 ;; esac
    sleep 0.1
  done
  fail "lesson not opened; caption $(xdotool getwindowname "$main")"
}

# The root node, then the first folder below it by the keyboard.
xdotool mousemove --window "$main" 40 $((browser_top + 10)) click 1
sleep 0.2
xdotool key Down
sleep 1
open_lesson
xdotool type --delay 40 "go."
settle
open_lesson
expect_record "1,0,0,0,0" "after typing"
# The window's picture goes to the server as plain requests, not in memory shared with
# it, whose reuse makes every key wait for a reply.
maps="$(cat "/proc/$app/maps")" || fail "the program is not running"
case "$maps" in *"/memfd:xorg"* | *"/SYSV"*) fail "the window's picture is shared with the X server" ;; esac

# A hint on a one-word sentence supplies one character; the rest is typed.
xdotool key ctrl+c
xdotool type --delay 40 "o."
xdotool key F5
settle
open_lesson
expect_record "2,0,1,0,0" "after a hint and the check mark"

# Wrong keys inside the sentence neither move the position nor the focus.
xdotool type --delay 40 "g"
xdotool key Tab shift+Tab BackSpace
xdotool type --delay 40 "xo."
settle
open_lesson
expect_record "3,0,1,0,0" "after wrong keys inside the sentence"

# Closing by the window manager writes the practice since the last save back too.
xdotool type --delay 40 "go."
settle
xdotool key alt+F4
wait_exit "$app" || fail "program did not close"
[ "$(record)" = "4,0,1,0,0" ] || fail "closing dropped the practice: '$(record)'"
echo "e2e drill: ok"
