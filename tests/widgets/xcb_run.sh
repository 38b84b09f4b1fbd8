#!/usr/bin/env bash
# Runs a Qt test program on a private Xvfb display through Qt's X11 platform,
# for what the offscreen platform cannot show (a backing store with an alpha
# channel).
# Usage: xcb_run.sh <work dir> <program> [args...]. Exit 77: skipped.
set -uo pipefail
source "$(dirname "$0")/../xvfb_lib.sh"
xvfb_require Xvfb
xvfb_start "$1" 640x480
"${@:2}"
