#!/usr/bin/env bash
# The real hourglow on an X server at a fixed time: the window, its texts, the
# see-through panel once the pointer has left, the alarm popups, and the menu
# across a raise.
# Usage: hourglow_e2e.sh <run folder with hourglow> <work dir>. Exit 77: skipped.
set -uo pipefail
run_dir=$1
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb import convert compare xdotool xsetroot xwininfo xprop
xvfb_start "$2" 1024x768
xsetroot -solid '#3366aa'  # the desktop: 51,102,170

# Starts at 00:09:58 so that the first ticks read 00:09:58, 00:09:59 and 00:10:00.
app_start "$run_dir" ./hourglow "2026-12-19 00:09:58" app
if ! id=$(xvfb_wait_window '^하운검협록-시간$'); then
  echo "FAIL: the window did not come up"; cat "$xvfb_work/app.log"; exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$id")"
sleep 5  # past the blink of the first ticks
screenshot start

check "window is 187 x 62" test "${WIDTH}x${HEIGHT}" = 187x62
check "window is centred" test "$X,$Y" = "418,353"
check "game time drawn in white" test "$(count_color start $((X + 2)) $((Y + 3)) 185 28 255 255 255)" -gt 150
check "real time drawn in yellow" test "$(count_color start $((X + 5)) $((Y + 41)) 67 16 255 255 0)" -gt 40
check "double-hours drawn in lime" test "$(count_color start $((X + 74)) $((Y + 43)) 110 14 0 200 0 60)" -gt 40
check "panel is black before the pointer comes" test "$(pixel start $((X + 184)) $((Y + 56)))" = "0,0,0"

# Three example alarms fire at the first tick: light green (real time) at the
# bottom-right corner, the game-time ones stacked above it.
check "first popup at the bottom-right corner" \
  test "$(count_color start 815 658 191 4 153 255 153)" -gt 500
check "second popup stacked above it (group, light blue)" \
  test "$(count_color start 815 546 191 4 153 204 255)" -gt 500
check "third popup above that (game, light orange)" \
  test "$(count_color start 815 434 191 4 255 202 111)" -gt 500

xdotool mousemove $((X + 90)) $((Y + 50))
sleep 0.5
xdotool mousemove 5 5
sleep 1
screenshot left
check "after the pointer left, the panel shows the desktop" \
  test "$(pixel left $((X + 184)) $((Y + 56)))" = "51,102,170"
check "after the pointer left, the X button is gone" \
  test "$(count_color left $((X + 164)) $((Y + 10)) 15 15 51 102 170)" -gt 150
check "after the pointer left, the game time still shows" \
  test "$(count_color left $((X + 2)) $((Y + 3)) 185 28 255 255 255)" -gt 150

# The menu opened over the clock just before a raise: with no window manager
# the raise itself decides the stacking.
wait_app_time 3
check_menu_across_raise "$app_pid" "$id" "$X" "$Y"

echo "screenshots: $xvfb_work/start.png $xvfb_work/left.png $xvfb_work/menu_after.png"
[ "$failures" -eq 0 ]
