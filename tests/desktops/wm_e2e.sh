#!/usr/bin/env bash
# The real programs under a window manager with a compositor (openbox and
# picom on Xvfb): the clock at its place and above; its opacity in the
# pixels; a drag; the popups at the corner; the
# menu above the clock across a raise; the table window's title and buttons; quizglow's
# 60 % level.
# Usage: wm_e2e.sh <run folder> <work dir> <table source address>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
caption="하운검협록 게임시간표(중국자료 $3)"
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb import convert compare xdotool xprop xwininfo
xvfb_start "$2" 1024x768
desktop_start_wm '#3366aa'  # the desktop: 51,102,170
xdotool mousemove 5 5  # the pointer starts away from the windows

# Every value of a property, as one line: `prop window name`.
prop() {
  xprop -id "$1" "$2" | sed 's/^[^=]*= //'
}

# hourglow at 00:10:17, its clock held there while it comes up and its
# popups are looked for: the first tick arms the alarms and shows the three
# example popups; the first raise comes at 00:10:20 once the clock runs.
app_start_held "$run_dir" ./hourglow "2026-12-19 00:10:17" hourglow
hourglow_pid=$app_pid
if ! id=$(xvfb_wait_window '^하운검협록-시간$' 300); then
  echo "FAIL: the window did not come up"; cat "$xvfb_work/hourglow.log"; exit 1
fi
check_eq "clock centred" "$(window_position "$id")" "418,353"
check "popups at the corner, 112 px apart" wait_until 10 "the popups' slide to the corner" \
  popups_at "$hourglow_pid" "813,432 813,544 813,656"
client_list=$(xprop -root _NET_CLIENT_LIST)
listed=0
for popup in $(unmanaged_windows "$hourglow_pid"); do
  grep -qw "$popup" <<<"$client_list" && listed=$((listed + 1))
done
check "popups are in no client list (no taskbar entry)" test "$listed" -eq 0
eval "$(xdotool getwindowgeometry --shell "$id")"
check_example_popups start
check "panel opaque before the pointer comes" \
  test "$(count_color start $((X + 180)) $((Y + 52)) 4 4 0 0 0 0)" -eq 16
app_clock_run_from "2026-12-19 00:10:17"

# No window manager stacks the clock: it stands above every managed window.
check "the clock is a window no window manager manages" \
  sh -c "xwininfo -id $id -stats | grep -q 'Override Redirect State: yes'"
check "the clock is in no client list (no taskbar entry)" \
  sh -c "! xprop -root _NET_CLIENT_LIST | grep -qw $(printf '0x%x' "$id")"

# The menu opened over the clock just before a raise stays above it.
wait_app_time 23
check_menu_across_raise "$hourglow_pid" "$id" "$X" "$Y"
xdotool key Escape

# The panel over the desktop: 200/255 while the pointer is over it, and
# see-through once it has left.
# The pointer leaves first, so that it surely enters, and comes back onto the
# bar: in the away look only drawn pixels take the pointer, and where the
# texts stand depends on the fonts. The look follows the enter event, which a
# loaded machine may deliver late.
xdotool mousemove 5 5 mousemove $((X + 60)) $((Y + 33))
screenshot_until over -eq 16 $((X + 180)) $((Y + 52)) 4 4 11 22 37 2
# 0 * 200/255 + desktop * 55/255
check "panel blends 200/255 over the desktop while the pointer is over it" \
  test "$(count_color over $((X + 180)) $((Y + 52)) 4 4 11 22 37 2)" -eq 16
check "game time blended too" test "$(count_color over $((X + 2)) $((Y + 3)) 185 28 255 255 255 4)" -eq 0
xdotool mousemove 5 5
screenshot_until away -eq 16 $((X + 180)) $((Y + 52)) 4 4 51 102 170 0
check "panel see-through once the pointer left" \
  test "$(count_color away $((X + 180)) $((Y + 52)) 4 4 51 102 170 0)" -eq 16
check "game time opaque again" test "$(count_color away $((X + 2)) $((Y + 3)) 185 28 255 255 255 0)" -gt 150

# A drag by the bar; the clock moves itself.
check "a drag moves the clock" drag_window "$id" 60 33 100 60
eval "$(xdotool getwindowgeometry --shell "$id")"

# The table window from the menu: its third item.
if ! menu=$(open_menu "$hourglow_pid" "$id" $((X + 60)) $((Y + 33))); then
  check "menu opened for the table window ($menu)" false
fi
xdotool key Down Down Return
if ! table=$(xvfb_wait_window '게임시간표'); then
  check "table window opened from the menu" false
else
  check_eq "table window's title is its caption alone" "$(prop "$table" _NET_WM_NAME)" "\"$caption\""
  check_eq "table window active (the user opened it)" "$(xdotool getactivewindow)" "$table"
  check "table window without minimise and maximise buttons" \
    sh -c "! xprop -id $table _NET_WM_ALLOWED_ACTIONS | grep -q -e MINIMIZE -e MAXIMIZE"
fi
screenshot table
stop_tree "$hourglow_pid"
wait "$hourglow_pid"

# quizglow at its 60 % level: the strip's face (240,240,240) over the desktop.
app_start "$run_dir" ./quizglow "2026-12-19 00:10:17" quizglow
quizglow_pid=$app_pid
if ! id=$(xvfb_wait_window '문답족보' 300); then
  echo "FAIL: the window did not come up"; cat "$xvfb_work/quizglow.log"; exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$id")"
if ! menu=$(open_menu "$quizglow_pid" "$id" $((X + 200)) $((Y + 10))); then
  check "quizglow's menu opened ($menu)" false
fi
# 알림팝업 소리, 시계창 투명하게, into it (불투명), 20%, 40%, 60%.
xdotool key Down Down Right Down Down Down Return
xdotool mousemove 5 5
# 240 * 120/255 + desktop * 135/255
screenshot_until quiz60 -gt 2000 "$X" $((Y + 27)) "$WIDTH" 23 140 167 203 2
check "quizglow at 120/255: the strip's face blends over the desktop" \
  test "$(count_color quiz60 "$X" $((Y + 27)) "$WIDTH" 23 140 167 203 2)" -gt 2000
check "quizglow at 120/255: no opaque face left" \
  test "$(count_color quiz60 "$X" "$Y" "$WIDTH" "$HEIGHT" 240 240 240 3)" -eq 0

echo "screenshots: $xvfb_work/{start,over,away,menu_after,table,quiz60}.png"
[ "$failures" -eq 0 ]
