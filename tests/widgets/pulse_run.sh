#!/usr/bin/env bash
# Runs a test program beside a private PulseAudio server with a null sink (its
# own runtime folder, home and socket), whose pid it passes in
# GAMECLOCK_TEST_PULSE_PID. Exit 77: skipped, no pulseaudio here.
# Usage: pulse_run.sh <work dir> <program> [args...]
set -uo pipefail
source "$(dirname "$0")/../xvfb_lib.sh"
work=$1
shift
rm -rf "$work" && mkdir -p "$work"
pulse_start "$work" || { echo "SKIP: pulseaudio did not start"; exit 77; }
GAMECLOCK_TEST_PULSE_PID=$pa_pid "$@"
