#!/usr/bin/env bash
# A display of two X screens (Xvfb -screen 0 1920x1080 -screen 1 1024x768),
# hourglow started on the second (DISPLAY=:N.1): the clock centred on screen
# 1, its popups at its corner, nothing of it on screen 0; a window mapped
# over the clock finds it back above. Then under openbox there, with a panel
# at its bottom: the open popups move above the panel; dragged partly off
# screen 1's right edge, the clock's menu and the table open on screen 1,
# the table centred there; and when screen 1's monitor shrinks under it, the
# clock comes back onto it (screen 0's larger monitor at the same
# coordinates is no place for it).
# Usage: screens_e2e.sh <run folder> <work dir>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
xvfb_require Xvfb xdotool xprop xwininfo xrandr xsetroot import convert python3 xlogo
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }

# xvfb_start with a second screen.
xvfb_work=$2
mkdir -p "$xvfb_work"
rm -rf "${xvfb_work:?}"/*
trap xvfb_cleanup EXIT
exec 3>"$xvfb_work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -screen 1 1024x768x24 -nolisten tcp -noreset \
  >"$xvfb_work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_until 10 "Xvfb to start" test -s "$xvfb_work/display" >/dev/null || { cat "$xvfb_work/xvfb.log"; exit 1; }
display=":$(head -n1 "$xvfb_work/display")"
export DISPLAY=$display.1 QT_QPA_PLATFORM=xcb
DISPLAY=$display.0 xsetroot -solid '#884422'
# xdotool moves the pointer on the screen it is on unless told.
point() {  # x y [xdotool commands...]
  xdotool mousemove --screen 1 "$@"
}
point 5 5

app_start "$run_dir" ./hourglow "2026-12-19 00:10:17" hourglow
pid=$app_pid
if ! id=$(xvfb_wait_window '^하운검협록-시간$' 300); then
  echo "FAIL: hourglow did not come up"; cat "$xvfb_work/hourglow.log"; exit 1
fi
screen1_root=$(xwininfo -root | awk '/Window id:/ {print $4}')
# Whether window $1 has screen 1's root window.
on_screen1() {  # window
  local root
  root=$(xwininfo -id "$1" -children | awk '/Root window id:/ {print $4}')
  echo "window $1 has root $root (screen 1: $screen1_root)"
  test "$root" = "$screen1_root"
}
# The mapped windows of the program with pid $1 on screen 0.
on_screen0() {  # pid
  local id
  for id in $(DISPLAY=$display.0 xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
    DISPLAY=$display.0 xwininfo -id "$id" -stats | grep -q "Map State: IsViewable" || continue
    DISPLAY=$display.0 xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $1\$" && echo "$id"
  done | paste -sd' '
}

check "the clock on screen 1" on_screen1 "$id"
check_eq "the clock centred on screen 1" "$(window_position "$id")" "418,353"
check "the popups at screen 1's bottom-right corner" \
  wait_until 10 "the popups at the bottom-right corner" popups_at "$pid" "813,432 813,544 813,656"
check_eq "nothing of hourglow on screen 0" "$(on_screen0 "$pid")" ""

# Another program's window mapped over the clock, no window manager there to
# keep it below: the clock goes back above it.
xlogo -geometry 400x300+300+250 >/dev/null 2>&1 &
xvfb_children+=($!)
if other=$(xvfb_wait_window '^xlogo$'); then
  above() {
    local mine theirs
    mine=$(stack_depth "$id") theirs=$(stack_depth "$other")
    echo "clock at depth $mine, the other window at $theirs"
    [ "$mine" -lt "$theirs" ]
  }
  check "a window mapped over the clock: the clock back above it" \
    wait_until 5 "the clock above the other window" above
else
  check "the other window came up" false
fi

# A window manager and a panel at the bottom: the open popups move above it.
desktop_start_wm '#3366aa'  # on screen 1
/usr/bin/python3 "$here/strut_panel.py" bottom-panel 0 728 1024 40 0 0 0 40 0 0 0 0 0 0 0 1023 \
  >"$xvfb_work/panel.log" 2>&1 &
xvfb_children+=($!)
wait_until 10 "the panel to reserve its space" sh -c \
  'xprop -root _NET_WORKAREA | grep -q "= 0, 0, 1024, 728"' || cat "$xvfb_work/panel.log"
check "a panel at screen 1's bottom: the popups move above it" \
  wait_until 10 "the popups above the panel" popups_at "$pid" "813,392 813,504 813,616"
screenshot popups

# The clock dragged to screen 1's right edge, partly off it: the table
# opens centred on screen 1, the monitor it stands on (it stands on screen
# 0's larger monitor more, at the same coordinates).
IFS=, read -r X Y <<<"$(window_position "$id")"
point $((X + 60)) $((Y + 33)) sleep 0.3 mousedown 1 sleep 0.2
for step in 1 2 3 4 5; do
  point $((X + 60 + (1023 - X - 60) * step / 5)) $((Y + 33)) sleep 0.1
done
xdotool mouseup 1
sleep 0.3  # the drag's last move
IFS=, read -r X Y <<<"$(window_position "$id")"
check "dragged to screen 1's right edge, partly off it (at $X,$Y)" test $((X + 187)) -gt 1024
point $((X + 20)) $((Y + 33)) click 3
if menu=$(wait_until 5 "the menu of pid $pid" program_menu "$pid" "$id"); then
  check "the menu on screen 1" on_screen1 "$menu"
  xdotool key Down Down Return
  if table=$(xvfb_wait_window '게임시간표'); then
    frame=$(toplevel_of "$table")
    eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print "TX=" $4} /Absolute upper-left Y/ {print "TY=" $4} /Width:/ {print "TW=" $2} /Height:/ {print "TH=" $2}')"
    check "the table on screen 1" on_screen1 "$table"
    across=$((TX + TW / 2 - 512))
    check "the table centred across screen 1 (frame ${TW}x$TH+$TX+$TY)" test "${across#-}" -le 1
    check "the table inside screen 1's work area" test "$TY" -ge 0 -a $((TY + TH)) -le 728
    screenshot table
    # Closed as the player closes it (openbox's Alt+F4): it only hides.
    xdotool key alt+F4
    wait_until 5 "the table to close" window_gone '게임시간표' >/dev/null
  else
    check "the table opened from the menu" false
  fi
else
  check "the menu opened on screen 1" false
fi
check_eq "still nothing of hourglow on screen 0" "$(on_screen0 "$pid")" ""

# Screen 1's monitor made 800 x 600: the clock comes back inside it, at its
# right edge.
point 5 5
xrandr --setmonitor '*small' 800/211x600/158+0+0 screen ||
  { echo "SKIP: xrandr cannot set monitors on screen 1"; exit 77; }
check "screen 1's monitor shrunk under it: the clock back on it" \
  wait_until 10 "the clock on the smaller monitor" window_at "$id" "613,$Y"
screenshot shrunk
[ -n "${other:-}" ] && check "the clock still above the other window" above
check_eq "nothing of hourglow on screen 0 at the end" "$(on_screen0 "$pid")" ""
DISPLAY=$display.0 import -window root "$xvfb_work/screen0.png"

echo "screenshots: $xvfb_work/{popups,table,shrunk,screen0}.png"
[ "$failures" -eq 0 ]
