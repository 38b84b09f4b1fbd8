#!/usr/bin/env bash
# The colour key on a real X server: key-coloured pixels show the background
# and let clicks through to it; the others show the window and take clicks.
# Usage: colorkey_e2e.sh <colorkey_e2e_window> <work dir>. Exit 77: skipped.
set -uo pipefail

program=$1
work=$2
for tool in Xvfb xwd convert xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
mkdir -p "$work"
rm -f "$work"/*

# Xvfb picks a free display and writes its number to the given descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
# Xvfb is installed: one that does not start is a failure, not a skip.
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb

"$program" >"$work/app.out" 2>"$work/app.err" &
app=$!
for _ in $(seq 100); do
  grep -q ready "$work/app.out" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q ready "$work/app.out"; then
  echo "FAIL: the window did not come up"; cat "$work/app.err"
  exit 1
fi

xwd -root -silent >"$work/screen.xwd"
convert "$work/screen.xwd" "$work/screen.png"

failures=0
pixel() { convert "$work/screen.png" -format "%[pixel:p{$1,$2}]" info:; }
expect_pixel() {  # x y expected what
  local got
  got=$(pixel "$1" "$2")
  if [ "$got" != "$3" ]; then
    echo "FAIL: pixel $1,$2 ($4) is $got, expected $3"
    failures=$((failures + 1))
  else
    echo "ok: pixel $1,$2 ($4) is $got"
  fi
}
background="srgb(51,102,204)"
block="srgb(200,30,30)"
expect_pixel 20 20 "$background" "outside the window"
expect_pixel 101 101 "$background" "key, where the block stood at first"
expect_pixel 298 198 "$background" "key, window's bottom-right corner"
expect_pixel 149 124 "$background" "key, just outside the block"
expect_pixel 150 125 "$block" "block's top-left corner"
expect_pixel 249 174 "$block" "block's bottom-right corner"
expect_pixel 200 150 "$block" "block's middle"

click() {  # x y expected
  local before
  before=$(wc -l <"$work/app.out")
  xdotool mousemove "$1" "$2" click 1
  for _ in $(seq 30); do
    [ "$(wc -l <"$work/app.out")" -gt "$before" ] && break
    sleep 0.1
  done
  local got
  got=$(tail -n +"$((before + 1))" "$work/app.out" | head -n1)
  if [ "$got" != "press $3" ]; then
    echo "FAIL: click at $1,$2 went to '${got:-nobody}', expected $3"
    failures=$((failures + 1))
  else
    echo "ok: click at $1,$2 went to $3"
  fi
}
# The picture sent after each change already draws what the new shape
# shows; a request to draw it again would wake the clock twice a second.
exposures=$(sed -n 's/^exposures //p' "$work/app.out")
if [ "$exposures" != 0 ]; then
  echo "FAIL: $exposures exposures while the dots changed, expected none"
  failures=$((failures + 1))
else
  echo "ok: no exposures while the dots changed"
fi

click 110 110 background
click 200 150 window
click 290 190 background

[ "$failures" -eq 0 ] || { echo "screenshot: $work/screen.png"; exit 1; }
echo "screenshot: $work/screen.png"
