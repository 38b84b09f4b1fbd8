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
# Weston draws a fullscreen X11 window above every other X11 window: there the
# run checks what Weston does, the clocks hidden under the fullscreen game
# while it keeps every key, and then both clocks and the popups of a clock
# started anew above the borderless game, which Weston places as a window of
# its own below its panel. Weston draws into an Xvfb window there, whose
# input is its seat: the player's pointer and keys go through Weston.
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
    weston_seated_start "$2" 1024x768
    ;;
  mutter_wayland)
    mutter_wayland_start "$2" 1024x768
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
player mousemove 5 5
# Screenshots from the X server, or from the Wayland compositor itself.
shoot() { "$screenshot_command" "$1"; }

# The game's colour, 0,96,48, fills the screen (under Weston's panel and off
# the edges where Weston places a borderless game).
game_shown() {  # screenshot
  test "$(count_color "$1" 60 80 40 40 0 96 48 4)" -eq 1600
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
    player key "$key"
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
# The player clicks into the game.
enter_game() {
  player mousemove 100 700 click 1 mousemove 5 5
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
enter_game
check "the game is fullscreen and active" \
  wait_until 5 "the game to be active" is_active "$game"
app_clock_run_from "2026-12-19 01:59:48"
sent=""
lost_active=0
lost_focus=0
type_until 54
shoot over
# Weston 10 (Debian 12) draws a fullscreen X11 window above every other one;
# Weston 14 (Debian 13) draws the unmanaged ones above it.
weston_major=$(weston --version 2>/dev/null | sed -n 's/^weston \([0-9]*\).*/\1/p')
if [ "$desktop" = weston ] && [ "${weston_major:-0}" -lt 14 ]; then
  check "fullscreen game: the clocks stand above it in the X stacking order" \
    test "$(stack_depth "$clock")" -lt "$(stack_depth "$game")" -a \
    "$(stack_depth "$study")" -lt "$(stack_depth "$game")"
  # What Weston does: the game where the clocks stand, and no clock.
  hidden_under_game() {  # screenshot window
    local X Y W H
    IFS=, read -r X Y <<<"$(window_position "$2")"
    eval "$(xdotool getwindowgeometry --shell "$2" | sed -n 's/^WIDTH=/W=/p; s/^HEIGHT=/H=/p')"
    test "$(count_color "$1" "$X" "$Y" "$W" "$H" 0 96 48 4)" -eq $((W * H))
  }
  check "fullscreen game: Weston draws it over the clock" hidden_under_game over "$clock"
  check "fullscreen game: Weston draws it over quizglow" hidden_under_game over "$study"
else
  check_above "fullscreen game" over
fi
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

if [ "$desktop" != weston ]; then
# quizglow, dragged down by the left end of its strip, which the clock does
# not cover, moves off the clock; then a drag by the clock's bar moves the
# clock, still clear of quizglow.
# The game keeps the keyboard throughout.
# In mutter 48's nested session (Debian 13) a drag by the seat's pointer
# does not move the clocks, and the clock shows its look for a pointer over
# it with the pointer elsewhere; not yet understood.
mutter_major=$(mutter --version 2>/dev/null | sed -n 's/^mutter \([0-9]*\).*/\1/p')
if [ "$desktop" = mutter_wayland ] && [ "${mutter_major:-0}" -ge 48 ]; then
  echo "skipped: the drags, in mutter $mutter_major's nested session"
else
  check "a drag moves quizglow" drag_window "$study" 40 40 0 150
  check "a drag moves the clock" drag_window "$clock" 60 33 100 60
fi

player mousemove 5 5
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
case $desktop in mutter_*) see_through_tolerance=48 ;; esac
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
fi

# The clock started anew while the fullscreen game is in front.
restart_clock() {  # log
stop_tree "$hourglow_pid"
wait_until 5 "the clock to close" window_gone '^하운검협록-시간$'
app_start "$run_dir" ./hourglow "2026-12-19 02:05:44" "$1"
hourglow_pid=$app_pid
if ! clock=$(xvfb_wait_window '^하운검협록-시간$' 300); then
  echo "FAIL: the clock did not come up again"; cat "$xvfb_work/$1.log"; exit 1
fi
}
if [ "$desktop" != weston ]; then
restart_clock hourglow-again
type_until 3 for
check_keys "a clock started over the game"
shoot restarted
check "the clock started over the game stands above it" \
  test "$(stack_depth "$clock")" -lt "$(stack_depth "$game")"
check "the clock started over the game is drawn over it" clock_drawn restarted "$clock"
fi

# A borderless game the size of the screen, clicked into.
stop_tree "$game_pid"
wait_until 5 "the game to close" window_gone '^game$'
: >"$xvfb_work/game.keys"
start_game --borderless
enter_game
check "the borderless game is active" wait_until 5 "the game to be active" is_active "$game"
sent=""
lost_active=0
lost_focus=0
type_until 3 for
check_keys "borderless game"
shoot borderless
check_above "borderless game" borderless
if [ "$desktop" = weston ]; then
  # The clock started anew over the borderless game, with the three popups
  # of its first tick.
  restart_clock hourglow-again
  type_until 3 for
  check_keys "a clock started over the borderless game"
  # Both programs' popups open now (quizglow's game-time alarms fire in
  # this game hour too), each drawn where it stands, none the game.
  popups_drawn() {  # screenshot
    local id X Y n=0 hidden=""
    "$screenshot_command" "$1" || return 1
    for id in $(unmanaged_windows "$hourglow_pid" NOTIFICATION) \
      $(unmanaged_windows "$quizglow_pid" NOTIFICATION); do
      IFS=, read -r X Y <<<"$(window_position "$id")"
      n=$((n + 1))
      [ "$(count_color "$1" $((X + 2)) $((Y + 2)) 191 106 0 96 48 4)" -eq 0 ] || hidden+=" $X,$Y"
    done
    echo "$n popups, the game shown in those at:${hidden:- none}"
    test "$n" -ge 3 && test -z "$hidden"
  }
  check "the popups drawn over the borderless game" \
    wait_until 10 "the popups drawn" popups_drawn restarted
  check "the clock started over the borderless game is drawn over it" \
    clock_drawn restarted "$clock"
fi

echo "screenshots: $xvfb_work/{over,dragged,restarted,borderless}.png"
[ "$failures" -eq 0 ]
