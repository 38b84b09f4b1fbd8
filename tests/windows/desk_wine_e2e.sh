#!/usr/bin/env bash
# hourglow.exe and quizglow.exe unzipped from the Windows zip, under Wine on
# openbox with picom and a 40 px panel at the bottom (a dock with
# _NET_WM_STRUT_PARTIAL, which openbox turns into the desktop's work area,
# Wine's rcWork): started together, neither clock covers the other, and the
# six popups of their first ticks stand in one column at the bottom-right
# corner above the panel, none over another. Then quizglow first and
# hourglow once it is up: hourglow stands below it, its popups beyond
# quizglow's.
# Usage: desk_wine_e2e.sh <zip> <work dir>. Exit 77: skipped.
set -uo pipefail
zip=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
source "$here/wine_lib.sh"
xvfb_require Xvfb import convert xdotool xwininfo xprop unzip python3 wine wineserver
[ -f "$zip" ] || { echo "SKIP: no $zip (make windows builds it)"; exit 77; }
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }
xvfb_start "$2" 1024x768
desktop_start_wm '#3366aa'  # the desktop: 51,102,170
xdotool mousemove 5 5

# Wine reads the desktop's work area once, as its session starts: the panel
# comes first.
/usr/bin/python3 "$here/../desktops/strut_panel.py" bottom-panel 0 728 1024 40 \
  0 0 0 40 0 0 0 0 0 0 0 1023 >"$xvfb_work/panel.log" 2>&1 &
xvfb_children+=($!)
if ! wait_until 10 "the panel to reserve its space" sh -c \
  'xprop -root _NET_WORKAREA | grep -q "= 0, 0, 1024, 728"'; then
  cat "$xvfb_work/panel.log"
  exit 1
fi
wine_start "$xvfb_work"
app=$xvfb_work/app
unpack_zip "$zip" "$app"
hourglow_title='^하운검협록-시간$'
quizglow_title='^포롱벨\+문답족보-하운검협록$'

# "x y w h" of window $1.
rect_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# Whether window $1 covers no pixel of window $2; prints where both stand.
apart() {  # window window
  local a b
  read -r -a a <<<"$(rect_of "$1")"
  read -r -a b <<<"$(rect_of "$2")"
  echo "${a[2]}x${a[3]}+${a[0]}+${a[1]} and ${b[2]}x${b[3]}+${b[0]}+${b[1]}"
  [ "${a[0]}" -ge $((b[0] + b[2])) ] || [ "${b[0]}" -ge $((a[0] + a[2])) ] ||
    [ "${a[1]}" -ge $((b[1] + b[3])) ] || [ "${b[1]}" -ge $((a[1] + a[3])) ]
}
# "X,Y" of each popup of the program with pid $1 fully slid in (195 x 110;
# Wine makes them override-redirect), top first, on one line.
wine_popups() {  # pid
  local id info
  for id in $(program_windows "$1"); do
    info=$(xwininfo -id "$id")
    grep -q "Override Redirect State: yes" <<<"$info" || continue
    grep -q "Width: 195" <<<"$info" && grep -q "Height: 110" <<<"$info" || continue
    window_position "$id"
  done | sort -t, -k2n | paste -sd' '
}
# Whether the popups of the programs with pids $2... stand at $1, all of them
# together; prints where they stand.
popups_together_at() {  # places, pid...
  local want=$1 at
  shift
  at=$(for pid in "$@"; do wine_popups "$pid"; done | tr ' ' '\n' | grep . | sort -t, -k2n | paste -sd' ')
  echo "popups at '$at'"
  test "$at" = "$want"
}
# Whether screenshot $1 shows a popup of one of the example colours along
# the top rows of each place in $2 ("X,Y" ...).
popups_drawn() {  # screenshot places
  local place x y colour n missing=""
  for place in $2; do
    IFS=, read -r x y <<<"$place"
    n=0
    for colour in "${example_popup_colors[@]}"; do
      # shellcheck disable=SC2086
      n=$((n + $(count_color "$1" $((x + 2)) $((y + 2)) 191 4 $colour)))
    done
    [ "$n" -gt 500 ] || missing+=" $place"
  done
  [ -z "$missing" ] || { echo "$1: no popup drawn at$missing"; return 1; }
}

# Right edges 16 px inside the work area, the lowest 2 px above the panel,
# 112 px apart.
six="813,56 813,168 813,280 813,392 813,504 813,616"
# The tops of the two clocks as each stands alone, centred on the screen
# (quizglow's width follows its random quiz line), and just below the other.
hourglow_alone=353 hourglow_below=$((359 + 50 + 4))
quizglow_alone=359 quizglow_below=$((353 + 62 + 4))
top_of() {  # window
  rect_of "$1" | cut -d' ' -f2
}

# Both started together: each places its clock and its first popups before
# it shows the clock, while the other one may do the same.
held="2026-12-19 00:09:58"
app_start_held "$app" wine "$held" hourglow ./hourglow.exe
hourglow_pid=$app_pid
app_start_held "$app" wine "$held" quizglow ./quizglow.exe
quizglow_pid=$app_pid
if ! hourglow_id=$(xvfb_wait_window "$hourglow_title" 600); then
  echo "FAIL: hourglow.exe did not come up"; cat "$xvfb_work/hourglow.log"; exit 1
fi
if ! quizglow_id=$(xvfb_wait_window "$quizglow_title" 600); then
  echo "FAIL: quizglow.exe did not come up"; cat "$xvfb_work/quizglow.log"; exit 1
fi
app_clock_run_from "$held"
check "started together: the six popups in one column above the panel, none over another" \
  wait_until 10 "six popups at the corner" popups_together_at "$six" "$hourglow_pid" "$quizglow_pid"
screenshot together
check "started together: all six drawn" popups_drawn together "$six"
check "started together: no popup over the panel" \
  test "$(count_color together 800 728 224 40 255 255 255 0)" -eq $((224 * 40))
check "started together: neither clock covers the other" apart "$hourglow_id" "$quizglow_id"
# The one placed second stands just below the first, 4 px apart.
if [ "$(top_of "$hourglow_id")" = "$hourglow_alone" ]; then
  check_eq "started together, quizglow second: just below hourglow" \
    "$(top_of "$quizglow_id")" "$quizglow_below"
else
  check_eq "started together, hourglow second: just below quizglow" \
    "$(top_of "$hourglow_id")" "$hourglow_below"
  check_eq "started together, quizglow first: centred" "$(top_of "$quizglow_id")" "$quizglow_alone"
fi
for pid in "$hourglow_pid" "$quizglow_pid"; do
  stop_tree "$pid"
  wait "$pid" 2>/dev/null
done
wait_until 10 "the clocks to close" sh -c \
  "! xdotool search --onlyvisible --pid $hourglow_pid >/dev/null && ! xdotool search --onlyvisible --pid $quizglow_pid >/dev/null" >/dev/null

# quizglow first, and hourglow once quizglow and its popups are up: the same
# order the other way round, each program finding a clock that is shown.
app_start "$app" wine "2026-12-19 00:10:17" quizglow2 ./quizglow.exe
quizglow_pid=$app_pid
if ! quizglow_id=$(xvfb_wait_window "$quizglow_title" 600); then
  echo "FAIL: quizglow.exe did not come up again"; cat "$xvfb_work/quizglow2.log"; exit 1
fi
wait_until 10 "quizglow's popups" popups_together_at "813,392 813,504 813,616" "$quizglow_pid" >/dev/null
app_start "$app" wine "2026-12-19 00:10:20" hourglow2 ./hourglow.exe
hourglow_pid=$app_pid
if ! hourglow_id=$(xvfb_wait_window "$hourglow_title" 600); then
  echo "FAIL: hourglow.exe did not come up again"; cat "$xvfb_work/hourglow2.log"; exit 1
fi
check "quizglow first: hourglow's popups beyond quizglow's" \
  wait_until 10 "six popups at the corner" popups_together_at "$six" "$hourglow_pid" "$quizglow_pid"
screenshot one_after_other
check "quizglow first: all six drawn" popups_drawn one_after_other "$six"
check_eq "quizglow first: centred" "$(top_of "$quizglow_id")" "$quizglow_alone"
check_eq "hourglow second: just below quizglow" "$(top_of "$hourglow_id")" "$hourglow_below"
check "quizglow first: neither clock covers the other" apart "$hourglow_id" "$quizglow_id"

echo "screenshots: $xvfb_work/{together,one_after_other}.png"
