#!/usr/bin/env bash
# Runs the real gameclock binary: outputs, exit statuses, nothing on stdout on errors.
set -u
bin=$1
failures=0

expect() {  # expect <name> <status> <stdout-pattern|-> -- args...
  local name=$1 status=$2 pattern=$3
  shift 4
  local out err rc
  out=$("$bin" "$@" 2>/tmp/gameclock-cli-err.$$)
  rc=$?
  err=$(cat /tmp/gameclock-cli-err.$$)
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
lines=$("$bin" day | wc -l)
[ "$lines" -eq 86401 ] || { echo "FAIL day: $lines lines"; failures=$((failures + 1)); }

rm -f /tmp/gameclock-cli-err.$$
[ "$failures" -eq 0 ] && echo "gameclock cli: all checks passed"
exit $((failures > 0))
