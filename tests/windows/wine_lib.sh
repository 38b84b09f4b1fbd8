# Shared by the Windows end-to-end scripts, after xvfb_lib.sh: Wine on the
# display of xvfb_start, in a prefix of the run's own that is ended on exit.

wine_prefix=""

# Ends what ran in the prefix (wineserver -k ends its programs, then itself)
# and checks that nothing of it is left.
wine_cleanup() {
  [ -n "$wine_prefix" ] || return 0
  WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null
  WINEPREFIX=$wine_prefix wineserver -w 2>/dev/null
  local left
  left=$(wine_processes)
  if [ -n "$left" ]; then
    echo "FAIL: left running in $wine_prefix: $left"
    failures=$((failures + 1))
  fi
}

# The pids of the processes of this run's prefix (their WINEPREFIX is ours).
wine_processes() {
  local dir pid
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    { tr '\0' '\n' <"$dir/environ" | grep -qx "WINEPREFIX=$wine_prefix"; } 2>/dev/null && echo "$pid"
  done | paste -sd' '
}

# A fresh prefix under folder $1, made on the display, and a wineserver kept
# running for it, started without the programs' fixed clock.
wine_start() {  # work dir
  xvfb_require wine wineserver wineboot
  wine_prefix=$1/wineprefix
  # No Mono or Gecko: the programs need neither, and their installers ask.
  export WINEPREFIX=$wine_prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=${WINEDEBUG:--all}
  trap 'wine_cleanup; xvfb_cleanup; [ "$failures" -eq 0 ] || exit 1' EXIT
  if ! wineboot -i >"$1/wineboot.log" 2>&1; then
    echo "FAIL: the Wine prefix was not made"
    cat "$1/wineboot.log"
    exit 1
  fi
  wineserver -p
}

# The folder $2, where zip $1 is unpacked, for the programs to run from.
unpack_zip() {  # zip folder
  if [ ! -f "$1" ]; then
    echo "FAIL: no $1 (make windows builds it)"
    exit 1
  fi
  rm -rf "$2"
  mkdir -p "$2"
  unzip -q "$1" -d "$2"
}
