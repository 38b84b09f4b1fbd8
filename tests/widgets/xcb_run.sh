#!/usr/bin/env bash
# Runs a Qt Test program through Qt's X11 platform on an Xvfb display of its
# own without a window manager, for what the offscreen platform cannot show
# (a backing store with an alpha channel, the X stacking).
# Usage: xcb_run.sh <work dir> <program> [test functions...]. Exit 77: skipped.
set -uo pipefail
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb
xvfb_start "$1" 1024x768
"$2" "${@:3}" &
xvfb_children+=("$!")
wait "$!"
