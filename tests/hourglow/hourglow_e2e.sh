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

# Held at 00:09:58 while the window comes up, so that the first ticks read
# 00:09:58, 00:09:59 and 00:10:00 once it runs.
app_start_held "$run_dir" ./hourglow "2026-12-19 00:09:58" app
if ! id=$(xvfb_wait_window '^하운검협록-시간$'); then
  echo "FAIL: the window did not come up"; cat "$xvfb_work/app.log"; exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$id")"

# Three example alarms fire at the first tick. Their popups stay 15 s from
# then, whatever the clock: they are looked for first.
check_example_popups popups

app_clock_run_from "2026-12-19 00:09:58"
# Past the blink that the tick of 00:10:00 starts and the third tick after it ends.
wait_app_clock "2026-12-19 00:10:04"
wait_until 10 "the game time drawn without the blink" \
  text_steady start 150 $((X + 2)) $((Y + 3)) 185 28 255 255 255

check "window is 187 x 62" test "${WIDTH}x${HEIGHT}" = 187x62
check "window is centred" test "$X,$Y" = "418,353"
check "game time drawn in white" test "$(count_color start $((X + 2)) $((Y + 3)) 185 28 255 255 255)" -gt 150
check "real time drawn in yellow" test "$(count_color start $((X + 5)) $((Y + 41)) 67 16 255 255 0)" -gt 40
check "double-hours drawn in lime" test "$(count_color start $((X + 74)) $((Y + 43)) 110 14 0 200 0 60)" -gt 40
check "panel is black before the pointer comes" test "$(pixel start $((X + 184)) $((Y + 56)))" = "0,0,0"

# The X server sends the enter and the leave in this order: no pause between.
xdotool mousemove $((X + 90)) $((Y + 50)) mousemove 5 5
screenshot_until left -eq 1 $((X + 184)) $((Y + 56)) 1 1 51 102 170 0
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

echo "screenshots: $xvfb_work/popups.png $xvfb_work/start.png $xvfb_work/left.png $xvfb_work/menu_after.png"
[ "$failures" -eq 0 ]
