#!/usr/bin/env bash
# A lesson opened from the file list and typed in the real window system: keys reach
# the judge whatever has the focus, Ctrl+C gives a hint, F5 toggles the check mark,
# and opening the file again or closing the window writes the practice record back first.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"

prepare_program "$program"
write_lesson "Go."
cd "$work"
start_display

start_first_time

record() { sed -n 3p lessons/a.txt | tr -d '\r'; }
# expect_record <record> <what>: the file holds it within a few seconds.
expect_record() {
  for _ in $(seq 30); do [ "$(record)" = "$1" ] && return 0; sleep 0.1; done
  fail "practice record $2 is '$(record)', not '$1'"
}
# Lets the program take in the keys sent before the next click.
settle() { sleep 0.5; }

open_first_folder
open_listed
xdotool type --delay 40 "go."
settle
open_listed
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
open_listed
expect_record "2,0,1,0,0" "after a hint and the check mark"

# Wrong keys inside the sentence neither move the position nor the focus.
xdotool type --delay 40 "g"
xdotool key Tab shift+Tab BackSpace
xdotool type --delay 40 "xo."
settle
open_listed
expect_record "3,0,1,0,0" "after wrong keys inside the sentence"

# Closing by the window manager writes the practice since the last save back too.
xdotool type --delay 40 "go."
settle
xdotool key alt+F4
wait_exit "$app" || fail "program did not close"
[ "$(record)" = "4,0,1,0,0" ] || fail "closing dropped the practice: '$(record)'"
echo "e2e drill: ok"
