#!/usr/bin/env bash
# The real quizglow on an X server at a fixed time: first beside the example
# files, with a quiz line in its lower row and see-through margins; then in a
# folder without the quiz file, 325 wide with a see-through lower row.
# Usage: quizglow_e2e.sh <run folder with quizglow> <work dir>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb import convert xdotool xsetroot faketime
xvfb_start "$2" 1024x768
xsetroot -solid '#3366aa'  # the desktop: 51,102,170
desktop="51 102 170"

# Starts quizglow in folder $1 with its clock held at 00:09:58 until its
# window is up, so that the first ticks read 00:09:59 and 00:10:00 however
# late it comes up, its output in $xvfb_work/$2.log, and waits for its
# window; sets X, Y, WIDTH, HEIGHT. Unless $3 is "now" it waits, besides,
# until the game time is drawn past the blink of 00:10:00 in screenshot $2.
start_quizglow() {  # folder, name, [now]
  app_start_held "$1" "$run_dir/quizglow" '2026-12-19 00:09:58' "$2"
  if ! id=$(xvfb_wait_window '문답족보'); then
    echo "FAIL: the window did not come up"; cat "$xvfb_work/$2.log"; exit 1
  fi
  app_clock_run_from '2026-12-19 00:09:58'
  eval "$(xdotool getwindowgeometry --shell "$id")"
  if [ "${3:-}" != now ]; then
    # The blink ends at the third tick after it starts.
    wait_app_clock "2026-12-19 00:10:04"
    wait_until 10 "quizglow's game time drawn without the blink" \
      text_steady "$2" 60 $((X + 48)) $((Y + 4)) 85 17 0 255 0 60
  fi
  # Read once the window has settled: a loaded machine may show it for a
  # moment before its final place.
  eval "$(xdotool getwindowgeometry --shell "$id")"
}

# Ends quizglow and waits until its window is gone, so that the next run's
# screenshots show only its own.
stop_quizglow() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  wait_until 5 "quizglow's window to close" window_gone '문답족보'
}

# The upper row the same in both runs: the game time lime on black, the
# double-hour line and the real time dark on the panels' face.
check_upper_row() {  # screenshot
  check "$1: game time drawn in lime" \
    test "$(count_color "$1" $((X + 48)) $((Y + 4)) 85 17 0 255 0 60)" -gt 60
  check "$1: double-hour line drawn right of the game time" \
    test "$(count_color "$1" $((X + 138)) $((Y + 4)) 119 20 0 0 0 80)" -gt 40
  check "$1: real time drawn" \
    test "$(count_color "$1" $((X + 262)) $((Y + 4)) 58 20 0 0 0 80)" -gt 30
}

# Beside the example files.
start_quizglow "$run_dir" quiz
check "window is 50 high" test "$HEIGHT" = 50
check "window fits its quiz line (at least 325 wide)" test "$WIDTH" -ge 325
# Centred for its first line; the line of the 00:10:00 tick may change the
# width, not the place (the exact centre is checked without a quiz file).
check "window is centred for some line at least 325 wide" test "$Y" = 359 -a "$X" -le 349
check_upper_row quiz
check "the strip shows a line (text pixels in the lower row)" \
  test "$(count_color quiz $((X + 27)) $((Y + 30)) $((WIDTH - 35)) 17 0 0 0 80)" -gt 150
check "the strip's face is drawn" \
  test "$(count_color quiz $((X + 27)) $((Y + 28)) $((WIDTH - 35)) 21 240 240 240)" -gt 2000
check "top-left margin shows the desktop" test "$(pixel quiz "$X" "$Y")" = "${desktop// /,}"
check "margin between the rows shows the desktop" \
  test "$(count_color quiz $((X + 2)) $((Y + 26)) 320 1 $desktop)" -ge 300
check "right margin shows the desktop" \
  test "$(count_color quiz $((X + WIDTH - 3)) "$Y" 3 50 $desktop)" -eq 150
check "no key colour shows anywhere" \
  test "$(count_color quiz "$X" "$Y" "$WIDTH" "$HEIGHT" 153 0 0 0)" -eq 0
stop_quizglow

# In a folder without the quiz file.
mkdir -p "$xvfb_work/noquiz"
start_quizglow "$xvfb_work/noquiz" noquiz
check "without the quiz file the window is 325 x 50" test "${WIDTH}x${HEIGHT}" = 325x50
check "without the quiz file the window is centred" test "$X,$Y" = "349,359"
check_upper_row noquiz
check "the lower row is see-through" \
  test "$(count_color noquiz "$X" $((Y + 27)) 325 23 $desktop)" -eq $((325 * 23))
check "no key colour shows anywhere" \
  test "$(count_color noquiz "$X" "$Y" 325 50 153 0 0 0)" -eq 0
stop_quizglow

# A first quiz line far wider than the screen: the window starts at the
# screen's left edge, so its clock row is on the screen.
mkdir -p "$xvfb_work/longline"
for _ in $(seq 150); do printf '천하표행 '; done >"$xvfb_work/longline/lunexa.quiz"
start_quizglow "$xvfb_work/longline" longline now
check "a window wider than the screen ($WIDTH) starts at its left edge" \
  test "$WIDTH" -gt 1024 -a "$X,$Y" = "0,359"
stop_quizglow

echo "screenshots: $xvfb_work/quiz.png $xvfb_work/noquiz.png"
[ "$failures" -eq 0 ]
