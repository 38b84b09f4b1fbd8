#!/usr/bin/env bash
# Idle cost beside the peers a user might pick instead: runs hourglow,
# quizglow, `xclock -d -update 1`, conky with a one-line clock and a bare Qt 6
# label clock (the toolkit's floor, built with the benchmarks) side by side on
# one virtual display for a while, and prints for each the CPU time used (all
# of it, and per minute once past the start), its wake-ups per minute once past
# the start (the times any of its threads slept and was woken: the voluntary
# context switches of all its threads, counted without a tracer), the peak
# resident memory, the private memory (USS: the pages no other process shares)
# and the time from start to the first painted frame.
#
# The programs run from a folder of their own without an alarm list (and so
# without sound), as most users run them; quizglow has its quiz file.
# Usage: bench/idle.sh [run folder with the programs] [seconds] [label clock]
set -uo pipefail
run_dir=$(cd "${1:-build/release/run}" && pwd)
seconds=${2:-60}
label_clock=$(realpath -q "${3:-$run_dir/../bench/qt-label-clock}")
work=$(mktemp -d)
source "$(dirname "$0")/../tests/xvfb_lib.sh"
xvfb_require Xvfb xwd convert xdotool xclock conky
xvfb_start "$work" 1280x800
xsetroot -solid '#3366aa'

app_dir=$work/apps
mkdir -p "$app_dir"
for f in hourglow quizglow libgameclock-clocks.so libgameclock-sound.so lunexa.quiz; do
  [ -e "$run_dir/$f" ] && cp "$run_dir/$f" "$app_dir/"
done

cat >"$work/conky.conf" <<'EOF'
conky.config = {
    out_to_x = true, out_to_console = false, own_window = true, own_window_type = 'normal',
    own_window_title = 'conky-clock', own_window_colour = 'black', own_window_transparent = false,
    double_buffer = true, use_xft = true, font = 'DejaVu Sans:size=20', default_color = 'white',
    alignment = 'top_left', gap_x = 20, gap_y = 20, update_interval = 1, total_run_times = 0,
    background = false,
};
conky.text = [[${time %H:%M:%S}]];
EOF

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

names=()
declare -A pid first
start() {  # name, window name, width, height, command...
  local name=$1 title=$2 w=$3 h=$4
  shift 4
  local t0
  t0=$(now_ms)
  (cd "$app_dir" && exec "$@") >/dev/null 2>&1 &
  pid[$name]=$!
  names+=("$name")
  xvfb_children+=("${pid[$name]}")
  local id
  if id=$(wait_painted "$title" "$w" "$h"); then
    first[$name]=$(($(now_ms) - t0))
    # Each on a spot of its own: a window stacked on another would repaint
    # whenever the one above changes its shape, which no single program costs.
    xdotool windowmove "$id" $((20 + 250 * (${#names[@]} - 1))) 400
  else
    first[$name]="never"
  fi
}

start xclock xclock any any xclock -d -update 1
start conky conky-clock any any conky -c "$work/conky.conf"
if [ -x "$label_clock" ]; then
  start qt-label-clock qt-label-clock 187 62 "$label_clock"
fi
start hourglow '하운검협록-시간' 187 62 ./hourglow
if [ -x "$app_dir/quizglow" ]; then
  start quizglow '포롱벨' any 50 ./quizglow
fi

cpu_ns() {  # CPU time of a process so far, ns
  cut -d' ' -f1 "/proc/$1/schedstat"
}
# Each sleep that ended is one voluntary context switch of the thread that
# slept: a poll that returned, or a wait for a reply another thread read.
sleeps() {  # of all threads of a process so far
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
# The steady cost is counted from 10 s after the start, past the start-up work.
sleep 10
declare -A warm warm_sleeps
for name in "${names[@]}"; do
  warm[$name]=$(cpu_ns "${pid[$name]}")
  warm_sleeps[$name]=$(sleeps "${pid[$name]}")
done
sleep $((seconds - 10))

peak_mib() {
  awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}
uss_mib() {
  awk '/^Private_(Clean|Dirty):/ { kb += $2 } END { printf "%.2f", kb / 1024 }' \
    "/proc/$1/smaps_rollup"
}

printf '| Program | CPU s in %s s, start included | CPU ms per minute, steady | Wake-ups per minute, steady | Peak resident memory (MiB) | Private memory, USS (MiB) | First painted frame (ms) |\n' "$seconds"
printf '|---|---|---|---|---|---|---|\n'
for name in "${names[@]}"; do
  p=${pid[$name]}
  if [ -d "/proc/$p" ]; then
    now=$(cpu_ns "$p")
    now_sleeps=$(sleeps "$p")
    printf '| %s | %.2f | %d | %d | %s | %s | %s |\n' "$name" "$(awk -v n="$now" 'BEGIN { print n / 1e9 }')" \
      $(((now - warm[$name]) * 60 / (seconds - 10) / 1000000)) \
      $(((now_sleeps - warm_sleeps[$name]) * 60 / (seconds - 10))) "$(peak_mib "$p")" "$(uss_mib "$p")" \
      "${first[$name]}"
  else
    printf '| %s | not running | | | | | |\n' "$name"
  fi
done
rm -rf "$work"
