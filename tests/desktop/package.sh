#!/usr/bin/env bash
# The Debian package of a build tree: CPack makes it, lintian finds no error in it,
# its contents hold the layout and the desktop files, and the program extracted into
# a temporary root starts from there with an empty home, fills its data folder and
# shows its icon.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../e2e/lib.sh"
build="$1"
source_root="$here/../.."

for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || fail "$tool is missing (./scripts/install-deps test)"
done
runtime="$(mktemp -d)"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; stop_display; rm -rf "$work" "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/vantolo_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = vantolo ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "no dependencies from the linked libraries"
# Opened at run time, so named by hand.
for runtime_library in libqt6svg6 libsdl2-2.0-0 libespeak-ng1 libmecab2 libchm1 libflite1; do
  grep -Eq "(^|, )$runtime_library( |,|$)" <<<"$depends" || fail "no dependency on $runtime_library: $depends"
done
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
[ -x "$usr/bin/Vantolo" ] || fail "no usr/bin/Vantolo"
[ -f "$usr/lib/vantolo/vantolo-statistics.so" ] || fail "no usr/lib/vantolo/vantolo-statistics.so"
cmp -s "$source_root/data/基礎英文/毎日の英語.txt" "$usr/share/vantolo/基礎英文/毎日の英語.txt" || fail "data not in share/vantolo"
desktop-file-validate "$usr/share/applications/org.vantolo.Vantolo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$usr/share/metainfo/org.vantolo.Vantolo.metainfo.xml" || fail "metainfo"
[ -f "$usr/share/icons/hicolor/scalable/apps/org.vantolo.Vantolo.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/org.vantolo.Vantolo.png"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$png")"
done
zcat "$usr/share/man/man1/vantolo.1.gz" | grep -q '^\.TH VANTOLO 1' || fail "no manual page"
[ "$("$usr/bin/Vantolo" --version)" = "Vantolo $(dpkg-deb -f "$deb" Version)" ] || fail "--version"

# An empty home, started from the extracted root as the menu entry would.
export HOME="$work/home"
mkdir "$HOME"
unset XDG_DATA_HOME
start_display
cd "$HOME"
"$usr/bin/Vantolo" & app=$!
box=$(wait_for_window '^Vantolo$') || fail "no settings message on the first start"
# has_icon <window>: the window carries its icon within a few seconds of showing.
has_icon() {
  for _ in $(seq 50); do
    xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q '_NET_WM_ICON(CARDINAL) = ' && return 0
    sleep 0.1
  done
  return 1
}
has_icon "$box" || fail "the message box has no icon"
xdotool windowactivate --sync "$box" key Return
# The main window's caption is "Vantolo " while no lesson is open.
main=$(wait_for_window '^Vantolo $') || fail "no main window"
has_icon "$main" || fail "the main window has no icon"
xprop -id "$main" WM_CLASS | grep -q '"Vantolo"' || fail "WM_CLASS does not name Vantolo"
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program did not close"
wait "$app" || fail "program ended with an error"
copied="$HOME/.local/share/Vantolo"
cmp -s "$usr/share/vantolo/1 初級/01 毎日の暮らし.txt" "$copied/1 初級/01 毎日の暮らし.txt" || fail "data folder not copied"
[ "$(stat -c %s "$copied/Vanto.dat")" = 504 ] || fail "no settings in the data folder"
echo "package: ok"
