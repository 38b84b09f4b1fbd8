#!/usr/bin/env bash
# Both programs on a scaled or 16-bit X display, checked by pixels: the window
# keeps its designed size in logical pixels, the texts are drawn, the
# see-through parts show the desktop and no pixel of the key colour shows.
# Usage: scaled_e2e.sh <run folder> <work dir> <scale1|scale1.5|scale2|dpi144|depth16>.
# Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
config=$3
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb import convert xdotool xsetroot xrdb faketime

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
depth=24
scale_env=()
case "$config" in
  scale*) ratio=${config#scale}; scale_env=(QT_SCALE_FACTOR="$ratio") ;;
  dpi144) ratio=1.5 ;;  # what a desktop at 150 % sets; Qt takes its ratio from it
  depth16) ratio=1; depth=16 ;;
  *) echo "unknown configuration $config"; exit 2 ;;
esac

# px to device pixels: rounded like Qt sizes and places windows (round) or
# the start of a logical pixel (floor).
round() { awk -v v="$1" -v r="$ratio" 'BEGIN { printf "%d", v * r + 0.5 }'; }
at() { awk -v v="$1" -v r="$ratio" 'BEGIN { printf "%d", v * r }'; }
area() { awk -v v="$1" -v r="$ratio" 'BEGIN { printf "%d", v * r * r }'; }

# A screen of 1024 x 768 logical pixels, so that the popups at its corner stay
# clear of the centred windows.
xvfb_start "$2" "$(round 1024)x$(round 768)" "$depth"
if [ "$config" = dpi144 ]; then
  echo "Xft.dpi: 144" | xrdb -nocpp -merge
fi
xsetroot -solid '#3366aa'

# The colour a display of this depth shows for r g b, as the screenshot reads
# it (the 16-bit display keeps 5, 6 and 5 bits).
held() {  # r g b
  if [ "$depth" = 16 ]; then
    awk -v r="$1" -v g="$2" -v b="$3" 'BEGIN {
      printf "%d %d %d", int(int(r / 8) * 255 / 31), int(int(g / 4) * 255 / 63),
        int(int(b / 8) * 255 / 31) }'
  else
    echo "$1 $2 $3"
  fi
}

# Counts the aligned 2 x 2 blocks of a rectangle that are not all of one
# colour: a picture drawn at half the resolution and enlarged has none.
mixed_blocks() {  # image x y w h
  convert "$xvfb_work/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
    awk 'NR > 1 { split($1, p, /[,:]/); c[p[1] "," p[2]] = $3 }
      END {
        n = 0
        for (k in c) {
          split(k, q, ","); x = q[1]; y = q[2]
          if (x % 2 || y % 2 || !((x + 1) "," (y + 1) in c)) continue
          a = c[k]
          if (c[(x + 1) "," y] != a || c[x "," (y + 1)] != a || c[(x + 1) "," (y + 1)] != a) n++
        }
        print n
      }'
}

# Held at 00:09:58 while the windows come up, so that the first ticks read
# 00:09:58, 00:09:59 and 00:10:00 once it runs.
start_program() {  # program
  app_start_held "$run_dir" env '2026-12-19 00:09:58' "$1" "${scale_env[@]}" "./$1"
}

# Waits for the window titled $2; sets <prefix>ID, <prefix>X, <prefix>Y,
# <prefix>W and <prefix>H.
find_window() {  # prefix, title, program
  local id
  if ! id=$(xvfb_wait_window "$2"); then
    echo "FAIL: $3 did not come up"; cat "$xvfb_work/$3.log"; exit 1
  fi
  eval "$(xdotool getwindowgeometry --shell "$id")"
  eval "${1}ID=$id ${1}X=$X ${1}Y=$Y ${1}W=$WIDTH ${1}H=$HEIGHT"
}

echo "configuration $config: device pixel ratio $ratio, depth $depth"

# Both at once; quizglow moved to the top left, clear of hourglow in the middle.
start_program hourglow
start_program quizglow
find_window H '하운검협록-시간' hourglow
find_window Q '문답족보' quizglow
xdotool windowmove "$QID" "$(at 20)" "$(at 20)"
wait_until 5 "quizglow to move" window_at "$QID" "$(at 20),$(at 20)"
eval "$(xdotool getwindowgeometry --shell "$QID")"
QX=$X QY=$Y
# The first alarm popup (light green) at the corner of the work area, in px
# 813, 656 and 195 x 110. The popups of the first tick stay 15 s from then,
# whatever the clock: they are looked for first.
read -ra popup_top <<<"$(($(round 813) + $(at 3))) $(($(round 656) + $(at 2) + 1)) $(at 189) 3 $(held 153 255 153)"
wait_until 10 "the first popup at the corner" screenshot_count popups -gt "$(at 450)" "${popup_top[@]}"
desktop=$(pixel popups 5 5 | tr , ' ')
check "first popup at the bottom-right corner" \
  test "$(count_color popups "${popup_top[@]}")" -gt "$(at 450)"
# Its top rows show while it still slides in, which under load takes a while.
# shellcheck disable=SC2086
check "popup is 195 x 110 px" \
  wait_until 10 "the first popup whole at the corner" screenshot_count popups -eq 0 \
  "$(round 813)" "$(round 656)" "$(round 195)" "$(round 110)" $desktop 0

app_clock_run_from "2026-12-19 00:09:58"
# Past the blink that the tick of 00:10:00 starts and the third tick after it
# ends: both game times drawn in their colours in one screenshot.
wait_app_clock "2026-12-19 00:10:04"
both_steady() {
  text_steady start "$(area 150)" $((HX + $(at 2))) $((HY + $(at 3))) "$(at 185)" "$(at 28)" \
    255 255 255 &&
    text_steady start "$(area 60)" $((QX + $(at 48))) $((QY + $(at 4))) "$(at 85)" "$(at 17)" \
      0 255 0 60
}
wait_until 10 "both game times drawn without the blink" both_steady

check "hourglow is 187 x 62 px: $(round 187) x $(round 62)" test "${HW}x${HH}" = "$(round 187)x$(round 62)"
check "game time drawn in white" \
  test "$(count_color start $((HX + $(at 2))) $((HY + $(at 3))) "$(at 185)" "$(at 28)" 255 255 255)" \
  -gt "$(area 150)"
check "real time drawn in yellow" \
  test "$(count_color start $((HX + $(at 5))) $((HY + $(at 41))) "$(at 67)" "$(at 16)" 255 255 0)" \
  -gt "$(area 40)"
if [ "$ratio" = 2 ]; then
  # Drawn at the screen's resolution, not drawn small and enlarged.
  check "game time crisp at 2x" test "$(mixed_blocks start $((HX + 4)) $((HY + 6)) 370 56)" -gt 200
fi
check "quizglow is 50 px high: $(round 50)" test "$QH" = "$(round 50)"
check "quizglow is at least 325 px wide" test "$QW" -ge "$(round 325)"
check "quizglow's game time drawn in lime" \
  test "$(count_color start $((QX + $(at 48))) $((QY + $(at 4))) "$(at 85)" "$(at 17)" 0 255 0 60)" \
  -gt "$(area 60)"
check "quizglow's top-left margin shows the desktop" \
  test "$(pixel start "$QX" "$QY")" = "${desktop// /,}"
check "quizglow's margin between the rows shows the desktop" \
  test "$(count_color start $((QX + $(at 3))) $((QY + $(at 26.5))) "$(at 318)" 1 $desktop 0)" \
  -ge "$(at 318)"
check "quizglow's strip shows a line" \
  test "$(count_color start $((QX + $(at 27))) $((QY + $(at 30))) $((QW - $(at 35))) "$(at 17)" \
    0 0 0 80)" -gt "$(area 150)"
check "no pixel of quizglow's key colour shows" \
  test "$(count_color start "$QX" "$QY" "$QW" "$QH" $(held 153 0 0) 0)" -eq 0

# The pointer over hourglow, then away from it.
# The X server sends the enter and the leave in this order: no pause between.
xdotool mousemove $((HX + HW / 2)) $((HY + HH - 2)) mousemove 5 700
screenshot_until left -eq 1 $((HX + $(at 184))) $((HY + $(at 56))) 1 1 $desktop 0
check "after the pointer left, the panel shows the desktop" \
  test "$(pixel left $((HX + $(at 184))) $((HY + $(at 56))))" = "${desktop// /,}"
check "after the pointer left, most of the window shows the desktop" \
  test "$(count_color left "$HX" "$HY" "$HW" "$HH" $desktop 0)" -gt $((HW * HH / 2))
check "after the pointer left, the game time still shows" \
  test "$(count_color left $((HX + $(at 2))) $((HY + $(at 3))) "$(at 185)" "$(at 28)" 255 255 255)" \
  -gt "$(area 150)"
check "no pixel of hourglow's key colour shows" \
  test "$(count_color left "$HX" "$HY" "$HW" "$HH" $(held 6 6 6) 0)" -eq 0

echo "screenshots: $xvfb_work/popups.png $xvfb_work/start.png $xvfb_work/left.png"
[ "$failures" -eq 0 ]
