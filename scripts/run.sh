#!/usr/bin/env bash
# Starts a program from the run folder of a build. Without a display it runs
# the program under Xvfb, saves a screenshot after a few seconds and exits.
set -euo pipefail
build_dir=$1
app=${2:-hourglow}
run_dir="$build_dir/run"

if [ ! -x "$run_dir/$app" ]; then
  echo "run.sh: $run_dir/$app was not built" >&2
  exit 1
fi
cd "$run_dir"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "./$app"
fi

screenshot="$PWD/$app-screenshot.png"
work=$(mktemp -d)
xvfb=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb takes a display number no other server holds and writes it to the
# given descriptor once it accepts clients: a number picked here could be in
# use, and the program would then run on someone else's display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "run.sh: no display, and Xvfb did not start; it said:" >&2
  sed 's/^/  /' "$work/xvfb.log" >&2
  exit 1
fi
display=":$(head -n1 "$work/display")"
# A grey desktop, so the see-through parts of the window can be told apart.
xsetroot -display "$display" -solid '#5a7a9a'
DISPLAY=$display "./$app" &
app_pid=$!
# import, not xwd: xwd shows shaped (see-through) windows whole.
shoot() { import -display "$display" -window root "$screenshot"; }
# Until the window shows (the desktop holds more than its one colour), at most
# 60 s; then a few seconds more for the alarms' popups to slide in.
shown=""
for _ in $(seq 120); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "run.sh: $app ended on its own under Xvfb ($display)" >&2
    exit 1
  fi
  shoot
  if [ "$(convert "$screenshot" -format '%k' info:)" -gt 1 ]; then
    shown=yes
    break
  fi
  sleep 0.5
done
if [ -z "$shown" ]; then
  echo "run.sh: $app showed no window under Xvfb ($display) within 60 s" >&2
  exit 1
fi
sleep "${SCREENSHOT_DELAY:-3}"
shoot
echo "No display: ran $app under Xvfb on $display; screenshot saved to $screenshot"
