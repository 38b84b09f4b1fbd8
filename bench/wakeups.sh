#!/usr/bin/env bash
# Where an idle clock's wake-ups come from: hourglow, quizglow and the bare
# Qt label clock side by side on one Xvfb display, each under strace, and for
# a minute (after 10 s to settle) every poll that slept and woke counted by
# thread and by cause (a timer, or the descriptors that were ready, named from
# /proc). The programs run from a folder without an alarm list, as in
# bench/idle.sh, whose wake-up count is larger: it counts every sleep of every
# thread, so a thread's wait for an answer that the X thread reads adds one to
# each such poll here.
# Usage: bench/wakeups.sh [run folder] [seconds] [label clock]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run_dir=$(cd "${1:-build/release/run}" && pwd)
seconds=${2:-60}
label_clock=$(realpath -q "${3:-$run_dir/../../bench/bench/qt-label-clock}")
work=$(mktemp -d)
source "$here/../tests/xvfb_lib.sh"
xvfb_require Xvfb strace python3
xvfb_start "$work" 1280x800
trap 'xvfb_cleanup; rm -rf "$work"' EXIT

app_dir=$work/apps
mkdir -p "$app_dir"
for f in hourglow quizglow libgameclock-clocks.so libgameclock-sound.so lunexa.quiz; do
  [ -e "$run_dir/$f" ] && cp "$run_dir/$f" "$app_dir/"
done
declare -A tracer
for name in hourglow quizglow qt-label-clock; do
  program=$app_dir/$name
  [ "$name" = qt-label-clock ] && program=$label_clock
  (cd "$app_dir" && exec strace -f -tt -e trace=poll,ppoll -o "$work/$name.trace" "$program") \
    >"$work/$name.log" 2>&1 &
  tracer[$name]=$!
  xvfb_children+=("$!")
done
sleep 10
# The threads and descriptors by name, for the counts.
for name in "${!tracer[@]}"; do
  pid=$(pgrep -P "${tracer[$name]}")
  for task in /proc/"$pid"/task/*; do echo "${task##*/} $(cat "$task/comm")"; done >"$work/$name.threads"
  for fd in /proc/"$pid"/fd/*; do echo "fd ${fd##*/} $(readlink "$fd")"; done >"$work/$name.fds"
done
from=$(date +%H:%M:%S.%N)
sleep "$seconds"
to=$(date +%H:%M:%S.%N)
for name in hourglow quizglow qt-label-clock; do
  echo "== $name: wake-ups in $seconds s"
  python3 "$here/wakeups.py" "$work/$name.trace" "$work/$name.threads" "$from" "$to"
  grep -E '^fd [0-9]+ ' "$work/$name.fds" | grep -v -E '/dev/|\.so|\.ttf|\.otf|/usr/' | sed 's/^/    /'
done
