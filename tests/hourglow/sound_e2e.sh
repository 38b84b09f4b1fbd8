#!/usr/bin/env bash
# The real hourglow against a real PulseAudio server (a null sink, no sound
# card) that hangs: stopped with SIGSTOP before the program starts, or after
# the first sound. Every popup of a pass still shows at once, the clock goes
# on, and the sound that cannot start is told in one line on stderr. Without
# an alarm list nothing of the sound system is loaded. The X server ending
# while the sound server is stopped ends the program with status 1 and Qt's
# one line, whether a sound is still waiting for the server or not.
# Usage: sound_e2e.sh <run folder with hourglow> <work dir>. Exit 77: skipped.
set -uo pipefail
run_dir=$1
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb import convert xdotool pulseaudio pactl
xvfb_start "$2" 1024x768
xsetroot -solid '#3366aa'
faketime_lib=$(faketime_library) || exit 77

pulse_start "$xvfb_work" || { echo "SKIP: pulseaudio did not start"; exit 77; }
# Each sound the server has played out ends a stream on it.
pactl subscribe >"$xvfb_work/pulse-events.log" 2>&1 &
xvfb_children+=($!)
played_out() {
  grep -c "'remove' on sink-input" "$xvfb_work/pulse-events.log"
}
sounds_played() {  # count
  local n
  n=$(played_out)
  echo "$n sounds played out"
  test "$n" -ge "$1"
}

# The program folder: hourglow and its sound module beside an alarm list
# (none for "quiet"); the working folder holds the list and the sound too.
# The programs' clock is the real one moved by an offset in a file, so that
# the script can set it to a moment whatever the machine's load.
clock_file=$xvfb_work/faketime
set_clock() {  # "YYYY-MM-DD HH:MM:SS"
  local offset=$(($(date -d "$1" +%s) - $(date +%s)))
  if [ "$offset" -ge 0 ]; then echo "+$offset" >"$clock_file"; else echo "$offset" >"$clock_file"; fi
}
app_pid=""
start_app() {  # folder, alarm list text or "", fake start time
  local folder=$xvfb_work/$1
  mkdir -p "$folder"
  cp "$run_dir/hourglow" "$run_dir/libgameclock-clocks.so" "$run_dir/libgameclock-sound.so" "$run_dir/lunexa00.wav" "$folder/"
  [ -n "$2" ] && printf '%b' "$2" >"$folder/lunexa.gogo"
  set_clock "$3"
  (cd "$folder" &&
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 FAKETIME_DONT_FAKE_MONOTONIC=1 \
      FAKETIME_TIMESTAMP_FILE=$clock_file FAKETIME_NO_CACHE=1 LD_PRELOAD=$faketime_lib \
      exec ./hourglow) >"$folder/app.log" 2>&1 &
  app_pid=$!
  xvfb_children+=("$app_pid")
  if ! xvfb_wait_window '하운검협록-시간' >/dev/null; then
    echo "FAIL: the window did not come up"; cat "$folder/app.log"; exit 1
  fi
}
stop_app() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
}
mapped() {  # library name: is it mapped into the program?
  grep -q "$1" "/proc/$app_pid/maps"
}
# The light green of real-time popups along the top rows of cascade place n (0 = lowest).
popup_at() {  # screenshot, place
  popup_drawn "$1" "$2" 153 255 153
}
# The clock's real time, as pixels: it changes every second.
clock_pixels() {
  local id
  id=$(xdotool search --onlyvisible --name '하운검협록-시간' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -window root -crop "70x18+$((X + 4))+$((Y + 40))" rgb:- | md5sum
}
# Whether the clock shows other pixels than $1 (clock_pixels) now.
clock_moved_on() {  # pixels before
  local now
  now=$(clock_pixels)
  echo "clock pixels $now"
  test "$now" != "$1"
}
dropped_lines() {  # folder
  grep -c 'did not start' "$xvfb_work/$1/app.log"
}
# Whether screenshot $1, taken now, shows the popups at places 0 to $2 - 1.
popups_shown() {  # screenshot, count
  local n
  screenshot "$1" || return 1
  for ((n = 0; n < $2; n++)); do popup_at "$1" "$n" || break; done
  echo "$n of $2 popups drawn"
  [ "$n" -eq "$2" ]
}
# Takes screenshot $1 until the popups at places 0 to $2 - 1 show, 10 s at most.
wait_popups() {  # screenshot, count
  wait_until 10 "$2 popups in $1" popups_shown "$1" "$2"
}
# Waits up to 5 s for a line about a sound that did not start.
wait_dropped() {  # folder
  wait_until 5 "a line about a sound that did not start" \
    sh -c "grep 'did not start' '$xvfb_work/$1/app.log'"
  sleep 0.5  # a real interval: a second line would follow at once
}
three_alarms='header\n1|7|00:00|23:59|0|one|m|\n2|7|00:00|23:59|0|two|m|\n3|7|00:00|23:59|0|three|m|\n'

# 1. No alarm list: no sound, and no sound library in the process.
start_app quiet "" "2026-12-19 12:00:00"
sleep 2  # a real interval: two ticks, in which nothing may load them
check "without an alarm list libcanberra is not loaded" bash -c "! grep -q libcanberra /proc/$app_pid/maps"
check "without an alarm list the sound module is not loaded" bash -c "! grep -q gameclock-sound /proc/$app_pid/maps"
stop_app

# 2. The server stopped before the start: the first pass's three popups at
# once, the clock ticking while the sound hangs, one line for the sound.
kill -STOP "$pa_pid"
start_app stopped "$three_alarms" "2026-12-19 12:00:00"
wait_popups stopped 3
for n in 0 1 2; do
  check "server stopped: popup $((n + 1)) of the first pass shows" popup_at stopped "$n"
done
check "server stopped: the clock goes on" \
  wait_until 3 "the next tick" clock_moved_on "$(clock_pixels)"
wait_dropped stopped
check "server stopped: one line for the sound that did not start" test "$(dropped_lines stopped)" = 1
# Closing the window with its "X" ends the program at once, the sound thread
# still waiting for the server.
for w in $(xdotool search --onlyvisible --name '하운검협록-시간'); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$WIDTH" = 187 ] && break
done
# The X shows while the pointer is over the clock.
xdotool mousemove $((X + 90)) $((Y + 50))
wait_until 5 "the clock's X" screenshot_count x-button -lt 150 $((X + 164)) $((Y + 10)) 15 15 51 102 170
xdotool mousemove $((X + 171)) $((Y + 17)) click 1
check "server stopped: its X ends the program" \
  wait_until 5 "the program to end" sh -c "! kill -0 $app_pid 2>/dev/null"
if ! kill -0 "$app_pid" 2>/dev/null; then
  wait "$app_pid"
  check "server stopped: ... with status 0" test $? = 0
fi
stop_app
kill -CONT "$pa_pid"

# 3. The server stops after the first sound has played: the pass at 20:00:00
# shows its three popups beside the one still open, and the clock goes on.
played=$(played_out)
start_app later "header\n1|7|19:00|19:59|0|first|m|\n2|7|20:00|20:30|0|two|m|\n3|7|20:00|20:30|0|three|m|\n4|7|20:00|20:30|0|four|m|\n" \
  "2026-12-19 19:59:30"
check "the first sound loads libcanberra" wait_until 3 "libcanberra" mapped libcanberra
check "the first sound plays out" wait_until 5 "the first sound" sounds_played $((played + 1))
kill -STOP "$pa_pid"
set_clock "2026-12-19 19:59:59"
wait_popups later 4
for n in 0 1 2 3; do
  check "server stopped later: popup $((n + 1)) shows" popup_at later "$n"
done
check "server stopped later: the clock goes on" \
  wait_until 3 "the next tick" clock_moved_on "$(clock_pixels)"
wait_dropped later
check "server stopped later: one line for the sound that did not start" \
  test "$(dropped_lines later)" = 1
kill -CONT "$pa_pid"
stop_app

# 4. The X server ends while the sound server is stopped: once while the
# first sound still waits for it, once after a sound has played.
x_gone() {  # folder, what
  local log=$xvfb_work/$1/app.log
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  wait "$app_pid"
  check_eq "X server gone, $2: the exit status" "$?" 1
  check "X server gone, $2: Qt's one line" grep -q 'X11 connection broke' "$log"
  check "X server gone, $2: no assertion of the sound system" bash -c "! grep -q Assertion '$log'"
  kill -CONT "$pa_pid"
  # A new X server for what follows.
  exec 3>"$xvfb_work/display-$1"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$xvfb_work/xvfb-$1.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  wait_until 10 "a new X server" test -s "$xvfb_work/display-$1"
  export DISPLAY=":$(head -n1 "$xvfb_work/display-$1")"
}
kill -STOP "$pa_pid"
start_app gone-waiting "$three_alarms" "2026-12-19 12:00:00"
wait_popups gone-waiting 3
x_gone gone-waiting "a sound waiting for the stopped sound server"
played=$(played_out)
start_app gone-idle "$three_alarms" "2026-12-19 12:00:00"
wait_until 5 "libcanberra" mapped libcanberra
wait_until 5 "the sound to play out" sounds_played $((played + 1))
kill -STOP "$pa_pid"
x_gone gone-idle "the sound server stopped after a sound"

# 5. The sound server ends under the running clock and a new one starts at
# the same place: the alarm while none runs is told in one line (ALSA, tried
# then, says nothing of its own), and the next alarm's sound plays on the new
# server, told once.
pulse_restart() {  # ends the server, starts another on its socket
  kill "$pa_pid"
  wait "$pa_pid" 2>/dev/null
  [ "${1:-}" = "start" ] || return 0
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disallow-module-loading \
    -L module-null-sink -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/native auth-anonymous=1" \
    >>"$xvfb_work/pulseaudio.log" 2>&1 &
  pa_pid=$!
  xvfb_children+=("$pa_pid")
  wait_until 10 "the new sound server" sh -c 'pactl info >/dev/null'
  pactl subscribe >"$xvfb_work/pulse-events-new.log" 2>&1 &
  xvfb_children+=($!)
  sleep 0.5  # a real interval: the subscription is made
}
output_lines() {  # folder
  grep -cE 'no sound output|has gone away' "$xvfb_work/$1/app.log"
}
played=$(played_out)
start_app restart "header\n1|7|12:00|12:01|0|first|m|\n2|7|12:05|12:06|0|second|m|\n3|7|12:10|12:11|0|third|m|\n" \
  "2026-12-19 11:59:57"
check "restart: the first sound plays out" wait_until 10 "the first sound" sounds_played $((played + 1))
pulse_restart
set_clock "2026-12-19 12:04:58"
check "restart: the alarm without a server is told" \
  wait_until 10 "a line about the output" sh -c "grep -q 'has gone away' '$xvfb_work/restart/app.log'"
pulse_restart start
set_clock "2026-12-19 12:09:58"
check "restart: the next alarm's sound plays on the new server" \
  wait_until 10 "a stream on the new server" grep -q "'new' on sink-input" "$xvfb_work/pulse-events-new.log"
check "restart: ... and that is told" \
  wait_until 5 "the line" grep -q 'lunexa00.wav: the sound plays again' "$xvfb_work/restart/app.log"
check_eq "restart: one line while the output was gone" "$(output_lines restart)" 1
check "restart: the line names the sound by its absolute path" \
  grep -q "$xvfb_work/restart/lunexa00.wav: the sound server has gone away" "$xvfb_work/restart/app.log"
check "restart: no line of ALSA's own" bash -c "! grep -q 'ALSA lib' '$xvfb_work/restart/app.log'"
stop_app

for f in quiet stopped later gone-waiting gone-idle restart; do
  [ "$failures" -eq 0 ] || { echo "--- $f/app.log"; cat "$xvfb_work/$f/app.log"; }
done
echo "screenshots: $xvfb_work/stopped.png $xvfb_work/later.png"
[ "$failures" -eq 0 ]
