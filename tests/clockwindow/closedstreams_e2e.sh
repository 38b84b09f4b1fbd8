#!/usr/bin/env bash
# hourglow and quizglow started as some launchers and service managers start
# them: without standard error, and without all three standard streams. At
# the first tick an all-day alarm fires and its sound, with no sound server
# to play it, writes a message to standard error; the clock must go on
# ticking and answer its menu, its X connection untouched. No libfaketime
# here: it would open a file of its own in the hole before the program runs.
# Usage: closedstreams_e2e.sh <run folder with the programs> <work dir>.
# Exit 77: skipped.
set -uo pipefail
run_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb import convert compare xdotool xsetroot xwininfo xprop
xvfb_start "$2" 1024x768
xsetroot -solid '#3366aa'
# No sound server for the sound to reach.
export HOME=$xvfb_work/home XDG_RUNTIME_DIR=$xvfb_work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
export ASAN_OPTIONS=detect_leaks=0
# A folder of links to the programs, beside which they find an alarm list
# due all day, with the chime in the working directory.
folder=$xvfb_work/folder
mkdir -p "$folder"
ln -s "$run_dir/hourglow" "$run_dir/quizglow" "$folder/"
cp "$run_dir/lunexa00.wav" "$run_dir/lunexa.quiz" "$folder/"
printf 'no|kind|start|end|weekday|title|message|\r\n1|7|00:00|23:59|0|all day|m|\r\n' >"$folder/lunexa.gogo"

# Starts program $1 with the standard streams $2 (stderr or all) closed;
# sets pid.
start_closed() {  # program, stderr|all
  if [ "$2" = all ]; then
    (cd "$folder" && exec "./$1" <&- >&- 2>&-) &
  else
    (cd "$folder" && exec "./$1" 2>&- >"$xvfb_work/$1-$2.log") &
  fi
  pid=$!
  xvfb_children+=("$pid")
}

# Whether screenshot $2, taken now, differs from $1 in the rectangle $3.
changed() {  # first, second, geometry
  screenshot "$2" || return 1
  local count
  count=$(differing_pixels "$1" "$2" "$3")
  echo "$count pixels of $3 changed"
  test "$count" -gt 0
}

# Whether the window's pixels change within a few seconds: its real time
# counts the seconds.
window_ticks() {  # name, window
  eval "$(xdotool getwindowgeometry --shell "$2")"
  screenshot "$1-a" || return 1
  wait_until 5 "$1 to tick" changed "$1-a" "$1-b" "${WIDTH}x$HEIGHT+$X+$Y" >/dev/null
}

for program in hourglow quizglow; do
  case $program in
    hourglow) title='^하운검협록-시간$' menu_x=60 menu_y=33 ;;
    quizglow) title='문답족보' menu_x=200 menu_y=10 ;;
  esac
  for closed in stderr all; do
    name=$program-$closed
    start_closed "$program" "$closed"
    if ! id=$(xvfb_wait_window "$title"); then
      check "$name: the window came up" false
      stop_tree "$pid"
      continue
    fi
    check "$name: the clock ticks" window_ticks "$name" "$id"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if menu=$(open_menu "$pid" "$id" $((X + menu_x)) $((Y + menu_y))); then
      check "$name: the menu opens" true
      xdotool key Escape
    else
      check "$name: the menu opens ($menu)" false
    fi
    check "$name: the clock still ticks after the alarms' sound" window_ticks "$name-later" "$id"
    check "$name: still running" kill -0 "$pid"
    stop_tree "$pid"
    wait "$pid" 2>/dev/null
  done
done
[ "$failures" -eq 0 ]
