#!/usr/bin/env bash
# scripts/run.sh without a display, while another X server holds the display
# number its Xvfb tries first: the lowest free one, which this test takes
# itself. run.sh must run the clock on a display of its own and leave the
# other one untouched, and stop with a clear message when Xvfb cannot start.
# Usage: run_sh_test.sh <build dir> <source dir> <work dir>. Exit 77: skipped.
set -uo pipefail
build=$1
src=$2
work=$3
source "$src/tests/xvfb_lib.sh"
xvfb_require Xvfb import convert compare xsetroot xwininfo
[ -x "$build/run/hourglow" ] || { echo "SKIP: $build/run/hourglow is not built"; exit 77; }

# The display someone else is using: a desktop colour of its own and one window.
xvfb_start "$work" 640x480
other=$DISPLAY
xsetroot -solid '#204060'
screenshot before
windows_before=$(xwininfo -root -children | grep -c '^ *0x')

rm -f "$build/run/hourglow-screenshot.png"
(
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM SCREENSHOT_DELAY=1 \
    ASAN_OPTIONS=detect_leaks=0 "$src/scripts/run.sh" "$build" hourglow >"$work/run.out" 2>&1
  echo $? >"$work/run.status"
) &
xvfb_children+=($!)
# While run.sh runs, nothing of ours shows up on the other display.
appeared=""
for _ in $(seq 900); do
  [ -s "$work/run.status" ] && break
  count=$(xwininfo -root -children | grep -c '^ *0x')
  [ "$count" -ne "$windows_before" ] && appeared="$appeared $count"
  sleep 0.1
done
cat "$work/run.out"
check_eq "run.sh ended with status 0" "$(cat "$work/run.status" 2>/dev/null)" 0
used=$(sed -n 's/.*under Xvfb on \(:[0-9]*\);.*/\1/p' "$work/run.out")
check "run.sh named a display of its own (${used:-none}, not $other)" \
  test -n "$used" -a "$used" != "$other"
check_eq "no window appeared on $other while run.sh ran" "$appeared" ""
screenshot after
check_eq "pixels of $other unchanged" "$(differing_pixels before after 640x480+0+0)" 0

cp "$build/run/hourglow-screenshot.png" "$work/run.png" 2>/dev/null
check "run.sh saved its screenshot" test -f "$work/run.png"
if [ -f "$work/run.png" ]; then
  check_eq "the screenshot shows run.sh's own grey desktop" "$(pixel run 5 5)" "90,122,154"
  # The clock stands centred on the 1024 x 768 screen: its texts and bar
  # are not grey.
  grey=$(count_color run 362 324 300 120 90 122 154 0)
  check "the screenshot shows the clock ($((36000 - grey)) pixels not grey)" test "$grey" -lt 35500
fi

# An Xvfb that cannot start: run.sh stops at once and says so.
mkdir -p "$work/broken"
printf '#!/bin/sh\necho "Fatal server error: no screens found" >&2\nexit 1\n' >"$work/broken/Xvfb"
chmod +x "$work/broken/Xvfb"
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/broken:$PATH" \
  "$src/scripts/run.sh" "$build" hourglow >"$work/broken.out" 2>&1
status=$?
check "run.sh fails when Xvfb does not start (status $status)" test "$status" -ne 0
check "... saying so, with Xvfb's own words" \
  grep -q "Xvfb did not start.*" "$work/broken.out"
check "... and passing them on" grep -q "no screens found" "$work/broken.out"

[ "$failures" -eq 0 ]
