#!/usr/bin/env bash
# Both programs over a game on one desktop: openbox with picom, KWin
# (kwin_x11), xfwm4 or mutter on Xvfb, or KWin's Wayland session or Weston
# through Xwayland.
# The programs start first; the game comes up fullscreen and the player clicks
# into it. Both clocks must stand above it, in the X stacking order and in the
# pixels on the screen, while the game keeps the active window, the input
# focus and every key typed through raises, the hour's blink and two rounds
# of popups; a drag still moves the clock. Then the clock starts anew over the
# fullscreen game, and the game goes borderless at the size of the screen.
# Usage: overgame_e2e.sh <run folder> <work dir> <desktop>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
desktop=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
xvfb_require xdotool xprop xwininfo convert
if ! /usr/bin/python3 -c 'import Xlib' 2>/dev/null; then
  echo "SKIP: python3-xlib is not installed"
  exit 77
fi
case $desktop in
  kwin_wayland)
    kwin_wayland_start "$2" 1024x768
    ;;
  weston)
    wayland_start "$2" 1024x768
    ;;
  openbox)
    xvfb_start "$2" 1024x768
    desktop_start_wm '#3366aa'
    ;;
  *)
    xvfb_start "$2" 1024x768
    desktop_start_named "$desktop"
    ;;
esac
xdotool mousemove 5 5
# Screenshots from the X server, or from the Wayland compositor itself.
shoot() { "$screenshot_command" "$1"; }

# The game's colour, 0,96,48, fills the screen.
game_shown() {  # screenshot
  test "$(count_color "$1" 20 20 40 40 0 96 48 4)" -eq 1600
}
# The clock's game time in its colour or, in the blink, the blink colour.
clock_drawn() {  # screenshot window
  local X Y
  IFS=, read -r X Y <<<"$(window_position "$2")"
  test $(($(count_color "$1" $((X + 2)) $((Y + 3)) 185 28 255 255 255 60) +
    $(count_color "$1" $((X + 2)) $((Y + 3)) 185 28 51 153 255 60))) -gt 150
}
# The left end of quizglow's upper row, which the clock never covers here
# (quizglow is centred and at least 325 px wide): drawn, not the game.
study_drawn() {  # screenshot window
  local X Y
  IFS=, read -r X Y <<<"$(window_position "$2")"
  test "$(count_color "$1" $((X + 2)) $((Y + 2)) 58 23 0 96 48 4)" -lt 100
}
unmanaged() {  # window
  xwininfo -id "$1" -stats | grep -q "Override Redirect State: yes"
}
# Starts the stand-in game ($1: "" or --borderless); sets game to its window.
start_game() {  # [--borderless]
  /usr/bin/python3 "$here/standin_game.py" "$xvfb_work/game.keys" ${1:-} >"$xvfb_work/game.log" 2>&1 &
  game_pid=$!
  xvfb_children+=("$game_pid")
  if ! game=$(xvfb_wait_window '^game$' 100); then
    echo "FAIL: the game did not come up"; cat "$xvfb_work/game.log"; exit 1
  fi
  # The window manager makes it fill the screen, as a game asks.
  wait_until 10 "the game to fill the screen" sh -c \
    "xwininfo -id $game | grep -E 'Width|Height' | tr -s ' \n' ' '; xwininfo -id $game | grep -q 'Width: 1024' && xwininfo -id $game | grep -q 'Height: 768'"
}
# Types letters, one about every 0.3 s, until the programs' clock reaches
# second $1 of the minute after 01:59 (or for $1 s when `for` is given), and
# reads the active window and the focus after each. Adds to sent, lost_active
# and lost_focus.
type_until() {  # seconds [for]
  local letters=abcdefghijklmnopqrstuvwxyz key start=$SECONDS n
  while true; do
    if [ "${2:-}" = for ]; then
      [ $((SECONDS - start)) -ge "$1" ] && break
    else
      [ "$(app_minute_seconds)" -ge "$1" ] && break
    fi
    key=${letters:$((${#sent} % 26)):1}
    xdotool key "$key"
    sent+=$key
    is_active "$game" >/dev/null || lost_active=$((lost_active + 1))
    [ "$(xdotool getwindowfocus)" = "$game" ] || lost_focus=$((lost_focus + 1))
    sleep 0.2  # the pace of the typing, not a wait
  done
}
# The seconds since 01:59:00 on the programs' clock.
app_minute_seconds() {
  awk -v start="${app_clock[0]}" -v real="${app_clock[1]}" -v base="$minute_base" \
    -v now="$(date +%s.%N)" 'BEGIN { printf "%d", start + (now - real) - base }'
}
keys_got() {
  sed -n 's/^key //p' "$xvfb_work/game.keys" | tr -d '\n'
}
keys_arrived() {
  local got
  got=$(keys_got)
  echo "got '$got' of '$sent'"
  test "$got" = "$sent"
}
check_keys() {  # what
  wait_until 3 "the keys on their way to arrive" keys_arrived
  check_eq "$1: the game got every key typed" "$(keys_got)" "$sent"
  check_eq "$1: the game stayed the active window" "$lost_active" 0
  check_eq "$1: the game kept the input focus" "$lost_focus" 0
}
# Both programs above the game, in the stacking order and on the screen.
check_above() {  # what screenshot
  check "$1: the clock stands above the game" \
    test "$(stack_depth "$clock")" -lt "$(stack_depth "$game")"
  check "$1: quizglow stands above the game" \
    test "$(stack_depth "$study")" -lt "$(stack_depth "$game")"
  check "$1: the game fills the screen" game_shown "$2"
  check "$1: the clock's game time is drawn over the game" clock_drawn "$2" "$clock"
  check "$1: quizglow's upper row is drawn over the game" study_drawn "$2" "$study"
}

# The programs' clock is held at 01:59:34 while the windows and the game come
# up, which on a loaded machine takes from seconds to a minute, and runs from
# 01:59:48 once the player is in the game: the raises at 01:59:50 and
# 02:00:00, where the hour's blink starts, and the alarms firing again at
# 02:00:10 come while the test types, whatever the load. The first tick shows
# the three example popups of each.
minute_base=$(date -d "2026-12-19 01:59:00" +%s)
app_start_held "$run_dir" ./hourglow "2026-12-19 01:59:34" hourglow
hourglow_pid=$app_pid
app_start_held "$run_dir" ./quizglow "2026-12-19 01:59:34" quizglow
quizglow_pid=$app_pid
if ! clock=$(xvfb_wait_window '^하운검협록-시간$' 300) ||
  ! study=$(xvfb_wait_window '문답족보' 300); then
  echo "FAIL: the windows did not come up"; cat "$xvfb_work"/*glow.log; exit 1
fi
check "the clock is no managed window (no taskbar entry, above all)" unmanaged "$clock"
check "quizglow is no managed window" unmanaged "$study"
check "the clock is in no client list" \
  sh -c "! xprop -root _NET_CLIENT_LIST | grep -qw $(hex "$clock")"

start_game
xdotool mousemove 100 700 click 1 mousemove 5 5
check "the game is fullscreen and active" \
  wait_until 5 "the game to be active" is_active "$game"
app_clock_run_from "2026-12-19 01:59:48"
sent=""
lost_active=0
lost_focus=0
type_until 54
shoot over
check_above "fullscreen game" over
type_until 73  # past 02:00:00 and the popups of 02:00:10
check_keys "across raises, the blink and popups"
# The popups of 02:00:10 stay 15 s: they are looked for until then.
popups_up() {
  local n
  n=$(($(unmanaged_windows "$hourglow_pid" NOTIFICATION | wc -l) +
    $(unmanaged_windows "$quizglow_pid" NOTIFICATION | wc -l)))
  echo "$n popups up at second $(app_minute_seconds) after 01:59"
  test "$n" -ge 2
}
check "popups came up meanwhile" \
  wait_until $((85 - $(app_minute_seconds) > 1 ? 85 - $(app_minute_seconds) : 1)) "popups" popups_up
for id in "$clock" "$study"; do
  check "$(hex "$id") asks for no attention" \
    sh -c "! xprop -id $id _NET_WM_STATE | grep -q DEMANDS_ATTENTION"
done

# quizglow, dragged down by the left end of its strip, which the clock does
# not cover, moves off the clock; then a drag by the clock's bar moves the
# clock, still clear of quizglow.
# The game keeps the keyboard throughout.
check "a drag moves quizglow" drag_window "$study" 40 40 0 150
check "a drag moves the clock" drag_window "$clock" 60 33 100 60

xdotool mousemove 5 5
type_until 2 for
check_keys "after a drag of the clock"
shoot dragged
check "the dragged clock is drawn over the game" clock_drawn dragged "$clock"
# The see-through parts show the game, not black or an old picture: the
# clock's panel behind its texts once the pointer has left it (XTEST moves no
# pointer of a Wayland compositor, so under one the pointer never leaves),
# and the margins above the left end of quizglow's panels.
# mutter draws a drop shadow along a shaped window's edges, the texts'
# included: there the game shows darkened, still no black, no old picture.
see_through_tolerance=4
[ "$desktop" = mutter_x11 ] && see_through_tolerance=48
clock_see_through() {  # screenshot window
  local X Y
  IFS=, read -r X Y <<<"$(window_position "$2")"
  test "$(count_color "$1" $((X + 180)) $((Y + 52)) 4 4 0 96 48 "$see_through_tolerance")" -eq 16
}
study_see_through() {  # screenshot window
  local X Y
  IFS=, read -r X Y <<<"$(window_position "$2")"
  test "$(count_color "$1" $((X + 2)) "$Y" 60 2 0 96 48 "$see_through_tolerance")" -eq 120
}
if [ "$desktop" != kwin_wayland ] && [ "$desktop" != weston ]; then
  check "the clock's see-through parts show the game" clock_see_through dragged "$clock"
fi
check "quizglow's see-through margins show the game" study_see_through dragged "$study"

# The clock started anew while the fullscreen game is in front.
stop_tree "$hourglow_pid"
wait_until 5 "the clock to close" window_gone '^하운검협록-시간$'
app_start "$run_dir" ./hourglow "2026-12-19 02:05:44" hourglow-again
hourglow_pid=$app_pid
if ! clock=$(xvfb_wait_window '^하운검협록-시간$' 300); then
  echo "FAIL: the clock did not come up again"; cat "$xvfb_work/hourglow-again.log"; exit 1
fi
type_until 3 for
check_keys "a clock started over the game"
shoot restarted
check "the clock started over the game stands above it" \
  test "$(stack_depth "$clock")" -lt "$(stack_depth "$game")"
check "the clock started over the game is drawn over it" clock_drawn restarted "$clock"

# A borderless game the size of the screen, clicked into.
stop_tree "$game_pid"
wait_until 5 "the game to close" window_gone '^game$'
: >"$xvfb_work/game.keys"
start_game --borderless
xdotool mousemove 100 700 click 1 mousemove 5 5
check "the borderless game is active" wait_until 5 "the game to be active" is_active "$game"
sent=""
lost_active=0
lost_focus=0
type_until 3 for
check_keys "borderless game"
shoot borderless
check_above "borderless game" borderless

echo "screenshots: $xvfb_work/{over,dragged,restarted,borderless}.png"
[ "$failures" -eq 0 ]
