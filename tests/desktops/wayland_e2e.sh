#!/usr/bin/env bash
# Both programs started as in a Wayland session, under a headless Weston with
# Xwayland: they come up through Xwayland, the clock centred and the popups
# exactly at the corner, as the compositor's own screenshot shows. Asked for
# Wayland itself (QT_QPA_PLATFORM=wayland), or with no X display, they run as
# native Wayland clients and say once on stderr what cannot work there.
# Usage: wayland_e2e.sh <run folder> <work dir>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require xdotool xwininfo xprop convert
wayland_start "$2" 1024x768
notice="native Wayland client"

# Through Xwayland, at 00:10:17: the first tick shows the three example popups.
start_on_x() {  # program window-name
  app_start "$run_dir" "./$1" "2026-12-19 00:10:17" "$1"
  if ! id=$(xvfb_wait_window "$2" 300); then
    echo "FAIL: $1 did not come up on Xwayland"; cat "$xvfb_work/$1.log"; exit 1
  fi
  # The size from xdotool; the place from xwininfo, which counts the frame
  # that the compositor's X window manager puts around the window.
  eval "$(xdotool getwindowgeometry --shell "$id")"
  IFS=, read -r X Y <<<"$(window_position "$id")"
}

start_on_x hourglow '^하운검협록-시간$'
check_eq "hourglow on Xwayland, centred" "$(window_position "$id")" "418,353"
check "hourglow's popups at the corner, 112 px apart" wait_until 10 "the popups' slide to the corner" \
  popups_at "$app_pid" "813,432 813,544 813,656"
# The compositor may show the popups' first pictures a few seconds late.
check_example_popups hourglow
# The game time in its colour or, in the blink of the first ticks, the blink colour.
game_time_pixels() {  # screenshot x y w h r g b
  echo $(($(count_color "$@") + $(count_color "$1" "$2" "$3" "$4" "$5" 51 153 255 60)))
}
check "the compositor shows the clock in the middle" \
  test "$(game_time_pixels hourglow $((X + 2)) $((Y + 3)) 185 28 255 255 255)" -gt 150
check_eq "hourglow says nothing on Xwayland" "$(grep -c "$notice" "$xvfb_work/hourglow.log")" 0
stop_tree "$app_pid"

start_on_x quizglow '문답족보'
check_eq "quizglow on Xwayland, centred" "$(window_position "$id")" "$((511 - (WIDTH - 1) / 2)),359"
check "quizglow's popups at the corner, 112 px apart" wait_until 10 "the popups' slide to the corner" \
  popups_at "$app_pid" "813,432 813,544 813,656"
wayland_screenshot quizglow
check "the compositor shows quizglow's game time" \
  test "$(game_time_pixels quizglow $((X + 48)) $((Y + 4)) 85 17 0 255 0 60)" -gt 60
check_eq "quizglow says nothing on Xwayland" "$(grep -c "$notice" "$xvfb_work/quizglow.log")" 0
stop_tree "$app_pid"

# Whether the compositor shows black pixels enough for the clock's panel.
native_clock_drawn() {
  local n
  wayland_screenshot native || return 1
  n=$(convert "$xvfb_work/native.png" -fill white +opaque black \
    -format '%[fx:round((1 - mean) * w * h)]' info:)
  echo "$n black pixels"
  test "$n" -gt 6000
}

# Native: the one line on stderr, and no window on the X display.
start_native() {  # program log
  app_start "$run_dir" "./$1" "2026-12-19 00:10:17" "$2"
  wait_until 30 "$1's notice" grep "$notice" "$xvfb_work/$2.log"
  # A real interval: a second notice, or a window on the X display, would
  # come meanwhile.
  sleep 3
}

for program in hourglow quizglow; do
  export QT_QPA_PLATFORM=wayland
  start_native "$program" "$program-native"
  unset QT_QPA_PLATFORM
  check_eq "$program asked for Wayland says so once" \
    "$(grep -c "$notice" "$xvfb_work/$program-native.log")" 1
  check_eq "$program asked for Wayland opens no X window" \
    "$(xdotool search --pid "$app_pid" --name . 2>/dev/null | wc -l)" 0
  if [ "$program" = hourglow ]; then
    # Its windows where the compositor put them: the clock's black panel
    # (187 x 62) somewhere, the popups too while they last.
    check "the compositor shows the native clock" wait_until 20 "the native clock's panel" native_clock_drawn
  fi
  stop_tree "$app_pid"
done

x_display=$DISPLAY
unset DISPLAY
start_native hourglow hourglow-no-x
check_eq "without an X display hourglow runs natively and says so once" \
  "$(grep -c "$notice" "$xvfb_work/hourglow-no-x.log")" 1
stop_tree "$app_pid"
export DISPLAY=$x_display

echo "notice: $(grep -h "$notice" "$xvfb_work/hourglow-native.log")"
echo "screenshots: $xvfb_work/{hourglow,quizglow,native}.png"
[ "$failures" -eq 0 ]
