#!/usr/bin/env bash
# The word being heard in the real window system: the main window, on the program's
# own speech, reads a ten-word sentence and lights its words in order.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
test_program="$1"

runtime="$(mktemp -d)"
export XDG_RUNTIME_DIR="$runtime"
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
trap 'stop_display; rm -rf "$runtime"' EXIT
start_display
"$test_program" --gtest_filter='*SpokenWordEndToEnd.*' || fail "the light did not follow the sentence"
