#!/usr/bin/env bash
# Both programs beside a stand-in game under a window manager (openbox and
# picom): the user clicks the game, drags quizglow and clicks the clock, and
# types on. Through that and 30 s of raises and popups sliding in and out,
# the game stays the active window and gets every key typed.
# Usage: keyboard_e2e.sh <run folder> <work dir>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb xdotool xprop xwininfo xev stdbuf
xvfb_start "$2" 1024x768
desktop_start_wm '#3366aa'
xdotool mousemove 5 5

# The game: xev logs each key it gets. It lies under the middle of the
# screen, where the two programs stand.
stdbuf -oL xev -name game -geometry 700x500+150+150 -event keyboard >"$xvfb_work/game.log" 2>&1 &
xvfb_children+=($!)
if ! game=$(xvfb_wait_window '^game$' 100); then
  echo "FAIL: the game did not come up"; exit 1
fi

# Both programs, their clock held at 01:59:52 until the typing starts. Each
# shows the three example popups at its first tick, which slide out about
# 15 s later; once the clock runs, at 02:00:10 the three alarms fire again
# (both the real and the game hour have changed); raises come at 02:00:00,
# 02:00:10 and 02:00:20: all while the test types, whatever the load.
app_start_held "$run_dir" ./hourglow "2026-12-19 01:59:52" hourglow
hourglow_pid=$app_pid
app_start_held "$run_dir" ./quizglow "2026-12-19 01:59:52" quizglow
quizglow_pid=$app_pid
if ! clock=$(xvfb_wait_window '^하운검협록-시간$' 300) ||
  ! study=$(xvfb_wait_window '문답족보' 300); then
  echo "FAIL: the windows did not come up"; cat "$xvfb_work"/*glow.log; exit 1
fi
# Each shows the three example popups at its first tick.
example_popups_up() {
  local n
  n=$(($(unmanaged_windows "$hourglow_pid" NOTIFICATION | wc -l) +
    $(unmanaged_windows "$quizglow_pid" NOTIFICATION | wc -l)))
  echo "$n popups up"
  test "$n" -eq 6
}
wait_until 10 "the first tick's popups" example_popups_up

# The user clicks into the game, drags quizglow off the clock, clicks the
# clock's bar and types on: a click or a drag on a clock never takes the
# game's place as the active window. The click is as short as a program can
# make it, over before its press is handled: no move may start. quizglow is
# dragged by the left end of its strip, which the clock does not cover.
xdotool mousemove 200 200 click 1
check "a click on the game makes it active" wait_until 3 "the game to be active" is_active "$game"
check "a drag moves quizglow" drag_window "$study" 40 40 0 150
check "the game stays active across a drag of quizglow" is_active "$game"
eval "$(xdotool getwindowgeometry --shell "$clock")"
xdotool mousemove $((X + 60)) $((Y + 33)) click 1
sleep 0.5  # a real interval: what a click could set off, which must not come
check "the game stays active across a click on the clock" is_active "$game"
xdotool mousemove 200 200

# 30 s of typing: a key about every second, the active window and the focus
# read four times a second.
letters=abcdefghijklmnopqrstuvwxyz
sent=""
lost_active=0
lost_focus=0
popups_seen=0
app_clock_run_from "2026-12-19 01:59:52"
start=$SECONDS
while [ $((SECONDS - start)) -lt 30 ]; do
  key=${letters:$((${#sent} % 26)):1}
  xdotool key "$key"
  sent+=$key
  for _ in 1 2 3 4; do
    [ "$(active)" = "$(hex "$game")" ] || lost_active=$((lost_active + 1))
    [ "$(xdotool getwindowfocus)" = "$game" ] || lost_focus=$((lost_focus + 1))
    sleep 0.25  # the pace of the readings, not a wait
  done
  # Once, while the popups of 02:00:10 are up: both programs show theirs.
  second=$(app_seconds)
  if [ "$popups_seen" -eq 0 ] && [ "$second" -ge 12 ] && [ "$second" -lt 22 ]; then
    popups_seen=$(($(unmanaged_windows "$hourglow_pid" NOTIFICATION | wc -l) +
      $(unmanaged_windows "$quizglow_pid" NOTIFICATION | wc -l)))
    screenshot typing
  fi
done
# The letters of the key presses xev logged.
keys_arrived() {
  local got
  got=$(awk '/^KeyPress/ {press = 1} press && /keysym/ {sub(/.*keysym 0x[0-9a-f]*, /, ""); sub(/\).*/, ""); printf "%s", $0; press = 0}' "$xvfb_work/game.log")
  echo "$got"
  test "$got" = "$sent"
}
wait_until 3 "the keys on their way to arrive" keys_arrived >/dev/null
got=$(keys_arrived)

check_eq "the game stayed the active window" "$lost_active" 0
check_eq "the game kept the keyboard focus" "$lost_focus" 0
check_eq "the game got every key typed" "$got" "$sent"
check "popups came up meanwhile" test "$popups_seen" -ge 2
check "the clock stands above the game" test "$(stack_depth "$clock")" -lt "$(stack_depth "$game")"
check "quizglow stands above the game" test "$(stack_depth "$study")" -lt "$(stack_depth "$game")"
check_eq "the clock stayed where it was" "$(window_position "$clock")" "$X,$Y"
echo "typed ${#sent} keys in $((SECONDS - start)) s; screenshot: $xvfb_work/typing.png"
[ "$failures" -eq 0 ]
