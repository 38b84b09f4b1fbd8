#!/usr/bin/env bash
# One monitor (a 1024 x 768 Xvfb screen) under a window manager, with a
# panel that reserves space (a dock with _NET_WM_STRUT_PARTIAL, which the
# window manager also turns into the desktop's _NET_WORKAREA): the popups
# stand above a panel at the bottom, follow it to the top-right corner when
# it moves to the top, and stand at the bottom-left beside a panel on the
# left.
# Usage: panels_e2e.sh <run folder> <work dir> <desktop: openbox, kwin_x11...>.
# Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
xvfb_require Xvfb xdotool xprop xwininfo import convert python3
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }
xvfb_start "$2" 1024x768
case $3 in
  openbox) desktop_start_wm '#3366aa' ;;
  *)
    desktop_start_named "$3"
    hsetroot -solid '#3366aa' >/dev/null
    ;;
esac
xdotool mousemove 5 5

# A panel named $1 with the strut values after it (strut_panel.py), once the
# desktop's work area leaves its space free ("x, y, w, h" $2). Sets panel_pid.
panel_start() {  # name, work area, x y width height, then the 12 strut values
  local name=$1 area=$2
  shift 2
  /usr/bin/python3 "$here/strut_panel.py" "$name" "$@" >"$xvfb_work/$name.log" 2>&1 &
  panel_pid=$!
  xvfb_children+=("$panel_pid")
  wait_until 10 "panel $name to reserve its space" sh -c \
    "xprop -root _NET_WORKAREA | grep -q '= $area'" || cat "$xvfb_work/$name.log"
}
stop() {  # pid
  stop_tree "$1"
  wait "$1" 2>/dev/null
}
# Starts hourglow at 00:10:17 (its first tick shows the three example popups)
# and waits for its window; sets pid and id.
start_clock() {
  app_start "$run_dir" ./hourglow "2026-12-19 00:10:17" "hourglow$1"
  pid=$app_pid
  if ! id=$(xvfb_wait_window '^하운검협록-시간$' 300); then
    echo "FAIL: hourglow did not come up"
    cat "$xvfb_work/hourglow$1.log"
    exit 1
  fi
}

# Whether every popup of program $1 has slid in whole (195 x 110); prints
# the sizes.
popups_whole() {  # pid
  local id sizes
  sizes=$(for id in $(unmanaged_windows "$1" NOTIFICATION); do
    xwininfo -id "$id" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
  done | paste -sd' ')
  echo "popup sizes: $sizes"
  [ -n "$sizes" ] && ! grep -qv '^195x110$' <<<"${sizes// /$'\n'}"
}

# The popups: 16 px inside the work area's side edge, 2 px from its panel
# edge, 112 px apart.
panel_start bottom-panel "0, 0, 1024, 728" 0 728 1024 40 0 0 0 40 0 0 0 0 0 0 0 1023
bottom_panel=$panel_pid
start_clock 1
check_eq "hourglow centred on the monitor" "$(window_position "$id")" "418,353"
check "bottom panel: the popups above it" \
  wait_until 10 "the popups at the bottom-right corner" popups_at "$pid" "813,392 813,504 813,616"
screenshot bottom_panel

stop "$bottom_panel"
panel_start top-panel "0, 40, 1024, 728" 0 0 1024 40 0 0 40 0 0 0 0 0 0 1023 0 0
top_panel=$panel_pid
check "the panel moved to the top: the open popups follow to the top-right" \
  wait_until 10 "the popups at the top-right corner" popups_at "$pid" "813,42 813,154 813,266"
screenshot top_panel
stop "$pid"
stop "$top_panel"

panel_start left-panel "48, 0, 976, 768" 0 0 48 768 48 0 0 0 0 767 0 0 0 0 0 0
start_clock 2
check "left panel: the popups at the bottom-left, beside it" \
  wait_until 10 "the popups at the bottom-left corner" popups_at "$pid" "64,432 64,544 64,656"
wait_until 5 "the popups to slide in" popups_whole "$pid" >/dev/null
screenshot left_panel
stop "$pid"

echo "screenshots: $xvfb_work/{bottom_panel,top_panel,left_panel}.png"
[ "$failures" -eq 0 ]
