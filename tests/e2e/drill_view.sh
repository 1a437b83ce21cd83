#!/usr/bin/env bash
# The drill display in the real window system: after every key the server shows the
# picture a full repaint draws, though a key sends only its cell.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
test_program="$1"

runtime="$(mktemp -d)"
export XDG_RUNTIME_DIR="$runtime"
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
trap 'stop_display; rm -rf "$runtime"' EXIT
start_display
"$test_program" --gtest_filter='DrillViewTest.*' || fail "the drill display on X"
