#!/usr/bin/env bash
# quizglow.exe unzipped from the Windows zip, under Wine on an X server with a
# compositor (picom) at a fixed time: centred for its quiz line, the clock row
# and the quiz line drawn, see-through margins, and each of the four opacity
# levels of its menu blending the strip's face over the desktop.
# Usage: quizglow_wine_e2e.sh <zip> <work dir>. Exit 77: skipped.
set -uo pipefail
zip=$1
source "$(dirname "$0")/../xvfb_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
xvfb_require Xvfb import convert xdotool xwininfo picom hsetroot unzip
xvfb_start "$2" 1024x768
picom --backend xrender >"$xvfb_work/picom.log" 2>&1 &
xvfb_children+=($!)
if ! wait_until 10 "picom to start" sh -c 'xwininfo -root -children | grep -q "\"picom\""'; then
  cat "$xvfb_work/picom.log"
  exit 1
fi
hsetroot -solid '#3366aa' >/dev/null  # the desktop: 51,102,170
desktop="51 102 170"

wine_start "$xvfb_work"
app=$xvfb_work/app
unpack_zip "$zip" "$app"
xdotool mousemove 5 5
app_start_held "$app" wine "2026-12-19 00:09:58" app ./quizglow.exe
if ! id=$(xvfb_wait_window '^포롱벨\+문답족보-하운검협록$' 600); then
  echo "FAIL: quizglow.exe did not come up"; cat "$xvfb_work/app.log"; exit 1
fi
quizglow_pid=$app_pid
eval "$(xdotool getwindowgeometry --shell "$id")"
wait_until 20 "quizglow's popups" shoot_example_popups quiz >/dev/null
# The game time blinks at the first tick; its colour is read once it stops.
wait_until 10 "quizglow's game time drawn without the blink" \
  text_steady quiz 60 $((X + 48)) $((Y + 4)) 85 17 0 255 0 60 >/dev/null

check "window is 50 high" test "$HEIGHT" = 50
check "window fits its quiz line (at least 325 wide)" test "$WIDTH" -ge 325
check "window is centred for its line" test "$Y" = 359 -a "$X" = $(((1024 - WIDTH) / 2))
check "game time drawn in lime" \
  test "$(count_color quiz $((X + 48)) $((Y + 4)) 85 17 0 255 0 60)" -gt 60
check "the strip shows a line (text pixels in the lower row)" \
  test "$(count_color quiz $((X + 27)) $((Y + 30)) $((WIDTH - 35)) 17 0 0 0 80)" -gt 150
check "top-left margin shows the desktop" test "$(pixel quiz "$X" "$Y")" = "${desktop// /,}"
check "no key colour shows anywhere" \
  test "$(count_color quiz "$X" "$Y" "$WIDTH" "$HEIGHT" 153 0 0 0)" -eq 0

# 시계창 투명하게 (the third line, after the heading and the sound), then its
# four levels: the face (240,240,240) at alpha a over the desktop.
level=0
for alpha in 255 200 160 120; do
  level=$((level + 1))
  expected=$(awk -v a="$alpha" 'BEGIN {
    split("51 102 170", d, " ")
    for (i = 1; i <= 3; i++) printf "%d ", (240 * a + d[i] * (255 - a)) / 255 + 0.5 }')
  before=$(program_windows "$quizglow_pid")
  xdotool mousemove $((X + 200)) $((Y + 10)) click 3
  if ! menu=$(wait_until 5 "the menu" new_window "$quizglow_pid" "$before"); then
    check "the menu opens for level $level" false
    continue
  fi
  screenshot "menu$level"
  before=$(program_windows "$quizglow_pid")
  click_menu_item "menu$level" "$menu" 3
  if ! levels=$(wait_until 5 "the opacity submenu" new_window "$quizglow_pid" "$before"); then
    check "the opacity submenu opens for level $level" false
    xdotool key Escape
    continue
  fi
  screenshot "levels$level"
  click_menu_item "levels$level" "$levels" "$level"
  xdotool mousemove 5 5
  # shellcheck disable=SC2086
  screenshot_until "alpha$alpha" -gt 2000 "$X" $((Y + 27)) "$WIDTH" 23 $expected 3 >/dev/null
  # shellcheck disable=SC2086
  check "opacity level $level: the face is $expected (alpha $alpha over the desktop)" \
    test "$(count_color "alpha$alpha" "$X" $((Y + 27)) "$WIDTH" 23 $expected 3)" -gt 2000
done
check "the levels differ: 60 % is not the opaque face" \
  test "$(count_color alpha120 "$X" $((Y + 27)) "$WIDTH" 23 240 240 240 3)" -eq 0

echo "screenshots: $xvfb_work/{quiz,menu3,levels3,alpha255,alpha120}.png"
