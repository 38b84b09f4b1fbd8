#!/usr/bin/env bash
# Both programs started as in a Wayland session, under a headless Weston with
# Xwayland: they come up through Xwayland, the clock centred and the popups
# exactly at the corner, as the compositor's own screenshot shows; their
# see-through parts show the desktop, after a visit of the pointer and a
# tick too, since Weston cuts no window to its X shape. Asked for
# Wayland itself (QT_QPA_PLATFORM=wayland), or with no X display, they run as
# native Wayland clients and say once on stderr what cannot work there.
# Usage: wayland_e2e.sh <run folder> <work dir>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
xvfb_require xdotool xwininfo xprop convert compare
if ! /usr/bin/python3 -c 'import Xlib' 2>/dev/null; then
  echo "SKIP: python3-xlib is not installed"
  exit 77
fi
wayland_start "$2" 1024x768
notice="native Wayland client"
xtool() { /usr/bin/python3 "$here/xtool.py" "$@"; }
xtool move 5 5
# The desktop alone, for what the see-through parts must show, once the
# shell has drawn its background (not black) and it has faded in: two
# screenshots in a row the same below the shell's panel, whose clock runs.
desktop_drawn() {
  local n black
  wayland_screenshot desktop-again || return 1
  n=$(differing_pixels desktop desktop-again 1024x700+0+68)
  mv "$xvfb_work/desktop-again.png" "$xvfb_work/desktop.png"
  black=$(count_color desktop 0 68 1024 700 0 0 0 0)
  echo "$n pixels changed, $black black"
  test "$n" = 0 && test "$black" = 0
}
wayland_screenshot desktop
if ! wait_until 30 "the desktop's background" desktop_drawn; then
  echo "FAIL: Weston drew no background"; exit 1
fi

# How many pixels of window $2 that its shapes leave out differ in
# screenshot $1 from the desktop's. The shapes are the drawn pixels, taken
# from the same picture as the one shown: a screenshot between two equal
# readings of them shows that picture, unless the picture changed and
# changed back meanwhile.
see_through_differing() {  # screenshot window
  local X Y WINDOW WIDTH HEIGHT SCREEN before after name
  IFS=, read -r X Y <<<"$(window_position "$2")"
  eval "$(xdotool getwindowgeometry --shell "$2")"
  before=$(xtool shape "$2")
  wayland_screenshot "$1" || return 1
  after=$(xtool shape "$2")
  [ "$before" = "$after" ] || { echo "the shape changed during the screenshot"; return 1; }
  # The drawn pixels painted out in both pictures: the rest must match.
  for name in "$1" desktop; do
    convert "$xvfb_work/$name.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -fill black \
      -draw "${before:-point -1,-1}" "$xvfb_work/$name-seen.png"
  done
  # compare exits 1 when the pictures differ, 2 on an error.
  compare -metric AE "$xvfb_work/$1-seen.png" "$xvfb_work/desktop-seen.png" null: 2>&1 || [ $? = 1 ]
}
# Whether the see-through parts of window $2 show the desktop in screenshot $1;
# prints how many pixels do not.
shows_desktop() {  # screenshot window
  local n
  n=$(see_through_differing "$1" "$2") || { echo "$n"; return 1; }
  echo "$n see-through pixels differ from the desktop"
  test "$n" = 0
}

# Through Xwayland, its clock held at 00:10:17: the first tick shows the
# three example popups.
start_on_x() {  # program window-name
  app_start_held "$run_dir" "./$1" "2026-12-19 00:10:17" "$1"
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

# The pointer over the clock and away: its panel, drawn while the pointer is
# over it, goes see-through; then a second's tick changes the digits. Old
# pixels would stay where the panel, the close button and the old digits
# were.
xtool move $((X + 60)) $((Y + 33))
sleep 0.5  # a hand's pause over the clock
xtool move 5 5
# While the panel is drawn all of the window is, and so in the shape.
visited() {
  local n
  shows_desktop visited "$id" || return 1
  n=$(count_color visited $((X + 180)) $((Y + 52)) 4 4 0 0 0 0)
  echo "$n black pixels where the panel was"
  test "$n" -eq 0
}
check "the clock's see-through parts show the desktop after a visit of the pointer" \
  wait_until 10 "the panel to go see-through" visited
# The clock runs on: the shapes read twice around each screenshot keep the
# picture they are compared with.
app_clock_run_from "2026-12-19 00:10:18"
ticked() {
  local n
  shows_desktop ticked "$id" || return 1
  # The real time's seconds, which do not blink.
  n=$(differing_pixels visited ticked 64x16+$((X + 4))+$((Y + 41)))
  echo "$n pixels of the real time changed"
  test "$n" -gt 0
}
check "after a tick the see-through parts still show the desktop" \
  wait_until 10 "the tick's digits" ticked
check "the new digits are drawn" \
  test "$(game_time_pixels ticked $((X + 2)) $((Y + 3)) 185 28 255 255 255)" -gt 150
stop_tree "$app_pid"
wait_until 5 "the clock to close" window_gone '^하운검협록-시간$'

start_on_x quizglow '문답족보'
check_eq "quizglow on Xwayland, centred" "$(window_position "$id")" "$((511 - (WIDTH - 1) / 2)),359"
check "quizglow's popups at the corner, 112 px apart" wait_until 10 "the popups' slide to the corner" \
  popups_at "$app_pid" "813,432 813,544 813,656"
wayland_screenshot quizglow
check "the compositor shows quizglow's game time" \
  test "$(game_time_pixels quizglow $((X + 48)) $((Y + 4)) 85 17 0 255 0 60)" -gt 60
# Once the compositor has let go of the clock's last picture.
check "quizglow's see-through gaps show the desktop" \
  wait_until 10 "quizglow's gaps" shows_desktop quizglow-gaps "$id"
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
echo "screenshots: $xvfb_work/{desktop,hourglow,visited,ticked,quizglow,quizglow-gaps,native}.png"
[ "$failures" -eq 0 ]
