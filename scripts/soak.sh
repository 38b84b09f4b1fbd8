#!/usr/bin/env bash
# A day and more of alarms with sound, in half an hour: hourglow with 100
# alarms (kinds 5, 6 and 7, windows across midnight, weekdays) and its sound
# on a private PulseAudio server with a null sink, its clock running 60 times
# fast (libfaketime), while the sound server is stopped for a few seconds
# every half minute and once for ten minutes. The program must still be up
# and ticking at the end, showing the faked clock's second; its resident
# memory, threads and descriptors are printed at the start and the end.
# Only the clock runs fast: the program's timers, the sound's 2 s to start and
# libpulse's time-outs keep real time, so a stall of a few seconds gives up
# sounds that the server then answers late. With SOAK_FAST_TIMERS=1 they run
# 60 times fast too (108,000 ticks in half an hour, 33 ms for a sound to start).
# Usage: soak.sh <run folder with hourglow> <work dir> [minutes, 32 unless given]
set -uo pipefail
run_dir=$(realpath "$1")
minutes=${3:-32}
source "$(dirname "$0")/../tests/xvfb_lib.sh"
xvfb_require Xvfb import convert xdotool pulseaudio pactl
faketime_lib=$(faketime_library) || exit 1
xvfb_start "$2" 1024x768
xdotool mousemove 0 0  # away from the clock, which starts centred

pulse_start "$xvfb_work" || exit 1
# Every stream the program opens on the server is one sound played.
pactl subscribe >"$xvfb_work/events.log" 2>&1 &
xvfb_children+=($!)

# 100 alarms: real-clock ones on every weekday and on one, game-clock ones
# (every day, as those must be), windows across midnight and within the day,
# and windows whose start equals their end (every hour).
{
  echo '번호|종류|시작|끝|요일|제목|내용|'
  for i in $(seq 1 100); do
    kind=$((5 + i % 3))
    case $((i % 4)) in
      0) window="$(printf '%02d:%02d|%02d:%02d' $((20 + i % 4)) $((i % 60)) $((i % 5)) $((i % 60)))" ;;
      1) window="$(printf '%02d:%02d|%02d:%02d' $((i % 24)) 0 $(((i + 6) % 24)) 30)" ;;
      2) window="$(printf '%02d:15|%02d:15' $((i % 24)) $((i % 24)))" ;;
      3) window='00:00|23:59' ;;
    esac
    weekday=0
    [ "$kind" = 7 ] && weekday=$((i % 8))
    echo "$i|$kind|$window|$weekday|알림 $i|soak $i//둘째 줄|"
  done
} >"$xvfb_work/lunexa.gogo"
cp "$run_dir/hourglow" "$run_dir/libgameclock-clocks.so" "$run_dir/libgameclock-sound.so" \
  "$run_dir/lunexa00.wav" "$xvfb_work/"

faked_start="2026-12-19 00:00:00"
real_timers=1
[ "${SOAK_FAST_TIMERS:-0}" = 1 ] && real_timers=0
(cd "$xvfb_work" && date +%s.%N >started && FAKETIME="@$faked_start x60" \
  FAKETIME_DONT_FAKE_MONOTONIC=$real_timers LD_PRELOAD=$faketime_lib exec ./hourglow) \
  >"$xvfb_work/hourglow.log" 2>&1 &
app_pid=$!
xvfb_children+=("$app_pid")
window=$(xvfb_wait_window '하운검협록-시간') || {
  echo "FAIL: the window did not come up"
  cat "$xvfb_work/hourglow.log"
  exit 1
}

# The faked clock of the program: libfaketime starts it as the program starts.
started_at=$(cat "$xvfb_work/started")
faked_now() {  # seconds since the epoch
  awk -v s="$started_at" -v t0="$(date -d "$faked_start" +%s)" -v now="$(date +%s.%N)" \
    'BEGIN { printf "%d", t0 + (now - s) * 60 }'
}
sample() {  # what: one line of figures
  local rss threads fds
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$app_pid/status")
  threads=$(awk '/^Threads/ { print $2 }' "/proc/$app_pid/status")
  fds=$(find "/proc/$app_pid/fd" -mindepth 1 | wc -l)
  printf '%s\tfaked %s\tRSS %s KiB\tthreads %s\tfds %s\tsounds %s\tskipped %s\n' "$1" \
    "$(date -d "@$(faked_now)" '+%F %T')" "$rss" "$threads" "$fds" \
    "$(grep -c "'new' on sink-input" "$xvfb_work/events.log")" \
    "$(grep -c 'did not start' "$xvfb_work/hourglow.log")"
}
alive() {
  kill -0 "$app_pid" 2>/dev/null
}

# Stalls of the sound server: a few seconds every half minute, and once, from
# the tenth minute, ten minutes.
end=$((SECONDS + minutes * 60))
long_stall_at=$((SECONDS + 600))
first=""
while alive && [ "$SECONDS" -lt "$end" ]; do
  [ -z "$first" ] && [ "$SECONDS" -ge 60 ] && first=$(sample start) && echo "$first"
  if [ "$long_stall_at" -gt 0 ] && [ "$SECONDS" -ge "$long_stall_at" ]; then
    pause=600
    long_stall_at=0
  else
    pause=$((2 + RANDOM % 5))
  fi
  # Real seconds: the stall and the time between stalls are the test.
  kill -STOP "$pa_pid"
  for ((t = 0; t < pause && SECONDS < end; t++)); do
    alive || break
    sleep 1
  done
  kill -CONT "$pa_pid"
  [ $((SECONDS / 60)) -ne "${last_minute:--1}" ] && last_minute=$((SECONDS / 60)) &&
    sample "minute $last_minute" >>"$xvfb_work/figures.log"
  for ((t = 0; t < 30 - pause && SECONDS < end; t++)); do
    alive || break
    sleep 1
  done
done

if ! alive; then
  wait "$app_pid"
  echo "FAIL: hourglow ended with status $? after $((SECONDS / 60)) min"
  tail -n 20 "$xvfb_work/hourglow.log"
  exit 1
fi
sample end
clock_crop() {  # window id, file
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "70x18+$((X + 4))+$((Y + 40))" "$2"
}
same_pixels() {  # image, image
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
clock_crop "$window" "$xvfb_work/end-1.png"
ticks() {
  clock_crop "$window" "$xvfb_work/end-2.png"
  ! same_pixels "$xvfb_work/end-1.png" "$xvfb_work/end-2.png"
}
check "the clock still ticks" wait_until 3 "a tick" ticks

# The second it shows, held still, against hourglow without alarms showing
# the faked clock's reading or a second before it. A faked second is 17 ms:
# the program's clock starts when libfaketime is loaded, after Qt's
# libraries (0.1 s, 6 faked s, after the time taken here), it ticks once a
# real second, and a busy machine draws a tick late.
kill -STOP "$app_pid"
expected=$(faked_now)
# The X server draws what the program sent before it stopped: the picture
# once two crops agree.
held_still() {
  clock_crop "$window" "$xvfb_work/shown-next.png"
  same_pixels "$xvfb_work/shown.png" "$xvfb_work/shown-next.png" && return 0
  mv "$xvfb_work/shown-next.png" "$xvfb_work/shown.png"
  echo "the stopped clock's picture still changes"
  return 1
}
clock_crop "$window" "$xvfb_work/shown.png"
wait_until 5 "the stopped clock's last picture" held_still
# Out of the way of the reference, which stands at the same place.
xdotool windowunmap "$window"
wait_until 5 "the clock to be unmapped" sh -c "xwininfo -id $window | grep -q IsUnMapped"
clock_crop "$window" "$xvfb_work/bare.png"
mkdir -p "$xvfb_work/reference"
cp "$run_dir/hourglow" "$run_dir/libgameclock-clocks.so" "$xvfb_work/reference/"
reference_clock=$xvfb_work/reference/clock
date -d "@$expected" '+%F %T' >"$reference_clock"
(cd "$xvfb_work/reference" && FAKETIME_TIMESTAMP_FILE=$reference_clock FAKETIME_NO_CACHE=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD=$faketime_lib exec ./hourglow) \
  >"$xvfb_work/reference.log" 2>&1 &
ref_pid=$!
xvfb_children+=("$ref_pid")
reference_window() {
  xdotool search --onlyvisible --pid "$ref_pid" --name '하운검협록-시간' 2>/dev/null | head -n1 | grep .
}
wait_until 10 "the reference clock's window" reference_window >/dev/null
ref_window=$(reference_window)
painted() {
  clock_crop "$ref_window" "$xvfb_work/reference/first.png"
  ! same_pixels "$xvfb_work/bare.png" "$xvfb_work/reference/first.png"
}
[ -n "$ref_window" ] && wait_until 10 "the reference clock's first picture" painted
# The reference's held clock set to another second shows it at its next tick.
redrawn() {  # previous picture, picture
  clock_crop "$ref_window" "$2"
  ! same_pixels "$1" "$2"
}
shown=""
previous=$xvfb_work/reference/first.png
for delta in $(seq 5 -1 -90); do
  [ -n "$ref_window" ] || break
  date -d "@$((expected + delta))" '+%F %T' >"$reference_clock"
  wait_until 5 "the reference's tick" redrawn "$previous" "$xvfb_work/reference/$delta.png"
  previous=$xvfb_work/reference/$delta.png
  if same_pixels "$xvfb_work/shown.png" "$xvfb_work/reference/$delta.png"; then
    shown=$delta
    break
  fi
done
stop_tree "$ref_pid"
kill -CONT "$app_pid"
xdotool windowmap "$window"
check "it shows the faked clock's second, $(date -d "@$expected" '+%F %T') (seconds off: ${shown:-out of +5..-90})" \
  test -n "$shown"
alive || echo "FAIL: hourglow ended at the end"
echo "figures each minute: $xvfb_work/figures.log"
[ "$failures" -eq 0 ] && alive
