#!/usr/bin/env bash
# The word being heard in the real window system: the main window, on the program's
# own speech, reads a ten-word sentence and lights its words in order.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
test_program="$1"

run_on_display "$test_program" '*SpokenWordEndToEnd.*' "the light did not follow the sentence"
