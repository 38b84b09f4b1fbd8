#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build folder of their own and
# runs each for a set time, one after the other:
#   scripts/fuzz.sh [build-folder] [seconds per target] [target...]
# New inputs go to <build-folder>/corpus/<target>, findings to
# <build-folder>/findings/. Without clang or its fuzzer runtime it says so and
# skips (exit 0); a finding exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/fuzz}
seconds=${2:-${FUZZ_SECONDS:-60}}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(textfile alarms clocktext quiz)

cc=${FUZZ_CC:-clang}
cxx=${FUZZ_CXX:-clang++}
if ! command -v "$cxx" >/dev/null 2>&1 || ! command -v "$cc" >/dev/null 2>&1; then
  echo "fuzz: $cxx not found; fuzzing skipped (install clang and libclang-rt-dev)"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: $cxx cannot build a libFuzzer program (no libclang-rt-dev?); fuzzing skipped"
  exit 0
fi

# The fuzz preset, in the folder and with the compilers given here.
cmake --preset fuzz -B "$build_dir" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build_dir" --target fuzzers -j "${JOBS:-$(nproc)}" >/dev/null

status=0
mkdir -p "$build_dir/findings"
for target in "${targets[@]}"; do
  bin=$build_dir/tests/fuzz/fuzz_$target
  [ -x "$bin" ] || continue
  corpus=$build_dir/corpus/$target
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build_dir/findings/$target-")
  [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="tests/fuzz/$target.dict")
  log=$build_dir/fuzz-$target.log
  if "$bin" "${options[@]}" "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no finding (corpus $(ls "$corpus" | wc -l) files)"
  else
    echo "fuzz $target: FINDING, see $log and $build_dir/findings/"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5 || true
    status=1
  fi
done
exit $status
