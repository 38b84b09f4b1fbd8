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

display=":$((90 + RANDOM % 100))"
screenshot="$PWD/$app-screenshot.png"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app_pid" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done
# A grey desktop, so the see-through parts of the window can be told apart.
xsetroot -display "$display" -solid '#5a7a9a' 2>/dev/null || true
DISPLAY=$display "./$app" &
app_pid=$!
sleep "${SCREENSHOT_DELAY:-4}"
# import, not xwd: xwd shows shaped (see-through) windows whole.
import -display "$display" -window root "$screenshot"
echo "No display: ran $app under Xvfb; screenshot saved to $screenshot"
