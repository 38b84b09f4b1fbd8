#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as a system gets it, and checks
# the tree, its menu entries, metainfo, icons and manual pages. Then runs the
# installed programs as a user would: from an empty working directory, with the
# alarm list only in the configuration folder.
# Usage: install_test.sh <build dir> <source dir> <work dir> <multiarch tuple>.
# Exit 77: skipped.
set -uo pipefail
build=$1
src=$2
work=$3
multiarch=${4:-}  # none: the libraries go to lib/gameclock
source "$src/tests/xvfb_lib.sh"
xvfb_require desktop-file-validate appstreamcli rsvg-convert man Xvfb import convert xdotool \
  xsetroot faketime

rm -rf "$work"
mkdir -p "$work"
root=$work/root
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1
fi

# ---- the tree
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/files"
# The private libraries' folder is named after the build's multiarch tuple.
grep -v '^#' "$src/tests/install/expected-files.txt" | sed "s|@MULTIARCH@|$multiarch|; s|lib//|lib/|" >"$work/expected"
check "installed files are the expected ones" diff -u "$work/expected" "$work/files"
check "programs are executable" test -x "$root/usr/bin/hourglow" -a -x "$root/usr/bin/quizglow" \
  -a -x "$root/usr/bin/gameclock"
check "other files are 644, folders 755" test -z "$(find "$root/usr/share" \
  \( -type f ! -perm 644 \) -o \( -type d ! -perm 755 \))"
check "nothing starts by itself" test -z "$(find "$root" -ipath '*autostart*')"
check "examples are the project's own" cmp -s "$src/data/lunexa.gogo" \
  "$root/usr/share/gameclock/examples/lunexa.gogo"
check "the example chime is a wave file" test "$(head -c 4 \
  "$root/usr/share/gameclock/examples/lunexa00.wav")" = RIFF

for desktop in "$root"/usr/share/applications/*.desktop; do
  check "desktop-file-validate $(basename "$desktop")" test -z "$(desktop-file-validate "$desktop" 2>&1)"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  check "$(basename "$desktop") names an installed icon" \
    test -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
  check "$(basename "$desktop") starts an installed program" \
    test -x "$root/usr/bin/$(sed -n 's/^Exec=//p' "$desktop")"
  # A copy in ~/.config/autostart outlives the package: TryExec hides it then.
  check "$(basename "$desktop") tries the program it starts" \
    test "$(sed -n 's/^TryExec=//p' "$desktop")" = "$(sed -n 's/^Exec=//p' "$desktop")"
done
# The developer is named in AppStream 1.0's <developer> block; 0.16 (Debian 12)
# predates it and says so in one note, where 1.0 calls the older
# <developer_name> deprecated. Any other note, warning or error fails.
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
  status=$?
  hints=$(grep -E '^[EWIP]: ' <<<"$out" | grep -vE '^I: [^ ]+: unknown-tag developer$')
  check "appstreamcli validate $(basename "$metainfo") (clean: $out)" \
    test "$status" -eq 0 -a -z "$hints"
done
for svg in "$root"/usr/share/icons/hicolor/scalable/apps/*.svg; do
  png=$work/$(basename "$svg" .svg).png
  rsvg-convert -w 48 -h 48 "$svg" -o "$png"
  # The dial: see-through corners, an opaque middle.
  check "$(basename "$svg") renders" test "$(convert "$png" -format '%[fx:p{1,1}.a],%[fx:p{24,24}.a]' info:)" = "0,1"
done
for page in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/man5/*.5.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  check "$(basename "$page") formats without warnings ($warnings)" test -z "$warnings"
done

# ---- the installed programs, with the files in the configuration folder
home=$work/home
config=$home/xdg/gameclock
empty=$work/empty
mkdir -p "$empty" "$home/.config"
# gameclock init finds the examples of the prefix it is installed under.
out=$(cd "$empty" && HOME=$home XDG_CONFIG_HOME=$home/xdg "$root/usr/bin/gameclock" init 2>&1)
check "gameclock init copies the installed examples ($out)" \
  grep -qxF "From $root/usr/share/gameclock/examples into $config/:" <<<"$out"
check "... all three" diff -r "$root/usr/share/gameclock/examples" "$config"
ln -s ../xdg/gameclock "$home/.config/gameclock"

out=$(cd "$empty" && HOME=$home XDG_CONFIG_HOME=$home/xdg PATH=$root/usr/bin:$PATH gameclock check 2>&1)
check "gameclock check through PATH finds the list in \$XDG_CONFIG_HOME ($out)" \
  test "$out" = "$config/lunexa.gogo: 3 alarms: 1 real-time (kind 7), 1 game-time (kind 5), 1 group-time (kind 6)"
out=$(cd "$empty" && env -u XDG_CONFIG_HOME HOME=$home "$root/usr/bin/gameclock" check 2>&1)
check "gameclock check finds it in ~/.config when XDG_CONFIG_HOME is unset ($out)" \
  test "${out%%:*}" = "$home/.config/gameclock/lunexa.gogo"
# A link to the program beside a list of the user's own: that list wins.
mkdir -p "$work/desk"
ln -s "$root/usr/bin/gameclock" "$work/desk/gameclock"
printf 'header\n1|7|20:00|20:30|0|desk|m|\n' >"$work/desk/lunexa.gogo"
out=$(cd "$empty" && HOME=$home XDG_CONFIG_HOME=$home/xdg "$work/desk/gameclock" check 2>&1)
check "gameclock started through a link reads the list beside the link ($out)" \
  test "${out%%:*}" = "$work/desk/lunexa.gogo"
out=$(cd "$empty" && HOME=$home/none XDG_CONFIG_HOME= "$root/usr/bin/gameclock" check 2>&1)
check "gameclock check without any list says where it looked ($out)" \
  grep -qF "lunexa.gogo: error: no such file (looked at $root/usr/bin/lunexa.gogo" <<<"$out"
check "... down to the configuration folder" grep -qF "$home/none/.config/gameclock/lunexa.gogo;" <<<"$out"

xvfb_start "$work/xvfb" 1024x768
xsetroot -solid '#3366aa'
# The three example alarms fire at the first tick, from the configuration folder.
(cd "$empty" && HOME=$home XDG_CONFIG_HOME=$home/xdg \
  faked_exec '2026-12-19 00:09:58' "$root/usr/bin/hourglow") >"$work/hourglow.log" 2>&1 &
xvfb_children+=($!)
if ! xvfb_wait_window '하운검협록-시간' >/dev/null; then
  echo "FAIL: the installed hourglow did not come up"; cat "$work/hourglow.log"; exit 1
fi
check_example_popups popups
check "the working directory is left as it was" test -z "$(ls -A "$empty")"
check "the installed sound module is found" \
  bash -c "! grep -q 'cannot load the sound module' '$work/hourglow.log'"

echo "screenshot: $xvfb_work/popups.png"
[ "$failures" -eq 0 ]
