#!/usr/bin/env bash
# Runs the benchmarks of a Release build folder and times `gameclock day`.
set -euo pipefail
build_dir=${1:-build/bench}
for b in "$build_dir"/bench/bench_*; do
  # Programs only, not the folders moc makes beside them.
  if [ -f "$b" ] && [ -x "$b" ]; then
    "$b" --benchmark_min_time=0.5
  fi
done
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --warmup 2 --runs 10 "$build_dir/run/gameclock day > /dev/null"
else
  /usr/bin/time -v "$build_dir/run/gameclock" day >/dev/null
fi
# The programs' idle cost beside their peers, on a virtual display.
if command -v Xvfb >/dev/null 2>&1; then
  "$(dirname "$0")/../bench/idle.sh" "$build_dir/run" 60 "$build_dir/bench/qt-label-clock"
  # ...and where their wake-ups come from.
  if command -v strace >/dev/null 2>&1; then
    "$(dirname "$0")/../bench/wakeups.sh" "$build_dir/run" 60 "$build_dir/bench/qt-label-clock"
  fi
fi
