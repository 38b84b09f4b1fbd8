# Shared by the Windows end-to-end scripts, after xvfb_lib.sh: Wine on the
# display of xvfb_start, in a prefix of the run's own that is ended on exit.

wine_prefix=""

# Ends what ran in the prefix (wineserver -k ends its programs, then itself)
# and checks that nothing of it is left.
wine_cleanup() {
  [ -n "$wine_prefix" ] || return 0
  # The programs the run started first, each by its pid; then the rest,
  # which also ends a Wine program that a loaded machine had not yet let
  # take its signal, before anything is waited for.
  local pid
  for pid in "${xvfb_children[@]}"; do
    stop_tree "$pid"
  done
  WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null
  WINEPREFIX=$wine_prefix timeout 60 wineserver -w 2>/dev/null
  # What has not ended 20 s after its signal is named and killed, so that
  # the run cannot hang on it.
  local _ left
  for _ in $(seq 200); do
    left=""
    for pid in "${xvfb_children[@]}"; do
      running "$pid" && left+=" $pid"
    done
    [ -z "$left" ] && break
    sleep 0.1
  done
  for pid in $left; do
    echo "killed $pid ($(cat "/proc/$pid/comm" 2>/dev/null)), which did not end on its signal"
    kill_tree "$pid"
  done
  for pid in "${xvfb_children[@]}"; do
    wait "$pid" 2>/dev/null
  done
  local left
  left=$(wine_processes)
  if [ -n "$left" ]; then
    echo "FAIL: left running in $wine_prefix: $left"
    failures=$((failures + 1))
  fi
}

# Whether process $1 is running: there, and not a zombie left to reap.
running() {  # pid
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

kill_tree() {  # pid
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do
    kill_tree "$child"
  done
  kill -9 "$1" 2>/dev/null
}

# The pids of Wine's processes (wineserver, the loader of each program) of
# this run's prefix: their WINEPREFIX is ours.
wine_processes() {
  local dir exe
  for dir in /proc/[0-9]*; do
    exe=$(readlink "$dir/exe" 2>/dev/null) || continue
    case $exe in /usr/lib/wine/*) ;; *) continue ;; esac
    { tr '\0' '\n' <"$dir/environ" | grep -qx "WINEPREFIX=$wine_prefix"; } 2>/dev/null && echo "${dir#/proc/}"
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

# The windows of the program with pid $1 that are mapped now, one id a line
# (Wine names each window's process in _NET_WM_PID).
program_windows() {  # pid
  xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort -u
}

# The program's window that is mapped now and was not in the list $2 (ids,
# one a line): a menu that has just opened. Fails when there is none.
new_window() {  # pid, windows before
  local id
  id=$(comm -13 <(echo "$2") <(program_windows "$1") | head -n 1)
  [ -n "$id" ] || { echo "no new window of pid $1"; return 1; }
  echo "$id"
}

# The rows of the text lines in screenshot $1 within WxH+X+Y (the items of a
# menu, the lines of a table): the middle row of each band of rows that hold
# ink, pixels far from the commonest colour of their row (dark text on a
# light face, white text on a selection, grey text of a disabled item).
# Bands less than 4 rows apart are one line, as a Hangul line has rows
# without ink; a band under 4 rows high is a separator or a grid line, no
# line. Top first, one a line.
text_rows() {  # screenshot x y w h
  convert "$xvfb_work/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
    awk -v top="$3" '
      function abs(v) { return v < 0 ? -v : v }
      NR > 1 {
        split($1, at, /[,:]/); s = $0; sub(/^[^(]*\(/, "", s); split(s, c, /[,)]/)
        y = at[2]; colour = c[1] "," c[2] "," c[3]
        row[y, ++n[y]] = colour
        if (++seen[y, colour] > best[y]) { best[y] = seen[y, colour]; mode[y] = colour }
        if (y > last) last = y
      }
      END {
        start = ""
        for (y = 0; y <= last; y++) {
          split(mode[y], m, ","); ink = 0
          for (i = 1; i <= n[y]; i++) {
            split(row[y, i], c, ",")
            if (abs(c[1] - m[1]) + abs(c[2] - m[2]) + abs(c[3] - m[3]) > 200) ink++
          }
          if (ink == 0) continue
          if (start != "" && y - end > 3) { band(); start = "" }
          if (start == "") start = y
          end = y
        }
        if (start != "") band()
      }
      function band() { if (end - start >= 3) print top + int((start + end) / 2) }'
}

# Clicks the $3-th text line (from 1, the grey heading too) of the menu window
# $2 of screenshot $1.
click_menu_item() {  # screenshot menu window item
  local rows row
  eval "$(xdotool getwindowgeometry --shell "$2" | sed 's/^/MENU_/')"
  # Inside the frame, whose side lines would make every row inked.
  rows=$(text_rows "$1" $((MENU_X + 3)) $((MENU_Y + 3)) $((MENU_WIDTH - 6)) $((MENU_HEIGHT - 6)))
  row=$(sed -n "${3}p" <<<"$rows")
  [ -n "$row" ] || { echo "menu $2 has no item $3 (text rows: $(paste -sd' ' <<<"$rows"))"; return 1; }
  xdotool mousemove $((MENU_X + MENU_WIDTH / 2)) "$row" sleep 0.3 click 1
}
