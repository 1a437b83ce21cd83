#!/usr/bin/env bash
# The installed layout: an executable in a read-only <prefix>/bin with its data in
# <prefix>/share/vantolo. The first start with an empty home fills the learner's data
# folder without a settings message; a second start keeps what the learner changed there. --help and --version
# print without a display; an unknown option ends with status 2.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
program="$1"
data="$2"
# Where the package puts the statistics module below the prefix.
module_dir="$3"

prepare_program "$program"
prefix="$work/usr"
mkdir -p "$prefix/bin" "$prefix/$module_dir" "$prefix/share/vantolo"
mv "$work/vantolo-statistics.so" "$prefix/$module_dir/"
cp "$program" "$prefix/bin/Vantolo"
cp -r "$data/." "$prefix/share/vantolo/"
chmod -R a-w "$prefix"
home="$work/home"
mkdir "$home"
export HOME="$home"
unset XDG_DATA_HOME
trap 'chmod -R u+w "$work"; kill $(jobs -p) 2>/dev/null; stop_display; rm -rf "$work" "$runtime"' EXIT
copied="$home/.local/share/Vantolo"
lesson="1 中学1年/01 あいさつと自己紹介.txt"

# Without a display: nothing but text.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/Vantolo" --help) || fail "--help failed"
case "$out" in "Usage: Vantolo [options]"*) ;; *) fail "--help printed: $out" ;; esac
[ "$(env -u DISPLAY "$prefix/bin/Vantolo" --version | head -n 1)" = "Vantolo $(cat "$here/../../CMakeLists.txt" |
  sed -n 's/^project(Vantolo VERSION \([0-9.]*\).*/\1/p')" ] || fail "--version"
status=0; env -u DISPLAY "$prefix/bin/Vantolo" --bogus >/dev/null 2>"$work/usage" || status=$?
[ "$status" = 2 ] || fail "unknown option ended with $status, not 2"
grep -q "^Usage: Vantolo" "$work/usage" || fail "no usage after an unknown option"
[ ! -e "$copied" ] || fail "--help touched the data folder"

start_display
# Started from elsewhere, as a menu entry would.
cd "$work"
start_and_close() {
  "$prefix/bin/Vantolo" & app=$!
  local main
  # No start shows a message: the first one has made the learner's folder and lost
  # nothing; later ones find the settings. The main window is "Vantolo " (no lesson
  # open), a message box "Vantolo".
  main=$(wait_for_window '^Vantolo $') || fail "no main window (a message at start?)"
  [ -z "$(xdotool search --onlyvisible --name '^Vantolo$' 2>/dev/null)" ] || fail "a message at start"
  xdotool windowactivate --sync "$main" key alt+F4
  wait_exit "$app" || fail "program did not close"
  wait "$app" || fail "program ended with an error"
}

start_and_close first
cmp "$data/$lesson" "$copied/$lesson" || fail "lesson not copied"
[ -f "$copied/リーディング/1 初級 The Morning Market.txt" ] || fail "reading texts not copied"
[ "$(stat -c %s "$copied/Vanto.dat")" = 504 ] || fail "settings not written into the data folder"
[ ! -e "$prefix/share/vantolo/Vanto.dat" ] && [ ! -e "$prefix/bin/Vanto.dat" ] || fail "wrote into the prefix"

printf 'changed by the learner\r\n' >> "$copied/$lesson"
cp "$copied/$lesson" "$work/changed"
start_and_close
cmp "$work/changed" "$copied/$lesson" || fail "a later start overwrote the learner's lesson"

# The statistics window comes from its module below <prefix>/lib. Its button is
# near the right end of the lower tool bar: tried from the right until the window shows.
"$prefix/bin/Vantolo" & app=$!
main=$(wait_for_window '^Vantolo ?$') || fail "no main window"
stats=""
for x in $(seq 520 -12 300); do
  xdotool mousemove --window "$main" "$x" 178 click 1
  if stats=$(wait_for_window '^学習記録$' 1); then break; fi
  editor=$(xdotool search --onlyvisible --name 'エディタ' 2>/dev/null | tail -n 1 || true)
  [ -z "$editor" ] || { xdotool windowactivate --sync "$editor" key alt+F4; sleep 0.3; }
  xdotool windowactivate --sync "$main"
done
[ -n "$stats" ] || fail "the statistics window did not open from the installed module"
xdotool windowactivate --sync "$stats" key alt+F4
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program did not close"
echo "e2e installed layout: ok"
