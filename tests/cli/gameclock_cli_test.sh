#!/usr/bin/env bash
# Runs the real gameclock binary: outputs, exit statuses, nothing on stdout on errors.
#   gameclock_cli_test.sh [runner...] <gameclock>
# (a cross build's gameclock.exe after the runner that starts it: Wine)
set -u
bin=("$@")
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # expect <name> <status> <stdout-pattern|-> -- args...
  local name=$1 status=$2 pattern=$3
  shift 4
  local out err rc
  out=$("${bin[@]}" "$@" 2>"$work/expect-err")
  rc=$?
  err=$(cat "$work/expect-err")
  if [ "$rc" -ne "$status" ]; then
    echo "FAIL $name: status $rc, wanted $status (stderr: $err)"; failures=$((failures + 1)); return
  fi
  if [ "$pattern" = "-" ]; then
    if [ -n "$out" ] || [ -z "$err" ]; then
      echo "FAIL $name: wanted a message on stderr only (stdout: $out)"; failures=$((failures + 1))
    fi
  elif ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: stdout '$out' does not match '$pattern'"; failures=$((failures + 1))
  fi
}

expect "at" 0 '^14:03:24  미\(13\)>06:47>신\(15\)  53%$' -- at 00:10:00
expect "at json" 0 '"percentage": 53}$' -- at 00:10:00 --json
expect "now" 0 '^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]  .+%$' -- now
expect "default is now" 0 '%$' --
expect "table" 0 '^1	43	축시' -- table --at 14:10:00
expect "help" 0 'Usage' -- --help
expect "version" 0 '^gameclock ' -- --version
expect "hour 25" 2 - -- at 25:00:00
expect "minute 60" 2 - -- at 12:60:00
expect "short time" 2 - -- at 1:2
expect "missing time" 2 - -- at
expect "unknown subcommand" 2 - -- bogus
expect "bad table time" 2 - -- table --at 24:00:00
expect "simulate, work area without a height" 2 - -- simulate /dev/null --from "2024-06-01 00:00:00" \
  --to "2024-06-01 00:00:01" --work-area 1024
# Arguments no command takes are named in the order given, each quoted, with
# control characters escaped (an escape sequence must not reach the terminal).
stderr_is() {  # name, wanted stderr, args...
  local name=$1 wanted=$2 err
  shift 2
  err=$("${bin[@]}" "$@" 2>&1 >/dev/null)
  if [ "$err" != "$wanted" ]; then
    echo "FAIL $name: stderr '$err', wanted '$wanted'"; failures=$((failures + 1))
  fi
}
stderr_is "unexpected arguments in order" \
  "gameclock: arguments that no command takes: 'b' 'c' 'd'" check a b c d
stderr_is "unexpected arguments without a command" \
  "gameclock: arguments that no command takes: 'x' 'y'" x y
stderr_is "control characters escaped" \
  "gameclock: arguments that no command takes: '\\x1b[31mred' 'tab\\there' '\\u009b2J'" \
  check a $'\e[31mred' $'tab\there' $'\xc2\x9b2J'
stderr_is "control characters escaped in other messages" \
  "gameclock: '\\x1b]0;title\\x07' is not a time of day (HH:MM:SS, 00:00:00 to 23:59:59)" \
  at $'\e]0;title\a'

lines=$("${bin[@]}" day | wc -l)
[ "$lines" -eq 86401 ] || { echo "FAIL day: $lines lines"; failures=$((failures + 1)); }

{
  echo header
  for i in $(seq 100); do echo "$i|7|00:00|23:59|0|title $i|message $i|"; done
} >"$work/lunexa.gogo"
# 16,800 lines: more than a pipe and the output buffer hold.
week=(simulate "$work/lunexa.gogo" --from "2026-12-19 00:00:00" --to "2026-12-26 00:00:00")

# Output that cannot be written: status 1 and one message naming the cause,
# whatever the subcommand. A closed stdout, a full disk, and a reader gone
# with SIGPIPE ignored, where the command must stop at the first failed write.
write_fails() {  # name, output (closed, full or gone), cause, args...
  local name=$1 output=$2 cause=$3
  shift 3
  local rc
  case $output in
    closed) "${bin[@]}" "$@" >&- 2>"$work/err"; rc=$? ;;
    full) "${bin[@]}" "$@" >/dev/full 2>"$work/err"; rc=$? ;;
    gone) (trap '' PIPE; "${bin[@]}" "$@" 2>"$work/err" | head -c 1 >/dev/null; exit "${PIPESTATUS[0]}"); rc=$? ;;
  esac
  if [ "$rc" -ne 1 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qE "$cause" "$work/err"; then
    echo "FAIL $name: status $rc, wanted 1 and one line about '$cause' (stderr: $(cat "$work/err"))"
    failures=$((failures + 1))
  fi
}
# The causes in the words of Linux, and of Wine and Windows.
closed="Bad file descriptor|[Ii]nvalid handle|handle is invalid"
full="No space left|Disk full|not enough space"
gone="Broken pipe|Pipe not connected|pipe is being closed"
write_fails "now, stdout closed" closed "$closed" now
write_fails "now --json, stdout closed" closed "$closed" now --json
write_fails "at --json, disk full" full "$full" at 00:10:00 --json
write_fails "day, disk full" full "$full" day
write_fails "day, reader gone" gone "$gone" day
write_fails "table, disk full" full "$full" table --at 14:10:00
write_fails "check, disk full" full "$full" check "$work/lunexa.gogo"
write_fails "check, stdout closed" closed "$closed" check "$work/lunexa.gogo"
write_fails "simulate, disk full" full "$full" "${week[@]}"
write_fails "simulate, reader gone" gone "$gone" "${week[@]}"
write_fails "help, disk full" full "$full" --help

# Started without standard input and error: the output as usual; without all
# three, still the lost-output status.
out=$("${bin[@]}" at 00:10:00 <&- 2>&-)
rc=$?
if [ "$rc" -ne 0 ] || [ "$out" != "14:03:24  미(13)>06:47>신(15)  53%" ]; then
  echo "FAIL at, stdin and stderr closed: status $rc, stdout '$out'"; failures=$((failures + 1))
fi
# (Not under Wine, whose own files take the closed descriptors before the
# program starts: Windows itself leaves a missing handle missing.)
if [ -z "${GAMECLOCK_UNDER_WINE:-}" ]; then
  "${bin[@]}" check "$work/lunexa.gogo" <&- >&- 2>&-
  rc=$?
  [ "$rc" -eq 1 ] || { echo "FAIL check, all three closed: status $rc, wanted 1"; failures=$((failures + 1)); }
fi

# simulate takes a leap year at most (the unit test shows a year is taken).
expect "simulate longer than 366 days" 2 - -- simulate "$work/lunexa.gogo" \
  --from "0001-01-01 00:00:00" --to "9999-12-31 23:59:59"
[ "$failures" -eq 0 ] && echo "gameclock cli: all checks passed"
exit $((failures > 0))
