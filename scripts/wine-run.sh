#!/usr/bin/env bash
# Runs a program of the Windows cross build through Wine (the build's
# CMAKE_CROSSCOMPILING_EMULATOR):
#   scripts/wine-run.sh <prefix folder> [runtime folder...] -- <program.exe> [args...]
# in a Wine prefix of the build's own, made on the first run (under a lock:
# tests start side by side), with the MinGW runtime DLLs found in the
# runtime folders. Wine says nothing of its own (WINEDEBUG).
set -euo pipefail
prefix=$1
shift
runtime=
while [ "$1" != -- ]; do
  runtime+="${runtime:+;}Z:$1"
  shift
done
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs them, and without them Wine asks to
# download them.
export WINEDLLOVERRIDES="mscoree=;mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
if [ ! -f "$prefix/.made" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/.made" ]; then
      wineboot --init >/dev/null 2>&1 || true
      wineserver --wait || true
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi
# Wine 10's Wayland driver says on stderr when there is no runtime folder (a
# fresh container, `env -i`): a private one keeps the programs' own output
# alone.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$prefix.runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
export WINEPATH="$runtime${WINEPATH:+;$WINEPATH}"
exec wine "$@"
