# Shared by the end-to-end scripts: a private Xvfb display, screenshots and
# pixel checks. Source it, then call xvfb_start <work dir> <width>x<height>
# [depth, 24 unless given].
# Scripts exit 77 (skipped) when a tool is missing.

xvfb_require() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

xvfb_work=""
xvfb_pid=""
xvfb_children=()
failures=0

# Ends process $1 and, first, the processes it started.
stop_tree() {  # pid
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do
    stop_tree "$child"
  done
  kill "$1" 2>/dev/null
}

xvfb_cleanup() {
  local pid
  for pid in "${xvfb_children[@]}"; do
    stop_tree "$pid"
  done
  [ -n "$xvfb_pid" ] && stop_tree "$xvfb_pid"
  wait 2>/dev/null
}

xvfb_start() {  # work dir, screen size, [depth]
  xvfb_work=$1
  mkdir -p "$xvfb_work"
  rm -rf "${xvfb_work:?}"/*
  trap xvfb_cleanup EXIT
  # Xvfb picks a free display and writes its number to the given descriptor.
  exec 3>"$xvfb_work/display"
  Xvfb -displayfd 3 -screen 0 "${2}x${3:-24}" -nolisten tcp -noreset >"$xvfb_work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local _
  for _ in $(seq 100); do
    [ -s "$xvfb_work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  # Xvfb is installed (xvfb_require): one that does not start is a failure.
  if [ ! -s "$xvfb_work/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$xvfb_work/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$xvfb_work/display")"
  export QT_QPA_PLATFORM=xcb
}

# Waits until a window whose name matches $1 is mapped, up to $2 tenths of a
# second (100 unless given); prints its id.
xvfb_wait_window() {
  local id _
  for _ in $(seq "${2:-100}"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# xwd -root shows shaped windows whole; ImageMagick's import shows the screen.
screenshot() {  # name: saves $xvfb_work/<name>.png
  import -window root "$xvfb_work/$1.png"
}

pixel() {  # image x y -> srgb(r,g,b)
  convert "$xvfb_work/$1.png" -depth 8 -format "%[pixel:p{$2,$3}]" info: | sed 's/^srgba\{0,1\}(\([0-9]*,[0-9]*,[0-9]*\).*/\1/'
}

check() {  # what, command...
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}

check_eq() {  # what, value, expected value
  if [ "$2" = "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

# Counts the pixels within a tolerance (8 unless given) of colour r,g,b in
# each channel, in a rectangle.
count_color() {  # image x y w h r g b [tolerance]
  convert "$xvfb_work/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
    awk -v r="$6" -v g="$7" -v b="$8" -v t="${9:-8}" '
      function abs(v) { return v < 0 ? -v : v }
      NR > 1 {
        s = $0; sub(/^[^(]*\(/, "", s); split(s, c, /[,)]/)
        if (abs(c[1] - r) <= t && abs(c[2] - g) <= t && abs(c[3] - b) <= t) n++
      }
      END { print n + 0 }'
}

# Takes screenshot $1 a quarter of a second apart, 20 times at most, until
# count_color over it with the other arguments gives $2: for a look that a
# loaded machine may draw late. The caller checks the last screenshot.
screenshot_until() {  # name count x y w h r g b [tolerance]
  local name=$1 want=$2 _
  shift 2
  for _ in $(seq 20); do
    sleep 0.25
    screenshot "$name"
    [ "$(count_color "$name" "$@")" -eq "$want" ] && return 0
  done
  return 0
}

# The path of libfaketime; ends the test as skipped when it is not installed.
faketime_library() {
  local lib
  lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
  if [ -z "$lib" ]; then
    echo "SKIP: libfaketime is not installed" >&2
    exit 77
  fi
  echo "$lib"
}

# Replaces this (sub)shell by the command $2... with the local time starting
# at $1 ("2026-12-19 00:09:58") and running on. Preloads libfaketime rather
# than running the faketime command: that one forks, and leaves a shared
# memory file behind whenever it is killed, which a later run whose pid
# happens to match then fails on.
faked_exec() {  # time command [args...]
  local lib
  lib=$(faketime_library) || exit 77
  LD_PRELOAD="$lib" FAKETIME="@$1" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 exec "${@:2}"
}

# Starts program $2 in folder $1 at the local time $3 ("2026-12-19 00:09:58"),
# the clock running on from there; its output goes to $xvfb_work/$4.log. Sets
# app_pid to the program's own pid.
app_start() {  # folder program time log
  faketime_library >/dev/null
  app_clock=("$(date -d "$3" +%s)" "$(date +%s.%N)")
  (cd "$1" && faked_exec "$3" "$2") >"$xvfb_work/$4.log" 2>&1 &
  app_pid=$!
  xvfb_children+=("$app_pid")
}

# The seconds into the minute of the local time of the program app_start
# started last, [0, 60).
app_seconds() {
  awk -v start="${app_clock[0]}" -v real="${app_clock[1]}" -v now="$(date +%s.%N)" '
    BEGIN { printf "%d", (start + (now - real)) % 60 }'
}

# Waits until the local time of the program app_start started last is $1
# tenths of a second past a count of seconds ending in 0, [0, 99].
wait_app_time() {  # tenths into a ten-second count
  local now
  now=$(date +%s.%N)
  local wait
  wait=$(awk -v start="${app_clock[0]}" -v real="${app_clock[1]}" -v now="$now" -v want="$1" '
    BEGIN {
      fake = start + (now - real)
      into = (fake % 10) * 10
      w = (want - into) / 10
      if (w < 0) w += 10
      printf "%.2f", w
    }')
  sleep "$wait"
}

# Waits up to $2 tenths of a second (50 unless given) for command $3... to succeed.
wait_for() {  # what tenths command...
  local what=$1 tenths=$2 _
  shift 2
  for _ in $(seq "$tenths"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "FAIL: $what"
  return 1
}

# A window manager and a compositor on the display: openbox, which reparents,
# decorates, places and stacks windows, and picom, which draws the windows'
# opacity, over a desktop of colour $1 ("#3366aa"). Skips when one is missing.
desktop_start_wm() {  # desktop colour
  xvfb_require openbox picom hsetroot xlogo xprop xwininfo
  openbox --sm-disable >"$xvfb_work/openbox.log" 2>&1 &
  xvfb_children+=($!)
  if ! wait_for "openbox did not start" 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    cat "$xvfb_work/openbox.log"
    exit 1
  fi
  picom --backend xrender >"$xvfb_work/picom.log" 2>&1 &
  xvfb_children+=($!)
  if ! wait_for "picom did not start" 100 sh -c 'xwininfo -root -children | grep -q "\"picom\""'; then
    cat "$xvfb_work/picom.log"
    exit 1
  fi
  # A compositor draws the desktop from the root's pixmap property, which
  # xsetroot does not set.
  hsetroot -solid "$1" >/dev/null
  # Openbox announces itself before it handles the first windows: a window
  # mapped too early stays unmapped.
  wait_wm_manages openbox
}

# Whether the display has a compositing manager (the owner of _NET_WM_CM_S0).
compositor_running() {
  /usr/bin/python3 -c '
import sys
from Xlib import display
d = display.Display()
sys.exit(0 if d.get_selection_owner(d.intern_atom("_NET_WM_CM_S0")) else 1)' 2>/dev/null
}

# Waits until the window manager on the display manages new windows: probes
# are mapped until one shows up in its client list. Fails the test when none
# does.
wait_wm_manages() {  # what
  local try probe
  for try in 1 2 3 4 5; do
    xlogo -name desktop-probe -geometry 10x10+0+0 >/dev/null 2>&1 &
    probe=$!
    if wait_for "probe $try not managed" 50 sh -c \
      'xprop -root _NET_CLIENT_LIST | grep -qw "$(xdotool search --name "^desktop-probe$" | head -n1 | xargs printf "0x%x")"'; then
      kill "$probe"
      wait "$probe" 2>/dev/null
      return 0
    fi
    kill "$probe"
    wait "$probe" 2>/dev/null
  done
  echo "FAIL: $1 manages no window"
  exit 1
}

# Another desktop's window manager on the display, compositing on: KWin
# (kwin_x11), xfwm4 or GNOME's mutter, each in a D-Bus session of its own.
# Skips when it is not installed.
desktop_start_named() {  # kwin_x11|xfwm4|mutter_x11
  local command
  case $1 in
    kwin_x11) command=(kwin_x11 --replace) ;;
    xfwm4) command=(xfwm4 --compositor=on --sm-client-disable) ;;
    mutter_x11) command=(mutter --x11 --replace) ;;
    *) echo "FAIL: no desktop $1"; exit 1 ;;
  esac
  xvfb_require "${command[0]}" dbus-run-session xlogo
  dbus-run-session -- "${command[@]}" >"$xvfb_work/$1.log" 2>&1 &
  xvfb_children+=($!)
  if ! wait_for "$1 did not start" 200 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    cat "$xvfb_work/$1.log"
    exit 1
  fi
  wait_wm_manages "$1"
  if ! wait_for "$1 does not composite" 100 compositor_running; then
    cat "$xvfb_work/$1.log"
    exit 1
  fi
}

# KWin's Wayland session, headless, with Xwayland, and the environment of a
# program started in it (as wayland_start gives for Weston). Screenshots come
# from KWin itself. Debian's kwin_wayland carries a file capability that some
# containers refuse to run: a plain copy of it runs.
kwin_wayland_start() {  # work dir, width x height
  xvfb_require kwin_wayland Xwayland dbus-run-session
  xvfb_work=$1
  mkdir -p "$xvfb_work"
  rm -rf "${xvfb_work:?}"/*
  trap xvfb_cleanup EXIT
  export XDG_RUNTIME_DIR="$xvfb_work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  cp "$(command -v kwin_wayland)" "$xvfb_work/kwin_wayland"
  # KWin starts this in the session; it hands over the session's environment.
  cat >"$xvfb_work/session.sh" <<SESSION
#!/bin/sh
env >"$xvfb_work/session.env.part" && mv "$xvfb_work/session.env.part" "$xvfb_work/session.env"
exec sleep 100000
SESSION
  chmod +x "$xvfb_work/session.sh"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    dbus-run-session -- "$xvfb_work/kwin_wayland" --virtual --xwayland --no-lockscreen \
    --no-global-shortcuts --socket "gameclock-$$" --width "${2%x*}" --height "${2#*x}" \
    "$xvfb_work/session.sh" >"$xvfb_work/kwin.log" 2>&1 &
  xvfb_pid=$!
  local _ name
  for _ in $(seq 300); do
    [ -s "$xvfb_work/session.env" ] && break
    sleep 0.1
  done
  if [ ! -s "$xvfb_work/session.env" ]; then
    echo "SKIP: KWin's Wayland session did not start"
    tail -n 20 "$xvfb_work/kwin.log"
    exit 77
  fi
  for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS; do
    export "$name=$(sed -n "s/^$name=//p" "$xvfb_work/session.env")"
  done
  export XDG_SESSION_TYPE=wayland
  unset QT_QPA_PLATFORM
  kwin_screen_size=$2
}

# A screenshot from KWin's Wayland session: $xvfb_work/<name>.png.
kwin_screenshot() {  # name
  timeout 30 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/desktops/kwin_screenshot.py" \
    "${kwin_screen_size%x*}" "${kwin_screen_size#*x}" "$xvfb_work/$1.png"
}

# A headless Wayland compositor (Weston) with Xwayland, and the environment of
# a program started in a Wayland session: WAYLAND_DISPLAY, DISPLAY of the
# Xwayland server, XDG_SESSION_TYPE=wayland and no QT_QPA_PLATFORM. The
# runtime folder and the socket are private to the run.
wayland_start() {  # work dir, width x height
  xvfb_require weston Xwayland weston-screenshooter
  xvfb_work=$1
  mkdir -p "$xvfb_work"
  rm -rf "${xvfb_work:?}"/*
  trap xvfb_cleanup EXIT
  export XDG_RUNTIME_DIR="$xvfb_work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  local socket="gameclock-$$" display=""
  # No idle time: an idle Weston stops drawing, and a screenshot waits for a frame.
  weston --backend=headless-backend.so --use-pixman --xwayland --socket="$socket" \
    --width="${2%x*}" --height="${2#*x}" --idle-time=0 --debug \
    --log="$xvfb_work/weston.log" >"$xvfb_work/weston.out" 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$xvfb_work/weston.log" 2>/dev/null)
    [ -n "$display" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    echo "SKIP: Weston with Xwayland did not start"
    cat "$xvfb_work/weston.log" "$xvfb_work/weston.out"
    exit 77
  fi
  export WAYLAND_DISPLAY=$socket DISPLAY=$display XDG_SESSION_TYPE=wayland
  unset QT_QPA_PLATFORM
}

# A screenshot from the compositor itself: $xvfb_work/<name>.png.
wayland_screenshot() {  # name
  local dir="$xvfb_work/screenshooter"
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && timeout 20 weston-screenshooter) && mv "$dir"/*.png "$xvfb_work/$1.png"
}

# "X,Y": where window $1's top-left corner stands on the screen.
window_position() {  # window
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'
}

# The window's top-level ancestor: itself on a bare X server, the window
# manager's frame around it otherwise.
toplevel_of() {  # window
  local id=$1 info parent root
  while info=$(xwininfo -id "$id" -children 2>/dev/null); do
    root=$(awk '/Root window id:/ {print $4}' <<<"$info")
    parent=$(awk '/Parent window id:/ {print $4}' <<<"$info")
    if [ "$parent" = "$root" ] || [ -z "$parent" ]; then
      printf '0x%x\n' "$id"
      return 0
    fi
    id=$parent
  done
  return 1
}

# How deep window $1 stands in the stacking order of the screen: 1 for the
# topmost window; a window manager's frame stands for the window it holds.
stack_depth() {  # window
  local top
  top=$(toplevel_of "$1") || return 1
  # xwininfo lists the children from the top down.
  xwininfo -root -children | awk -v id="$top" '$1 ~ /^0x/ {n++; if ($1 == id) print n}'
}

# The mapped windows of the program with pid $1 that no window manager
# manages (override-redirect) and whose first window type is $2 (NOTIFICATION,
# POPUP_MENU...; any type unless given).
unmanaged_windows() {  # pid [type]
  local id info
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
    info=$(xwininfo -id "$id" -stats 2>/dev/null)
    grep -q "Override Redirect State: yes" <<<"$info" || continue
    grep -q "Map State: IsViewable" <<<"$info" || continue
    xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $1\$" || continue
    if [ -n "${2:-}" ]; then
      xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_$2\b" || continue
    fi
    echo "$id"
  done
}

# How many pixels differ between two screenshots in a rectangle WxH+X+Y.
differing_pixels() {  # image image geometry
  convert "$xvfb_work/$1.png" -crop "$3" +repage "$xvfb_work/crop-1.png"
  convert "$xvfb_work/$2.png" -crop "$3" +repage "$xvfb_work/crop-2.png"
  compare -metric AE "$xvfb_work/crop-1.png" "$xvfb_work/crop-2.png" null: 2>&1
}

# Where the popups of program $1 stand: its unmanaged windows typed as
# notifications, "X,Y" each, top first, on one line.
popup_places() {  # pid
  local id
  for id in $(unmanaged_windows "$1" NOTIFICATION); do
    window_position "$id"
  done | sort -t, -k2n | paste -sd' '
}

# Opens the clock's menu by a right click on its bar (away from the pointer
# only the texts and the bar take clicks), lets the next raise pass and checks
# that the menu stayed above the clock, drawn the same.
check_menu_across_raise() {  # program pid, clock window, clock x, clock y
  local menu
  xdotool mousemove $(($3 + 60)) $(($4 + 33)) click 3
  sleep 0.7
  # The program's unmanaged window that is neither a popup nor the clock.
  menu=$(comm -23 <(unmanaged_windows "$1" | sort) \
    <({ unmanaged_windows "$1" NOTIFICATION; printf '0x%x\n' "$2"; } | sort) | head -n1)
  if [ -z "$menu" ]; then
    check "menu opened" false
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$menu" | sed 's/^/MENU_/')"
  screenshot menu_before
  wait_app_time 8  # past the next raise
  screenshot menu_after
  check "menu above the clock after the raise" \
    test "$(stack_depth "$menu")" -lt "$(stack_depth "$2")"
  check_eq "menu drawn the same after the raise" \
    "$(differing_pixels menu_before menu_after "${MENU_WIDTH}x$MENU_HEIGHT+$MENU_X+$MENU_Y")" 0
}
