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
# Nothing at all, down to the hints (ldconfig for a private module, immediate binding,
# the sections Debian strips); the lessons' documentation tag is overridden.
lintian --fail-on error,warning,info --display-info "$deb" >"$work/lintian.log" 2>&1 || true
# An unoptimised build has no checked buffer functions (they need the optimiser):
# that hint stands only for the Debug trees the tests build.
grep -E '^[EWI]: ' "$work/lintian.log" | grep -v 'hardening-no-fortify-functions' && fail "lintian has remarks on the package"
# Into a file first: grep -q would stop reading early and fail the pipe.
lintian --display-info --show-overrides "$deb" >"$work/overrides.log" 2>&1 || true
grep -q '^O: vantolo: package-contains-documentation-outside-usr-share-doc' "$work/overrides.log" ||
  fail "the override for the lessons is not shipped"

root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
[ -x "$usr/bin/Vantolo" ] || fail "no usr/bin/Vantolo"
module=$(echo "$usr"/lib/*-linux-gnu/vantolo/vantolo-statistics.so)
[ -f "$module" ] || fail "no usr/lib/<multiarch>/vantolo/vantolo-statistics.so"
first_lesson="1 中学1年/01 あいさつと自己紹介.txt"
cmp -s "$source_root/data/$first_lesson" "$usr/share/vantolo/$first_lesson" || fail "data not in share/vantolo"
desktop-file-validate "$usr/share/applications/org.vantolo.vantolo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$usr/share/metainfo/org.vantolo.vantolo.metainfo.xml" || fail "metainfo"
[ -f "$usr/share/icons/hicolor/scalable/apps/org.vantolo.vantolo.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/org.vantolo.vantolo.png"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$png")"
done
python3 "$here/crisp_icon.py" "$usr/share/icons/hicolor/16x16/apps/org.vantolo.vantolo.png" || fail "the 16-pixel icon is blurry"
zcat "$usr/share/man/man1/vantolo.1.gz" | grep -q '^\.TH VANTOLO 1' || fail "no manual page"
[ "$("$usr/bin/Vantolo" --version | head -n 1)" = "Vantolo $(dpkg-deb -f "$deb" Version)" ] || fail "--version"
"$usr/bin/Vantolo" --version | grep -q "GPL-3.0-or-later" || fail "--version names no licence"

# An empty home, started from the extracted root as the menu entry would.
export HOME="$work/home"
mkdir "$HOME"
unset XDG_DATA_HOME
start_display
cd "$HOME"
"$usr/bin/Vantolo" & app=$!
# has_icon <window>: the window carries its icon within a few seconds of showing.
has_icon() {
  for _ in $(seq 50); do
    xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q '_NET_WM_ICON(CARDINAL) = ' && return 0
    sleep 0.1
  done
  return 1
}
# The main window's caption is "Vantolo " while no lesson is open. The start that
# makes the learner's folder has lost nothing and shows no settings message.
main=$(wait_for_window '^Vantolo $') || fail "no main window (a settings message on the first start?)"
[ -z "$(xdotool search --onlyvisible --name '^Vantolo$' 2>/dev/null)" ] || fail "a message on the first start"
has_icon "$main" || fail "the main window has no icon"
xprop -id "$main" WM_CLASS | grep -q '"Vantolo"' || fail "WM_CLASS does not name Vantolo"
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program did not close"
wait "$app" || fail "program ended with an error"
copied="$HOME/.local/share/Vantolo"
cmp -s "$usr/share/vantolo/$first_lesson" "$copied/$first_lesson" || fail "data folder not copied"
[ "$(stat -c %s "$copied/Vanto.dat")" = 504 ] || fail "no settings in the data folder"
# What the program loads must come with the package: started again and used (a lesson
# drilled and read aloud, the statistics window, the help), every shared object and Qt
# plugin it has mapped belongs to the package or to what its Depends pull in.
"$usr/bin/Vantolo" & app=$!
main=$(wait_for_window '^Vantolo $') || fail "no main window on the second start"
xdotool windowactivate --sync "$main"
sleep 0.5
# The tree's root, the first folder below it, then the first lesson of the list.
open_first_folder
open_listed .txt
xdotool type --delay 40 "x"
xdotool key F4
sleep 2
xdotool key F9
stats=$(wait_for_window '^学習記録$') || fail "F9 opened no statistics window"
xdotool windowactivate --sync "$main" key F1
viewer=$(wait_for_window '^Vantolo ヘルプ$') || fail "F1 opened no help"
sleep 1
python3 "$here/mapped_packages.py" "$app" "$root" "$depends" || fail "the program maps objects its Depends do not bring"
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program did not close after its second start"
wait "$app" || fail "program ended with an error after its second start"

# ---- Upgrade: a second package version installed over the first ----------------
# Built from the first: one lesson changed, one added, and a lesson the learner has
# changed (and one the learner removed) changed too. The learner's folder follows the
# package where the learner left the files as installed, and nowhere else.
share="share/vantolo"
# Any four shipped lessons of the first-level folders will do.
mapfile -t lessons < <(cd "$usr/$share" && find . -mindepth 2 -maxdepth 2 -name '*.txt' | sed 's|^\./||' | LC_ALL=C sort)
[ "${#lessons[@]}" -ge 4 ] || fail "fewer than four lessons shipped"
changed_lesson="${lessons[0]}"
kept_lesson="${lessons[1]}"
removed_lesson="${lessons[2]}"
other_lesson="${lessons[3]}"
added_lesson="$(dirname "$changed_lesson")/新しい課 (upgrade).txt"
printf 'practised by the learner\r\n' >> "$copied/$kept_lesson"
cp "$copied/$kept_lesson" "$work/kept"
rm "$copied/$removed_lesson"
v2="$work/v2"
dpkg-deb -R "$deb" "$v2"
sed -i "s/^Version: .*/&+upgrade1/" "$v2/DEBIAN/control"
for lesson in "$changed_lesson" "$added_lesson" "$kept_lesson" "$removed_lesson"; do
  cp "$v2/usr/$share/$other_lesson" "$v2/usr/$share/$lesson"
done
(cd "$v2" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$v2" "$work/vantolo-upgrade.deb" >/dev/null || fail "second package version"
rm -rf "$root"
dpkg-deb -x "$work/vantolo-upgrade.deb" "$root"
"$usr/bin/Vantolo" & app=$!
main=$(wait_for_window '^Vantolo $') || fail "no main window after the upgrade"
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program did not close after the upgrade"
wait "$app" || fail "program ended with an error after the upgrade"
cmp -s "$usr/$share/$changed_lesson" "$copied/$changed_lesson" || fail "the changed lesson did not reach the learner"
cmp -s "$usr/$share/$added_lesson" "$copied/$added_lesson" || fail "the added lesson did not reach the learner"
cmp -s "$work/kept" "$copied/$kept_lesson" || fail "the upgrade overwrote the learner's lesson"
[ ! -e "$copied/$removed_lesson" ] || fail "the upgrade brought back a lesson the learner removed"
[ "$(stat -c %s "$copied/Vanto.dat")" = 504 ] || fail "the upgrade lost the settings"

# A learner's folder that has lost its settings file says so, in a box with the icon.
rm "$copied/Vanto.dat"
"$usr/bin/Vantolo" & app=$!
box=$(wait_for_window '^Vantolo$') || fail "no settings message without Vanto.dat"
has_icon "$box" || fail "the message box has no icon"
xdotool windowactivate --sync "$box" key Return
main=$(wait_for_window '^Vantolo $') || fail "no main window after the message"
xdotool windowactivate --sync "$main" key alt+F4
wait_exit "$app" || fail "program did not close"
# ---- end of the upgrade block ----------------------------------------------------
echo "package: ok"
