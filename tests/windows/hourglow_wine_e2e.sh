#!/usr/bin/env bash
# hourglow.exe unzipped from the Windows zip, under Wine on an X server with a
# compositor (picom) at a fixed time: centred at start, its texts drawn as
# the Linux hourglow draws them at the same time, see-through once the
# pointer has left, the example popups cascading at the corner, the colour
# menu, the table window's twelve lines, and the X server's end ending it
# with status 1.
# Usage: hourglow_wine_e2e.sh <zip> <Linux run folder> <work dir>. Exit 77: skipped.
set -uo pipefail
zip=$1
linux_run=$(cd "$2" && pwd)
source "$(dirname "$0")/../xvfb_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
xvfb_require Xvfb import convert xdotool xwininfo picom hsetroot unzip python3
xvfb_start "$3" 1024x768
picom --backend xrender >"$xvfb_work/picom.log" 2>&1 &
xvfb_children+=($!)
if ! wait_until 10 "picom to start" sh -c 'xwininfo -root -children | grep -q "\"picom\""'; then
  cat "$xvfb_work/picom.log"
  exit 1
fi
hsetroot -solid '#3366aa' >/dev/null  # the desktop: 51,102,170
held="2026-12-19 00:09:58"
settled="2026-12-19 00:10:08"
title='^하운검협록-시간$'

# The away look of a clock just started at the held time: the pointer comes
# in and leaves (the X server sends the enter and the leave in this order).
pointer_away() {  # X Y
  xdotool mousemove $(($1 + 90)) $(($2 + 50)) mousemove 5 5
}

# Lets the clock started held run past the blink of its first ticks, then
# holds it at $settled: both programs show the texts of that moment, steady,
# at their next tick.
settle() {
  app_clock_run_from "$held"
  wait_app_clock "2026-12-19 00:10:05"
  app_clock_write "$settled"
  sleep 1.5
}

# Whether a text of colour r g b in WxH+X+Y of screenshot $1 is the one of
# screenshot $2, glyph by glyph (same_text.py).
same_text() {  # image image x y w h r g b t
  python3 "$(dirname "$0")/same_text.py" "$xvfb_work/$1.png" "$xvfb_work/$2.png" "${@:3}"
}

# The texts' rectangles and colours in the away look, from the window's corner,
# and how far a pixel's colour may be from the text's (the small yellow time
# left is drawn thinner on Linux: it needs more).
texts=(
  "game time|2 3 185 28|255 255 255|60"
  "real time|5 41 67 16|255 255 0|60"
  "double-hours|74 43 110 14|0 200 0|90"
  "time left|74 43 110 14|255 255 0|120"
)

# The Linux hourglow at the held time, the reference for the texts.
xdotool mousemove 5 5
app_start_held "$linux_run" ./hourglow "$held" linux
if ! id=$(xvfb_wait_window "$title" 300); then
  echo "FAIL: the Linux hourglow did not come up"; cat "$xvfb_work/linux.log"; exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$id")"
wait_until 20 "the Linux hourglow's popups" shoot_example_popups linux >/dev/null
settle
pointer_away "$X" "$Y"
screenshot_until linux -eq 1 $((X + 184)) $((Y + 56)) 1 1 51 102 170 0 >/dev/null
linux_at="$X,$Y"
stop_tree "$app_pid"
wait "$app_pid" 2>/dev/null
wait_until 10 "the Linux hourglow's windows to close" window_gone "$title" >/dev/null

wine_start "$xvfb_work"
app=$xvfb_work/app
unpack_zip "$zip" "$app"
app_start_held "$app" wine "$held" app ./hourglow.exe
if ! id=$(xvfb_wait_window "$title" 600); then
  echo "FAIL: hourglow.exe did not come up"; cat "$xvfb_work/app.log"; exit 1
fi
hourglow_pid=$app_pid
eval "$(xdotool getwindowgeometry --shell "$id")"
check "window is 187 x 62" test "${WIDTH}x${HEIGHT}" = 187x62
check "window is centred" test "$X,$Y" = "418,353"
check_eq "window stands where the Linux one stood" "$X,$Y" "$linux_at"

# The three example alarms fire at the first tick; their popups stay 15 s.
check_example_popups popups
# Where the Linux hourglow's popups stand (their frames end at 1007, 765).
check_eq "nothing of the popups right of them" "$(count_color popups 1008 0 16 768 51 102 170 0)" $((16 * 768))
check_eq "nothing of the popups below them" "$(count_color popups 800 766 224 2 51 102 170 0)" $((224 * 2))

settle
pointer_away "$X" "$Y"
screenshot_until away -eq 1 $((X + 184)) $((Y + 56)) 1 1 51 102 170 0 >/dev/null
check "after the pointer left, the panel shows the desktop" \
  test "$(pixel away $((X + 184)) $((Y + 56)))" = "51,102,170"
check "after the pointer left, the X button is gone" \
  test "$(count_color away $((X + 164)) $((Y + 10)) 15 15 51 102 170)" -gt 150
# Under load Wine's tick of the settled moment may come seconds after the held
# clock's: each text is looked for in fresh screenshots until it is there.
away_text() {  # x y w h r g b t
  screenshot away && same_text away linux "$@"
}
for text in "${texts[@]}"; do
  IFS='|' read -r what rect colour tolerance <<<"$text"
  read -r dx dy w h <<<"$rect"
  # shellcheck disable=SC2086
  check "$what drawn as the Linux hourglow draws it at the same time" \
    wait_until 20 "the $what of the settled moment" \
    away_text $((X + dx)) $((Y + dy)) "$w" "$h" $colour "$tolerance"
done

# The game time's colour from the menu: 게임시간 색상 변경 (the fourth line,
# after the heading, the sound and the table), then Lime, its second.
before=$(program_windows "$hourglow_pid")
xdotool mousemove $((X + 60)) $((Y + 33)) click 3
if menu=$(wait_until 5 "the menu" new_window "$hourglow_pid" "$before"); then
  check "the menu opens" true
  screenshot menu
  before=$(program_windows "$hourglow_pid")
  click_menu_item menu "$menu" 4
  if colours=$(wait_until 5 "the colour submenu" new_window "$hourglow_pid" "$before"); then
    screenshot colours
    click_menu_item colours "$colours" 2
    xdotool mousemove 5 5
    screenshot_until lime -gt 150 $((X + 2)) $((Y + 3)) 185 28 0 255 0 60 >/dev/null
    check "Lime turns the game time lime" \
      test "$(count_color lime $((X + 2)) $((Y + 3)) 185 28 0 255 0 60)" -gt 150
    check "no white game time is left" \
      test "$(count_color lime $((X + 2)) $((Y + 3)) 185 28 255 255 255 60)" -lt 10
  else
    check "the colour submenu opens" false
  fi
else
  check "the menu opens" false
fi

# The table window from the menu's third line.
before=$(program_windows "$hourglow_pid")
xdotool mousemove $((X + 60)) $((Y + 33)) click 3
if menu=$(wait_until 5 "the menu" new_window "$hourglow_pid" "$before"); then
  screenshot menu2
  click_menu_item menu2 "$menu" 3
  if table=$(xvfb_wait_window '게임시간표' 100); then
    eval "$(xdotool getwindowgeometry --shell "$table" | sed 's/^/TABLE_/')"
    sleep 1
    screenshot table
    # Inside its frame: the header and the twelve lines.
    rows=$(text_rows table $((TABLE_X + 3)) $((TABLE_Y + 3)) $((TABLE_WIDTH - 6)) $((TABLE_HEIGHT - 6)) | wc -l)
    check_eq "the table window shows its header and twelve lines" "$rows" 13
  else
    check "the table window opens" false
  fi
else
  check "the menu opens for the table window" false
fi

# The X server's end ends the program with status 1, as on Linux.
stop_tree "$xvfb_pid"
xvfb_pid=""
status=""
for _ in $(seq 100); do
  kill -0 "$hourglow_pid" 2>/dev/null || { wait "$hourglow_pid"; status=$?; break; }
  sleep 0.1
done
check_eq "the X server's end ends hourglow.exe with status 1" "$status" 1

echo "screenshots: $xvfb_work/{linux,popups,away,menu,colours,lime,table}.png"
