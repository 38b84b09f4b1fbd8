#!/usr/bin/env bash
# The table above the clock while the player uses it, on a desktop whose
# compositor draws unmanaged windows over every managed one (KWin, mutter,
# on X11 and in their Wayland sessions; in KWin's the clock is see-through by
# its alpha channel): hourglow's table, opened from its menu over the clock, hides the
# clock where it stands over it; clicked away into another window, the clock
# shows whole again. Under Weston, which puts the table at the top-left
# corner or centred, the clock stays whole beside or over it, and again once
# the table is closed (the headless Weston has no seat to activate a window
# with).
# Usage: tableabove_e2e.sh <run folder> <work dir> <desktop>. Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
desktop=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
xvfb_require xdotool xprop xwininfo convert xlogo
case $desktop in
  kwin_wayland) kwin_wayland_start "$2" 1024x768 ;;
  weston) wayland_start "$2" 1024x768 ;;
  mutter_wayland) mutter_wayland_start "$2" 1024x768 ;;
  *)
    xvfb_require Xvfb import
    xvfb_start "$2" 1024x768
    case $desktop in
      openbox) desktop_start_wm '#3366aa' ;;
      *) desktop_start_named "$desktop" ;;
    esac
    ;;
esac
# The pointer moved by XTEST under Weston, whose headless Xwayland a warp
# brings down; elsewhere by the player's hand (the compositor's seat where it
# has one of its own).
point() {  # x y
  if [ "$desktop" = weston ]; then
    /usr/bin/python3 "$here/xtool.py" move "$1" "$2"
  else
    player mousemove "$1" "$2"
  fi
}
point 5 5

app_start "$run_dir" ./hourglow "2026-12-19 00:10:17" hourglow
pid=$app_pid
if ! id=$(xvfb_wait_window '^하운검협록-시간$' 300); then
  echo "FAIL: the window did not come up"; cat "$xvfb_work/hourglow.log"; exit 1
fi
IFS=, read -r X Y <<<"$(window_position "$id")"
# The real time's yellow, which the table never shows.
yellow() {  # screenshot operator count
  screenshot_count "$1" "$2" "$3" "$X" $((Y + 40)) 187 22 255 255 0 60
}
check "the clock's real time drawn before the table opens" \
  wait_until 10 "the clock drawn" yellow before -gt 20

point $((X + 60)) $((Y + 33))
player click 3
if ! menu=$(wait_until 5 "the menu of pid $pid" program_menu "$pid" "$id"); then
  check "menu opened for the table window ($menu)" false
fi
xdotool key Down Down Return
if ! table=$(xvfb_wait_window '게임시간표'); then
  check "table window opened from the menu" false
fi
point 5 5
if [ "$desktop" != weston ]; then
  check "the table active" wait_until 10 "the table to be active" is_active "$table"
fi
if [ "$desktop" = weston ]; then
  # Weston's X window manager puts the table at the top-left corner or, as
  # its mapping falls, centred over the clock; the headless Weston activates
  # no window, so the clock stays whole either way.
  frame=$(toplevel_of "$table")
  eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print "TX=" $4} /Absolute upper-left Y/ {print "TY=" $4}')"
  table_shown() {  # screenshot
    local n
    "$screenshot_command" "$1" || return 1
    n=$(count_color "$1" $((TX + 40)) $((TY + 60)) 400 150 255 255 255 8)
    echo "$n white pixels of the table's grid at $TX,$TY"
    test "$n" -gt 15000
  }
  check "Weston shows the table (at $TX,$TY)" wait_until 10 "the table drawn" table_shown table
  check "the clock whole beside or over the table" \
    wait_until 10 "the clock drawn" yellow table -gt 20
  check "the clock's bar drawn" \
    test "$(count_color table $((X + 6)) $((Y + 31)) 175 6 48 140 198 8)" -gt 100
else
  frame=$(toplevel_of "$table")
  eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print "TX=" $4} /Absolute upper-left Y/ {print "TY=" $4} /Width:/ {print "TW=" $2} /Height:/ {print "TH=" $2}')"
  check "the table stands over the clock (table ${TW}x$TH+$TX+$TY, clock at $X,$Y)" \
    test "$TX" -le "$X" -a $((TX + TW)) -ge $((X + 187)) -a "$TY" -le "$Y" -a $((TY + TH)) -ge $((Y + 62))
  check "the table drawn above the clock while it is active" \
    wait_until 10 "no clock over the table" yellow table -eq 0
  # The double-hour bar too, which Qt repaints on its own, without the rest
  # of the clock.
  check_eq "the clock's bar not drawn over the table" \
    "$(count_color table $((X + 6)) $((Y + 31)) 175 6 48 140 198 8)" 0
fi

if [ "$desktop" = weston ]; then
  # The table's close button, as the compositor's frame asks the window.
  /usr/bin/python3 "$here/xtool.py" close "$table"
  check "the clock whole again once the table is closed" \
    wait_until 10 "the clock drawn again" yellow after -gt 20
else
  # Another window takes the focus: the clock shows whole again, above it.
  xlogo -geometry 200x200+0+0 >/dev/null 2>&1 &
  xvfb_children+=($!)
  other=$(xvfb_wait_window '^xlogo$')
  # A click, as the player gives it: some window managers refuse a program's
  # request to activate a window.
  player mousemove 100 100 click 1 mousemove 5 5
  check "the other window active" wait_until 10 "the other window to be active" is_active "$other"
  check "the clock whole again once the table is left" \
    wait_until 10 "the clock drawn again" yellow after -gt 20
fi

echo "screenshots: $xvfb_work/{before,table,after}.png"
[ "$failures" -eq 0 ]
