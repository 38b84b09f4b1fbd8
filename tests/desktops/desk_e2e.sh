#!/usr/bin/env bash
# The player's desk: one Xvfb screen of 3840 x 1080 split into two monitors
# (the left one primary) under a window manager (openbox unless given), with
# panels that reserve space (dock windows with _NET_WM_STRUT_PARTIAL). The
# popups stand above a panel at the bottom, below one at the top and beside
# one on the left of the primary monitor, unmoved by a deeper panel on the
# other monitor, and follow a panel that moves; a clock whose monitor is
# removed comes back; a drag to the screen's corner leaves the clock
# grabbable; the table opens centred on the clock's monitor; hourglow and
# quizglow started together cover neither each other nor each other's popups.
# Usage: desk_e2e.sh <run folder> <work dir> [desktop: openbox, kwin_x11...].
# Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
desktop=${3:-openbox}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
xvfb_require Xvfb xrandr xdotool xprop xwininfo import convert python3
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }
xvfb_start "$2" 3840x1080
# The output goes to the left monitor: an output in no monitor would be a
# third, automatic one over the whole screen.
xrandr --setmonitor '*left' 1920/508x1080/286+0+0 screen &&
  xrandr --setmonitor right 1920/508x1080/286+1920+0 none ||
  { echo "SKIP: xrandr cannot set monitors"; exit 77; }
case $desktop in
  openbox) desktop_start_wm '#3366aa' ;;  # the desktop: 51,102,170
  *)
    desktop_start_named "$desktop"
    hsetroot -solid '#3366aa' >/dev/null
    ;;
esac
xdotool mousemove 5 5

# A panel named $1 with the strut values after it (strut_panel.py); waits
# until the window manager has it in its client list. Sets panel_pid.
panel_start() {  # name, x y width height, then the 12 strut values
  /usr/bin/python3 "$here/strut_panel.py" "$@" >"$xvfb_work/$1.log" 2>&1 &
  panel_pid=$!
  xvfb_children+=("$panel_pid")
  wait_until 10 "panel $1 to be managed" window_managed "^$1\$" ||
    cat "$xvfb_work/$1.log"
}
panel_stop() {  # pid
  stop_tree "$1"
  wait "$1" 2>/dev/null
}

# A 40 px panel along the bottom of the primary monitor, and a deeper one
# (100 px) along the bottom of the other: the popups of the primary must
# stand 40 px up, not 100.
panel_start bottom-panel 0 1040 1920 40 0 0 0 40 0 0 0 0 0 0 0 1919
bottom_panel=$panel_pid
panel_start other-panel 1920 980 1920 100 0 0 0 100 0 0 0 0 0 0 1920 3839
other_panel=$panel_pid

# Starts program $1 at 00:10:17 (its first tick shows the three example
# popups) and waits for its window (title $2); sets pid and id.
start_clock() {  # program, title pattern
  app_start "$run_dir" "./$1" "2026-12-19 00:10:17" "$1"
  pid=$app_pid
  if ! id=$(xvfb_wait_window "$2" 300); then
    echo "FAIL: $1 did not come up"
    cat "$xvfb_work/$1.log"
    exit 1
  fi
}
stop_clock() {  # pid
  stop_tree "$1"
  wait "$1" 2>/dev/null
}

# The popups: right edge 16 px inside the work area, 2 px from its taskbar
# edge, 112 px apart.
start_clock hourglow '^하운검협록-시간$'
check_eq "hourglow centred on the primary monitor" "$(window_position "$id")" "866,509"
check "bottom panel: popups above it, not above the other monitor's deeper one" \
  wait_until 10 "the popups at the bottom-right corner" \
  popups_at "$pid" "1709,704 1709,816 1709,928"
screenshot bottom_panel

# The panel moves to the top: the open popups follow to the top-right corner.
panel_stop "$bottom_panel"
panel_start top-panel 0 0 1920 40 0 0 40 0 0 0 0 0 0 1919 0 0
top_panel=$panel_pid
check "the panel moved to the top: the open popups follow to the top-right" \
  wait_until 10 "the popups at the top-right corner" popups_at "$pid" "1709,42 1709,154 1709,266"
screenshot top_panel
stop_clock "$pid"

# A panel on the left: the popups at the bottom-left corner.
panel_stop "$top_panel"
panel_start left-panel 0 0 48 1080 48 0 0 0 0 1079 0 0 0 0 0 0
left_panel=$panel_pid
start_clock hourglow '^하운검협록-시간$'
check "left panel: popups at the bottom-left, beside it" \
  wait_until 10 "the popups at the bottom-left corner" popups_at "$pid" "64,744 64,856 64,968"
screenshot left_panel
panel_stop "$left_panel"
# The desktop's colour alone around the clock from here on.
panel_stop "$other_panel"

# The clock dragged onto the other monitor, and that monitor removed: the
# clock comes back inside the primary one, at its right edge.
check "a drag onto the other monitor" drag_window "$id" 60 33 1500 0
IFS=, read -r X Y <<<"$(window_position "$id")"
xrandr --delmonitor right
check "its monitor removed: the clock is back on the primary one" \
  wait_until 10 "the clock on the primary monitor" window_at "$id" "1733,$Y"
xrandr --setmonitor right 1920/508x1080/286+1920+0 none
screenshot monitor_removed

# A drag towards the screen's bottom-right corner stops where enough of the
# game time stays on the monitor to grab it again.
IFS=, read -r X Y <<<"$(window_position "$id")"
xdotool mousemove $((X + 60)) $((Y + 33)) sleep 0.3 mousedown 1 sleep 0.2
for step in 1 2 3 4 5; do
  xdotool mousemove $((X + 60 + (3839 - X - 60) * step / 5)) $((Y + 33 + (1079 - Y - 33) * step / 5)) sleep 0.1
done
xdotool mouseup 1 mousemove 5 5
sleep 0.5  # the away look, then the picture
IFS=, read -r X Y <<<"$(window_position "$id")"
screenshot corner
# Pixels of the clock left on the screen that are not the desktop's colour
# (KWin's compositor draws no root picture: black there).
shown=$(convert "$xvfb_work/corner.png" -crop "$((3840 - X))x$((1080 - Y))+$X+$Y" +repage -depth 8 txt:- |
  awk 'NR > 1 && $0 !~ /#3366AA/ && $0 !~ /#000000/ { n++ } END { print n + 0 }')
check "dropped at the corner, the clock stands inside the screen (at $X,$Y)" \
  test "$X" -lt 3840 -a "$Y" -lt 1080
check "drawn texts of the clock left on the screen ($shown pixels)" test "$shown" -gt 150
# Grabbed again by one of those drawn pixels: it follows the pointer.
grab=$(convert "$xvfb_work/corner.png" -crop "$((3840 - X))x$((1080 - Y))+$X+$Y" +repage -depth 8 txt:- |
  awk -F'[,:]' 'NR > 1 && $0 !~ /#3366AA/ && $0 !~ /#000000/ { print $1 "," $2; exit }')
if [ -n "$grab" ]; then
  check "grabbed again by its texts, it comes back" drag_window "$id" "${grab%,*}" "${grab#*,}" -600 -400
else
  check "a drawn pixel of the clock to grab" false
fi

# x y w h of a window.
rect_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# Whether a frame at x $1, $2 wide, is centred across the right monitor and
# the frame (y $3, height $4) or the client (y $5, height $6) down it.
centred_on_right() {
  local across=$(($1 + $2 / 2 - (1920 + 960))) frame_down=$(($3 + $4 / 2 - 540))
  local client_down=$(($5 + $6 / 2 - 540))
  [ "${across#-}" -le 1 ] && { [ "${frame_down#-}" -le 1 ] || [ "${client_down#-}" -le 1 ]; }
}

# The table from a clock on the other monitor: centred there.
drag_window "$id" 60 33 $((2500 - $(window_position "$id" | cut -d, -f1))) 0 >/dev/null
IFS=, read -r X Y <<<"$(window_position "$id")"
if ! menu=$(open_menu "$pid" "$id" $((X + 60)) $((Y + 33))); then
  check "menu opened for the table window ($menu)" false
fi
xdotool key Down Down Return
if ! table=$(xvfb_wait_window '게임시간표'); then
  check "table window opened from the menu" false
else
  frame=$(toplevel_of "$table")
  read -r TX TY TW TH <<<"$(rect_of "$frame")"
  read -r CX CY CW CH <<<"$(rect_of "$table")"
  # Centred across; down, the frame is centred where the window manager tells
  # its size before the window is mapped, else the client area.
  check "table centred on the clock's monitor (frame ${TW}x$TH+$TX+$TY, client ${CW}x$CH+$CX+$CY)" \
    centred_on_right "$TX" "$TW" "$TY" "$TH" "$CY" "$CH"
  screenshot table
fi
stop_clock "$pid"

# Both clocks started together, with the bottom panel back: neither covers
# the other, and their six popups stand in one column, none over another.
panel_start bottom-panel 0 1040 1920 40 0 0 0 40 0 0 0 0 0 0 0 1919
start_clock hourglow '^하운검협록-시간$'
hourglow_pid=$pid hourglow_id=$id
start_clock quizglow '문답족보'
quizglow_pid=$pid quizglow_id=$id
overlap() {  # x y w h x y w h
  [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]
}
# shellcheck disable=SC2046
apart() {
  local a b
  a=$(rect_of "$hourglow_id")
  b=$(rect_of "$quizglow_id")
  echo "hourglow at $a, quizglow at $b"
  ! overlap $a $b
}
check "hourglow and quizglow do not cover each other" apart
all_popups() {
  { popup_places "$hourglow_pid"; popup_places "$quizglow_pid"; } | tr ' ' '\n' | grep . | sort -t, -k2n | paste -sd' '
}
six_popups() {
  local at
  at=$(all_popups)
  echo "popups at '$at'"
  test "$at" = "1709,368 1709,480 1709,592 1709,704 1709,816 1709,928"
}
check "both programs' six popups cascade together, none over another" \
  wait_until 15 "six popups in one column" six_popups
screenshot both
stop_clock "$hourglow_pid"
stop_clock "$quizglow_pid"

echo "screenshots: $xvfb_work/{bottom_panel,top_panel,left_panel,monitor_removed,corner,table,both}.png"
[ "$failures" -eq 0 ]
