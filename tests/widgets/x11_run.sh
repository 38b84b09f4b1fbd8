#!/usr/bin/env bash
# Runs a Qt Test program on the xcb platform, on an Xvfb display of its own
# without a window manager.
# Usage: x11_run.sh <program> <work dir> [test functions...]. Exit 77: skipped.
set -uo pipefail
program=$1
work=$2
shift 2
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb
xvfb_start "$work" 1024x768
"$program" "$@" &
xvfb_children+=("$!")
wait "$!"
