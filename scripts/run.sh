#!/usr/bin/env bash
# Starts a program from the build folder. Until the desktop programs exist it
# runs the command-line clock.
set -euo pipefail
build_dir=$1
app=$2
if [ -x "$build_dir/$app/$app" ]; then
  exec "$build_dir/$app/$app"
fi
exec "$build_dir/cli/gameclock" now
