#!/usr/bin/env bash
# gameclock.exe prints what the Linux gameclock prints, byte for byte, with
# the same exit status: a day of readings, the table, a week of alarms (an
# example list in UTF-8 and one of 100 alarms in code page 949), the JSON
# readout, the check, and the current reading against the local clock.
#   windows_output_test.sh <Linux gameclock> <runner...> <gameclock.exe>
set -u
linux=$1
shift
windows=("$@")
if [ ! -x "$linux" ]; then
  echo "no Linux gameclock at $linux: make test builds it before this"
  exit 77
fi
# The Linux one of make test is built with AddressSanitizer.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$(dirname "$0")/../../data/lunexa.gogo" "$work/example.gogo"
{
  printf 'no|kind|start|end|weekday|title|message|\r\n'
  for i in $(seq 100); do
    printf '%d|%d|%02d:%02d|%02d:%02d|%d|\xC3\xB5\xC7\xCF %d|\xC7\xCF\xBF\xEE\xB0\xCB//%d|\r\n' \
      "$i" $((i % 3 == 0 ? 7 : i % 3 == 1 ? 5 : 6)) $((i % 24)) $((i % 60)) $(((i * 7) % 24)) \
      $(((i * 13) % 60)) $((i % 3 == 0 ? i % 8 : 0)) "$i" "$i"
  done
} >"$work/cp949.gogo"

same() {  # same <name> <args...>: both builds' stdout, stderr and status
  local name=$1
  shift
  "$linux" "$@" >"$work/linux.out" 2>"$work/linux.err"
  echo "status $?" >>"$work/linux.err"
  "${windows[@]}" "$@" >"$work/windows.out" 2>"$work/windows.err"
  echo "status $?" >>"$work/windows.err"
  for stream in out err; do
    if ! cmp -s "$work/linux.$stream" "$work/windows.$stream"; then
      echo "FAIL $name: the std$stream differs (Linux <, Windows >):"
      diff "$work/linux.$stream" "$work/windows.$stream" | head -5
      failures=$((failures + 1))
    fi
  done
}

week=(--from "2026-12-19 00:00:00" --to "2026-12-26 00:00:00")
same "day" day
for at in 00:00:00 05:59:59 14:10:00 23:59:59; do
  same "table at $at" table --at "$at"
  same "at $at --json" at "$at" --json
done
same "simulate the example list over a week" simulate "$work/example.gogo" "${week[@]}"
same "simulate 100 code page 949 alarms over a week" simulate "$work/cp949.gogo" "${week[@]}"
same "simulate on a 1024x768 work area" simulate "$work/cp949.gogo" "${week[@]}" --work-area 1024x768
same "check the example list" check "$work/example.gogo"
same "check 100 code page 949 alarms" check "$work/cp949.gogo"
# A path no code page holds, given on the command line.
wide=$work/"시간표 🕰"
mkdir -p "$wide"
cp "$work/cp949.gogo" "$wide/목록.gogo"
same "check a list in a Korean folder" check "$wide/목록.gogo"
same "simulate a list in a Korean folder" simulate "$wide/목록.gogo" "${week[@]}"
same "a missing list" simulate "$work/missing.gogo" "${week[@]}"
same "a bad time" at 24:00:00
# (The help of the commands that read the list names the system's folders.)
same "help of day" day --help
same "help of table" table --help

# In a console (Wine's, on a terminal): the same characters, whatever the
# console's code page, and the same exit statuses. The console draws blanks
# and tabs as cursor moves and wraps long lines: the rest is compared.
if command -v script >/dev/null 2>&1; then
  for args in "at 00:10:00" "table --at 14:10:00" "at 24:00:00"; do
    expected=$({ "$linux" $args 2>&1; echo "status $?"; } | tr -d ' \t\n')
    # shellcheck disable=SC2016
    shown=$(LANG=C.UTF-8 script -qec "$(printf '%q ' "${windows[@]}") $args; echo \"status \$?\"" /dev/null |
      sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d ' \t\r\n')
    if [ "$shown" != "$expected" ]; then
      echo "FAIL $args in a console: shown"
      echo "$shown" | head -3
      echo "wanted"
      echo "$expected" | head -3
      failures=$((failures + 1))
    fi
  done
fi

# The local clock: the Windows reading lies between two Linux ones.
for zone in UTC Asia/Seoul America/St_Johns; do
  before=$(TZ=$zone "$linux" now)
  reading=$(TZ=$zone "${windows[@]}" now)
  after=$(TZ=$zone "$linux" now)
  if [ "$reading" != "$before" ] && [ "$reading" != "$after" ]; then
    echo "FAIL now in $zone: Windows '$reading', Linux '$before' then '$after'"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "gameclock.exe and the Linux gameclock agree"
exit $((failures > 0))
