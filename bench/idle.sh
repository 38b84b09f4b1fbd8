#!/usr/bin/env bash
# Idle cost beside a peer: runs hourglow, quizglow and `xclock -d -update 1`
# side by side on one virtual display for a while and prints, for each, the
# CPU seconds used, the peak resident memory and the time from start to the
# first painted frame.
# Usage: bench/idle.sh [run folder with the programs] [seconds]
set -uo pipefail
run_dir=$(cd "${1:-build/release/run}" && pwd)
seconds=${2:-60}
work=$(mktemp -d)
source "$(dirname "$0")/../tests/xvfb_lib.sh"
xvfb_require Xvfb xwd convert xdotool xclock
xvfb_start "$work" 1280x800
xsetroot -solid '#3366aa'

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits for a visible window named $1 of $2 x $3 px ("any" width matches all)
# whose picture has more than one colour; prints its id.
wait_painted() {
  local id size
  for _ in $(seq 1000); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      { [ "$2" = any ] || [ "$WIDTH" = "$2" ]; } && { [ "$3" = any ] || [ "$HEIGHT" = "$3" ]; } || continue
      if [ "$(xwd -silent -id "$id" 2>/dev/null | convert xwd:- -format '%k' info: 2>/dev/null)" -gt 1 ] 2>/dev/null; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.01
  done
  return 1
}

declare -A pid first
start() {  # name, window name, width, height, command...
  local name=$1 title=$2 w=$3 h=$4
  shift 4
  local t0
  t0=$(now_ms)
  (cd "$run_dir" && exec "$@") >/dev/null 2>&1 &
  pid[$name]=$!
  xvfb_children+=("${pid[$name]}")
  if wait_painted "$title" "$w" "$h" >/dev/null; then
    first[$name]=$(($(now_ms) - t0))
  else
    first[$name]="never"
  fi
}

start xclock xclock any any xclock -d -update 1
start hourglow '하운검협록-시간' 187 62 ./hourglow
if [ -x "$run_dir/quizglow" ]; then
  start quizglow '포롱벨' any 50 ./quizglow
fi

cpu_ns() {  # CPU time of a process so far, ns
  cut -d' ' -f1 "/proc/$1/schedstat"
}
# The steady cost is counted from 10 s after the start, past the start-up work.
sleep 10
declare -A warm
for name in "${!pid[@]}"; do warm[$name]=$(cpu_ns "${pid[$name]}"); done
sleep $((seconds - 10))

peak_mib() {
  awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

printf '| Program | CPU s in %s s, start included | CPU ms per minute, steady | Peak resident memory (MiB) | First painted frame (ms) |\n' "$seconds"
printf '|---|---|---|---|---|\n'
for name in xclock hourglow quizglow; do
  p=${pid[$name]:-}
  if [ -n "$p" ] && [ -d "/proc/$p" ]; then
    now=$(cpu_ns "$p")
    printf '| %s | %.2f | %d | %s | %s |\n' "$name" "$(awk -v n="$now" 'BEGIN { print n / 1e9 }')" \
      $(((now - warm[$name]) * 60 / (seconds - 10) / 1000000)) "$(peak_mib "$p")" "${first[$name]}"
  else
    printf '| %s | not running | | |\n' "$name"
  fi
done
rm -rf "$work"
