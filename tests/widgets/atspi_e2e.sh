#!/usr/bin/env bash
# What a screen reader finds of the clocks over the AT-SPI bus, on an X server
# of its own and a session bus of its own with accessibility switched on, as
# a screen reader switches it on: the drawn widgets' announcements, then the
# accessible tree of each real program at a fixed time, as the window reads.
# Usage: atspi_e2e.sh <run folder> <widgets_accessibility_test> <work dir>.
# Exit 77: skipped.
set -uo pipefail
if [ -z "${GAMECLOCK_ATSPI_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
  GAMECLOCK_ATSPI_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
run_dir=$(cd "$1" && pwd)
unit_test=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_lib.sh"
xvfb_require Xvfb xdotool gdbus faketime
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c 'import gi' 2>/dev/null; then
  echo "SKIP: at-spi2-core or python3-gi is not installed"
  exit 77
fi
xvfb_start "$3" 640x480

# The bus daemons the session starts on demand end with the script.
session_daemon=$(pgrep -P "$PPID" -x dbus-daemon)
end_bus() {
  local pid
  for pid in $(pgrep -P "$session_daemon" 2>/dev/null); do
    stop_tree "$pid"
  done
}
trap 'xvfb_cleanup; end_bus' EXIT

if ! gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' \
    >"$xvfb_work/bus.log" 2>&1; then
  echo "FAIL: no accessibility bus"; cat "$xvfb_work/bus.log"; exit 1
fi

# Each change of a drawn text or bar is announced once, now that one listens.
"$unit_test" changesAreAnnouncedOnce >"$xvfb_work/unit.log" 2>&1
check "the drawn widgets announce their changes" grep -q '^Totals: [0-9]* passed, 0 failed, 0 skipped' \
  "$xvfb_work/unit.log"

# The tree of the window named $2 of program $1 at 00:10:00, the clock held.
read_tree() {  # program, window name, log
  app_start_held "$xvfb_work" "$run_dir/$1" "2026-12-19 00:10:00" "$3"
  "$here/atspi_tree.py" "$2" 60 >"$xvfb_work/$3.tree" 2>&1
  stop_tree "$app_pid"
  wait "$app_pid" 2>/dev/null
}

printf '%s\n' "문답 // 답" >"$xvfb_work/lunexa.quiz"
read_tree hourglow '하운검협록-시간' hourglow
check_eq "hourglow's tree" "$(cat "$xvfb_work/hourglow.tree")" "$(printf '%s\n' \
  $'filler\t하운검협록-시간' \
  $'  panel\t' \
  $'    label\t14:03:24' \
  $'    label\t00:10:00' \
  $'    label\t미(13)' \
  $'    label\t06:47' \
  $'    label\t신(15)' \
  $'    progress bar\t\t53' \
  $'    push button\tX' \
  $'  filler\t')"

read_tree quizglow '포롱벨+문답족보-하운검협록' quizglow
check_eq "quizglow's tree" "$(cat "$xvfb_work/quizglow.tree")" "$(printf '%s\n' \
  $'filler\t포롱벨+문답족보-하운검협록' \
  $'  panel\t미(13)>06:47>신(15)' \
  $'    push button\t×' \
  $'    push button\tM' \
  $'    label\t14:03:24' \
  $'  label\t00:10:00' \
  $'  panel\t' \
  $'    push button\tN' \
  $'    label\t문답  답' \
  $'  filler\t')"

[ "$failures" -eq 0 ]
