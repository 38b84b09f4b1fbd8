#!/usr/bin/env bash
# Runs a test program beside a private PulseAudio server with a null sink (its
# own runtime folder, home and socket), whose pid it passes in
# GAMECLOCK_TEST_PULSE_PID. Exit 77: skipped, no pulseaudio here.
# Usage: pulse_run.sh <work dir> <program> [args...]
set -uo pipefail
for tool in pulseaudio pactl; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$1
shift
rm -rf "$work" && mkdir -p "$work/home" && mkdir -m 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disallow-module-loading \
  -L module-null-sink -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/native auth-anonymous=1" \
  >"$work/pulseaudio.log" 2>&1 &
pa_pid=$!
trap 'kill -CONT "$pa_pid" 2>/dev/null; kill "$pa_pid" 2>/dev/null; wait "$pa_pid" 2>/dev/null' EXIT
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "SKIP: pulseaudio did not start"; cat "$work/pulseaudio.log"; exit 77; }
GAMECLOCK_TEST_PULSE_PID=$pa_pid "$@"
