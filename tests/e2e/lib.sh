# Helpers for the end-to-end tests: a virtual X server with a window manager and a
# copy of the program in its own data folder.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

start_display() {
  # The server picks a free display itself (and holds it by its lock file): tests run
  # side by side, and a number chosen here could be taken by another run meanwhile.
  local numberfile n
  numberfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$numberfile" ] && break; sleep 0.05; done
  n="$(head -n 1 "$numberfile" | tr -dc 0-9)"
  rm -f "$numberfile"
  [ -n "$n" ] || fail "no virtual display"
  export DISPLAY=":$n"
  # A session bus that is not there, unless the test has started one: with no address
  # at all, libdbus in the program (Qt's and SDL2's) starts a bus of its own through
  # dbus-launch on the display, forked from whichever thread connects first, and a fork
  # beside the sanitizer build's busy allocator can leave that child stuck.
  export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/vantolo-no-bus}"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  sleep 0.5
}

stop_display() {
  kill "${WM_PID:-0}" "${XVFB_PID:-0}" 2>/dev/null || true
}

# wait_for_window <name regex> [seconds]: prints the newest matching window id.
wait_for_window() {
  local name="$1" limit="${2:-15}" ids
  for _ in $(seq $((limit * 10))); do
    ids=$(xdotool search --onlyvisible --name "$name" 2>/dev/null || true)
    if [ -n "$ids" ]; then echo "$ids" | tail -n 1; return 0; fi
    sleep 0.1
  done
  return 1
}

# start_first_time: starts ./Vantolo of the current folder, which has no settings
# file yet, answers the settings message and waits for the main window; sets app
# (its process) and main (its window).
start_first_time() {
  ./Vantolo & app=$!
  local box
  box=$(wait_for_window '^Vantolo$') || fail "no settings message"
  xdotool windowactivate --sync "$box" key Return
  main=$(wait_for_window '^Vantolo ?$') || fail "no main window"
  xdotool windowactivate --sync "$main"
  sleep 0.5
}

# open_editor: clicks along the lower tool bar at the foot of the 200 px page, from the
# right, until the editor shows; sets editor (its window). The statistics and review
# buttons sit right of the editor's: the statistics window is closed again, and the
# review's box (nothing to review) answered.
open_editor() {
  editor=""
  local x stats box
  for x in $(seq 520 -12 300); do
    xdotool mousemove --window "$main" "$x" 178 click 1
    if editor=$(wait_for_window 'エディタ' 1); then return 0; fi
    stats=$(xdotool search --onlyvisible --name '^学習記録$' 2>/dev/null | tail -n 1 || true)
    if [ -n "$stats" ]; then
      xdotool windowactivate --sync "$stats" key alt+F4
      sleep 0.3
      xdotool windowactivate --sync "$main"
    fi
    box=$(xdotool search --onlyvisible --name '^Vantolo$' 2>/dev/null | tail -n 1 || true)
    if [ -n "$box" ]; then
      xdotool windowactivate --sync "$box" key Return
      sleep 0.3
      xdotool windowactivate --sync "$main"
    fi
  done
  fail "the editor did not open"
}

# alive <pid>
alive() { kill -0 "$1" 2>/dev/null; }

wait_exit() {
  local pid="$1" limit="${2:-10}"
  for _ in $(seq $((limit * 10))); do alive "$pid" || return 0; sleep 0.1; done
  return 1
}

# prepare_program <executable>: a fresh data folder ($work) holding a copy of the
# program and its statistics module, its own runtime folder for the single-instance
# marker, and the environment the real program runs in here.
prepare_program() {
  work="$(mktemp -d)"
  runtime="$(mktemp -d)"
  export XDG_RUNTIME_DIR="$runtime"
  # Speech needs a sound output; the dummy driver plays into nothing.
  export SDL_AUDIODRIVER=dummy
  # The real window system of the virtual server, whatever the tests around use.
  export QT_QPA_PLATFORM=xcb
  # Leak reports of the system libraries the real program loads (D-Bus, fontconfig) are noise.
  export ASAN_OPTIONS=detect_leaks=0
  # Jobs may all have ended already (a test that stops the display ends them all).
  trap 'kill $(jobs -p) 2>/dev/null || true; stop_display; rm -rf "$work" "$runtime"' EXIT
  cp "$1" "$work/Vantolo"
  # The statistics window's module lives beside the executable.
  cp "$(dirname "$1")/vantolo-statistics.so" "$work/"
}

# write_lesson <English>: "$work/lessons/a.txt", one problem — "これはペンです。" and
# the English line — with an empty practice record, in code page 932.
write_lesson() {
  mkdir -p "$work/lessons"
  printf '\x82\xb1\x82\xea\x82\xcd\x83\x79\x83\x93\x82\xc5\x82\xb7\x81\x42\r\n%s\r\n\r\n' "$1" > "$work/lessons/a.txt"
}

# The default layout: the page 200 px high, the splitter 3 px, the tree 160 px wide.
browser_top=203
list_left=163

# open_first_folder: the tree's root, then the first folder below it by the keyboard.
open_first_folder() {
  xdotool mousemove --window "$main" 40 $((browser_top + 10)) click 1
  sleep 0.3
  xdotool key Down
  sleep 1
}

# open_listed [caption pattern]: clicks the first file of the list and waits until the
# caption ends with it (a.txt unless told).
open_listed() {
  local name="${1:-a.txt}"
  xdotool mousemove --window "$main" $((list_left + 30)) $((browser_top + 10)) click 1
  for _ in $(seq 30); do
    case "$(xdotool getwindowname "$main")" in *$name) return 0 ;; esac
    sleep 0.1
  done
  fail "lesson not opened; caption $(xdotool getwindowname "$main")"
}

# run_on_display <test program> <test filter> <what>: widget tests run on the virtual
# X server, in the environment the real program has here.
run_on_display() {
  runtime="$(mktemp -d)"
  export XDG_RUNTIME_DIR="$runtime"
  export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
  trap 'stop_display; rm -rf "$runtime"' EXIT
  start_display
  "$1" --gtest_filter="$2" || fail "$3"
}
