#!/usr/bin/env bash
# Popups on a screen that changes: quizglow with eleven alarms due at once on
# a 1024 x 768 screen shows as many popups as `gameclock simulate --work-area`
# lists; the screen shrunk to 640 x 480 with xrandr, the open popups move into
# it at their places in the cascade and those without room close; grown to
# 1600 x 1200, they move to its corner; a smaller primary screen added, they
# move there; that screen removed, they move back.
# Usage: screenchange_e2e.sh <run folder with quizglow> <gameclock> <work dir>.
# Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
gameclock=$2
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb xdotool xrandr xwininfo import faketime
xvfb_start "$3" 1600x1200
# Xvfb offers only its first size; the others are added as modes.
for size in 1024x768 640x480; do
  xrandr --newmode "$size" 0 "${size%x*}" 0 0 0 "${size#*x}" 0 0 0 &&
    xrandr --addmode screen "$size" || { echo "SKIP: xrandr cannot add modes"; exit 77; }
done
xrandr --output screen --mode 1024x768

# The program beside its own alarm list: eleven real-time alarms due all day.
app=$xvfb_work/app
mkdir -p "$app"
for f in quizglow libgameclock-clocks.so; do
  ln -f "$run_dir/$f" "$app/$f" 2>/dev/null || cp "$run_dir/$f" "$app/$f"
done
{
  printf 'number|kind|start|end|weekday|title|text|\n'
  for i in $(seq 11); do printf '%d|7|00:00|23:59|0|alarm %d|text|\n' "$i" "$i"; done
} >"$app/lunexa.gogo"

# The popups on the screen (mapped 195 x 110 windows), one "x y" line each,
# lowest first.
popups() {
  local id geometry
  xwininfo -root -children 2>/dev/null | awk '$0 ~ / 195x110\+/ { print $1 }' | while read -r id; do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF }
      /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    echo "$geometry"
  done | sort -k2,2nr
}

# Waits until the popups are `expected`, at most 10 s; prints what it last saw.
wait_popups() {  # expected, as popups prints it
  local seen _
  for _ in $(seq 50); do
    seen=$(popups)
    [ "$seen" = "$1" ] && break
    sleep 0.2
  done
  echo "$seen"
}

column() {  # x, tops...: the lines popups prints for a stack at x
  local x=$1 top
  shift
  for top in "$@"; do echo "$x $top"; done
}

(cd "$app" && faked_exec '2026-12-19 00:09:58' ./quizglow) >"$xvfb_work/app.log" 2>&1 &
xvfb_children+=($!)
if ! id=$(xvfb_wait_window '문답족보'); then
  echo "FAIL: the window did not come up"; cat "$xvfb_work/app.log"; exit 1
fi

# Every popup lives 15.65 s from the first tick: the steps below take a few.
expected=$("$gameclock" simulate "$app/lunexa.gogo" --from "2026-12-19 00:10:00" \
  --to "2026-12-19 00:10:00" --work-area 1024x768 | wc -l)
want=$(column 813 656 544 432 320 208 96)
seen=$(wait_popups "$want")
check "1024 x 768: six popups stacked at the corner" test "$seen" = "$want"
check "as many as gameclock simulate --work-area 1024x768 lists ($expected)" \
  test "$(echo "$seen" | grep -c .)" -eq "$expected"

xrandr --output screen --mode 640x480
want=$(column 429 368 256 144 32)
seen=$(wait_popups "$want")
check "shrunk to 640 x 480: four move to the new corner, two close" test "$seen" = "$want"
[ "$seen" = "$want" ] || echo "$seen"
screenshot shrunk

xrandr --output screen --mode 1600x1200
want=$(column 1389 1088 976 864 752)
seen=$(wait_popups "$want")
check "grown to 1600 x 1200: the four at its corner" test "$seen" = "$want"
[ "$seen" = "$want" ] || echo "$seen"

# A primary screen added: a virtual monitor of 576 x 432 at 1024, 0. The
# popup at offset 336 finds no room there.
xrandr --setmonitor '*side' 576/152x432/114+1024+0 none
want=$(column 1389 320 208 96)
seen=$(wait_popups "$want")
check "a smaller primary screen added: three move to its corner, one closes" test "$seen" = "$want"
[ "$seen" = "$want" ] || echo "$seen"

xrandr --delmonitor side
want=$(column 1389 1088 976 864)
seen=$(wait_popups "$want")
check "that screen removed: back at the corner of the first" test "$seen" = "$want"
[ "$seen" = "$want" ] || echo "$seen"

kill "$(xdotool getwindowpid "$id")" 2>/dev/null
echo "screenshot: $xvfb_work/shrunk.png"
[ "$failures" -eq 0 ]
