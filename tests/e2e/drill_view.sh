#!/usr/bin/env bash
# The drill display in the real window system: after every key the server shows the
# picture a full repaint draws, though a key sends only its cell.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
test_program="$1"

run_on_display "$test_program" 'DrillViewTest.*' "the drill display on X"
