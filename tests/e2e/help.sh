#!/usr/bin/env bash
# The help in the real window system: F1 opens the viewer on the shipped help file,
# and closing the main window ends the program though the help is still open.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"
help_file="$2"

prepare_program "$program"
cp "$help_file" "$work/Vanto.chm"
cd "$work"
start_display

start_first_time

xdotool key F1
viewer=$(wait_for_window '^Vantolo ヘルプ$') || fail "F1 opened no help viewer"
# Asked again, the same window comes forward.
xdotool windowactivate --sync "$main" key F1
sleep 0.5
[ "$(xdotool search --onlyvisible --name '^Vantolo ヘルプ$' | wc -l)" -eq 1 ] || fail "a second help window"
alive "$app" || fail "program ended"

xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program kept running after its main window closed"
echo "help viewer $viewer opened and closed with the program"
