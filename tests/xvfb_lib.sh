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
seat_display=""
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

# The windows xdotool search finds with the options given, the window
# manager's own frames left out: mutter 48 draws its frames in a client of its
# own (mutter-x11-frames), whose frame windows carry the title of the window
# they frame.
named_windows() {  # xdotool search options...
  local id
  for id in $(xdotool search "$@" 2>/dev/null); do
    xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"mutter-x11-frames"' || echo "$id"
  done
}

# Whether the window manager lists the window named $1 (a regular
# expression) among its clients.
window_managed() {  # name pattern
  local id
  id=$(named_windows --name "$1" | head -n1)
  [ -n "$id" ] && xprop -root _NET_CLIENT_LIST | grep -qw "$(printf '0x%x' "$id")"
}

# Waits until a window whose name matches $1 is mapped, up to $2 tenths of a
# second (100 unless given); prints its id.
xvfb_wait_window() {
  local id _
  for _ in $(seq "${2:-100}"); do
    id=$(named_windows --onlyvisible --name "$1" | head -n1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# xwd -root shows shaped windows whole; ImageMagick's import shows the screen.
# Fails, saying so, when no picture was saved.
screenshot() {  # name: saves $xvfb_work/<name>.png
  if ! import -window root "$xvfb_work/$1.png" 2>"$xvfb_work/import.err"; then
    echo "screenshot $1 failed: $(cat "$xvfb_work/import.err")"
    return 1
  fi
}

# How a screenshot is taken on this display: screenshot on an X server,
# the compositor's own where wayland_start or kwin_wayland_start set it.
screenshot_command=screenshot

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

# Runs command $3... every fifth of a second until it succeeds, for up to $1
# seconds, and prints what it printed then. On time-out tells on stderr what
# was waited for and what the command last printed (a predicate here prints
# what it saw), and fails.
wait_until() {  # deadline seconds, description, command...
  local seconds=$1 what=$2 out end
  # In milliseconds; awk's integers may be too small for the epoch's.
  end=$(($(date +%s%N) / 1000000 + $(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }')))
  shift 2
  while true; do
    if out=$("$@" 2>&1); then
      [ -z "$out" ] || echo "$out"
      return 0
    fi
    [ "$(($(date +%s%N) / 1000000))" -ge "$end" ] && break
    sleep 0.2
  done
  echo "FAIL: waited $seconds s for $what; last seen: ${out:-nothing}" | head -n 20 >&2
  return 1
}

# Takes screenshot $1 and compares count_color over it (the arguments from
# x on) with $3 by test's operator $2 (-eq, -gt...); prints the count. For
# wait_until: a look that a loaded machine may draw late.
screenshot_count() {  # name operator value x y w h r g b [tolerance]
  local name=$1 op=$2 want=$3 n
  shift 3
  "$screenshot_command" "$name" || return 1
  n=$(count_color "$name" "$@")
  echo "$n pixels of $5,$6,$7 in ${3}x$4+$1+$2 of $name (wanted $op $want)"
  test "$n" "$op" "$want"
}

# Takes screenshot $1 until count_color over it gives a count that compares
# with $3 by operator $2, for up to 5 s; fails, saying what it saw, when none
# does. The caller checks the last screenshot.
screenshot_until() {  # name operator value x y w h r g b [tolerance]
  wait_until 5 "the pixels of $1" screenshot_count "$@"
}

# The popups of the three example alarms of the first tick on a 1024 x 768
# screen, 112 px apart up from the bottom-right corner: light green (real
# time), light blue (group time) and light orange (game time).
example_popup_names=("first popup (real time, light green) at the bottom-right corner"
  "second popup (group, light blue) above it" "third popup (game, light orange) above that")
example_popup_colors=("153 255 153" "153 204 255" "255 202 111")

# Whether screenshot $1 shows a popup of colour r g b along the top rows of
# cascade place $2 (0 = lowest, at the corner).
popup_drawn() {  # screenshot place r g b
  test "$(count_color "$1" 815 $((658 - 112 * $2)) 191 4 "$3" "$4" "$5")" -gt 500
}

# Whether screenshot $1 shows all three example popups; prints which not.
example_popups_drawn() {  # screenshot
  local n missing=""
  for n in 0 1 2; do
    # shellcheck disable=SC2086
    popup_drawn "$1" "$n" ${example_popup_colors[n]} || missing+=" $((n + 1))"
  done
  [ -z "$missing" ] || { echo "$1 lacks example popup(s)$missing"; return 1; }
}

# Takes screenshot $1 until it shows the three example popups (a compositor
# may show their first pictures late), then checks each.
check_example_popups() {  # screenshot
  local n
  wait_until 10 "the example popups in $1" shoot_example_popups "$1"
  for n in 0 1 2; do
    # shellcheck disable=SC2086
    check "$1: ${example_popup_names[n]}" popup_drawn "$1" "$n" ${example_popup_colors[n]}
  done
}
shoot_example_popups() {  # screenshot
  "$screenshot_command" "$1" && example_popups_drawn "$1"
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
# the clock running on from there, with the arguments after $4; its output
# goes to $xvfb_work/$4.log. Sets app_pid to the program's own pid.
app_start() {  # folder program time log [args...]
  faketime_library >/dev/null
  app_clock=("$(date -d "$3" +%s)" "$(date +%s.%N)")
  (cd "$1" && faked_exec "$3" "$2" "${@:5}") >"$xvfb_work/$4.log" 2>&1 &
  app_pid=$!
  xvfb_children+=("$app_pid")
}

# Starts program $2 in folder $1 as app_start does, its clock held at the
# local time $3 until app_clock_run_from lets it run: a loaded machine takes
# from seconds to a minute to bring a window up, and what the clock sets off
# (a blink, a raise, an alarm) must come once the script looks for it. The
# programs started so share one clock; starting one holds it anew.
app_start_held() {  # folder program time log [args...]
  local lib
  lib=$(faketime_library) || exit 77
  app_clock_file=$xvfb_work/faketime
  app_clock_write "$3"
  app_clock=("$(date -d "$3" +%s)" "$(date +%s.%N)")
  (cd "$1" && LD_PRELOAD="$lib" FAKETIME_TIMESTAMP_FILE="$app_clock_file" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 \
    exec "$2" "${@:5}") >"$xvfb_work/$4.log" 2>&1 &
  app_pid=$!
  xvfb_children+=("$app_pid")
}

# Lets the clock of the programs app_start_held started run on from the local
# time $1 ("2026-12-19 00:09:58"), from now.
app_clock_run_from() {  # time
  local offset=$(($(date -d "$1" +%s) - $(date +%s)))
  if [ "$offset" -ge 0 ]; then app_clock_write "+$offset"; else app_clock_write "$offset"; fi
  app_clock=("$(date -d "$1" +%s)" "$(date +%s.%N)")
}

# The programs read the clock file at every look at the time: it is replaced
# whole, never seen half written.
app_clock_write() {  # a held time, or an offset from the real time
  echo "$1" >"$app_clock_file.new" && mv "$app_clock_file.new" "$app_clock_file"
}

# Waits until the local time of the program app_start started last reads $1
# ("2026-12-19 00:10:04"): a moment of its clock, such as the end of a blink
# that its ticks count.
wait_app_clock() {  # time
  sleep "$(awk -v start="${app_clock[0]}" -v real="${app_clock[1]}" -v now="$(date +%s.%N)" \
    -v want="$(date -d "$1" +%s)" 'BEGIN { w = want - (start + (now - real)); printf "%.2f", (w > 0 ? w : 0) }')"
}

# Takes screenshot $1 twice, a blink phase (300 ms) apart, and whether both
# show more than $2 pixels of a text's colour r g b in its rectangle: a text
# still blinking shows the blink colour in one of them. Prints the counts.
text_steady() {  # name minimum x y w h r g b [tolerance]
  local name=$1 min=$2 first second
  shift 2
  "$screenshot_command" "$name" || return 1
  first=$(count_color "$name" "$@")
  sleep 0.35  # longer than a blink phase
  "$screenshot_command" "$name" || return 1
  second=$(count_color "$name" "$@")
  echo "$first, then $second pixels of $5,$6,$7 in ${3}x$4+$1+$2 of $name (wanted more than $min)"
  test "$first" -gt "$min" && test "$second" -gt "$min"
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

# A private PulseAudio server with a null sink (no sound card), with its own
# runtime folder, home and socket under folder $1, for the programs started
# after it. Sets pa_pid; the server is resumed and ended on exit, even while
# stopped. Fails, showing its log, when it does not start.
pulse_start() {  # folder
  xvfb_require pulseaudio pactl
  export HOME=$1/home XDG_RUNTIME_DIR=$1/runtime
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disallow-module-loading \
    -L module-null-sink -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/native auth-anonymous=1" \
    >"$1/pulseaudio.log" 2>&1 &
  pa_pid=$!
  xvfb_children+=("$pa_pid")
  trap 'kill -CONT "$pa_pid" 2>/dev/null; xvfb_cleanup' EXIT
  if ! wait_until 10 "the sound server to start" sh -c 'pactl info >/dev/null'; then
    cat "$1/pulseaudio.log"
    return 1
  fi
}

# A window manager and a compositor on the display: openbox, which reparents,
# decorates, places and stacks windows, and picom, which draws the windows'
# opacity, over a desktop of colour $1 ("#3366aa"). Skips when one is missing.
desktop_start_wm() {  # desktop colour
  xvfb_require openbox picom hsetroot xlogo xprop xwininfo
  openbox --sm-disable >"$xvfb_work/openbox.log" 2>&1 &
  xvfb_children+=($!)
  if ! wait_until 10 "openbox to start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    cat "$xvfb_work/openbox.log"
    exit 1
  fi
  picom --backend xrender >"$xvfb_work/picom.log" 2>&1 &
  xvfb_children+=($!)
  if ! wait_until 10 "picom to start" sh -c 'xwininfo -root -children | grep -q "\"picom\""'; then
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
    if wait_until 5 "probe $try to be managed" window_managed '^desktop-probe$'; then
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
  if ! wait_until 20 "$1 to start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    cat "$xvfb_work/$1.log"
    exit 1
  fi
  wait_wm_manages "$1"
  if ! wait_until 10 "$1 to composite" compositor_running; then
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
  # KWin starts this in the session; it hands over the session's environment
  # and ends (KWin starts it detached, so anything left running here would
  # outlive the test; KWin runs on without it).
  cat >"$xvfb_work/session.sh" <<SESSION
#!/bin/sh
env >"$xvfb_work/session.env.part" && mv "$xvfb_work/session.env.part" "$xvfb_work/session.env"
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
  # mutter may start the session out of its own process tree: ended by its
  # pid, which the cleanup would not find under mutter's.
  xvfb_children+=("$(cat "$xvfb_work/session.pid")")
  for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS; do
    export "$name=$(sed -n "s/^$name=//p" "$xvfb_work/session.env")"
  done
  export XDG_SESSION_TYPE=wayland
  unset QT_QPA_PLATFORM
  kwin_screen_size=$2
  screenshot_command=kwin_screenshot
  # KWin offers its screenshots through an effect that needs OpenGL: KWin 6
  # drawing in software (no GPU) has none, and the run cannot look at the
  # screen.
  local offered=""
  for _ in $(seq 75); do
    kwin_screenshot_offered && offered=yes && break
    sleep 0.2
  done
  if [ -z "$offered" ]; then
    echo "SKIP: KWin offers no screenshot interface (org.kde.KWin.ScreenShot2) on this machine;" \
      "it draws without OpenGL here"
    grep -iE 'opengl|egl|qpainter|screenshot' "$xvfb_work/kwin.log" | head -n 5
    exit 77
  fi
}

# Whether KWin's session bus offers the ScreenShot2 interface.
kwin_screenshot_offered() {
  /usr/bin/python3 -c '
import sys, dbus
node = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
xml = node.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
sys.exit(0 if "org.kde.KWin.ScreenShot2" in xml else 1)' 2>/dev/null
}

# A screenshot from KWin's Wayland session: $xvfb_work/<name>.png.
kwin_screenshot() {  # name
  timeout 30 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/desktops/kwin_screenshot.py" \
    "${kwin_screen_size%x*}" "${kwin_screen_size#*x}" "$xvfb_work/$1.png"
}

# Waits for the Weston started last (its log in $xvfb_work/weston.log) to
# listen on Wayland socket $1 and to have its Xwayland up, and sets the
# environment of a program in that session.
weston_session() {  # socket
  local _ display=""
  for _ in $(seq 100); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$xvfb_work/weston.log" 2>/dev/null)
    [ -n "$display" ] && [ -S "$XDG_RUNTIME_DIR/$1" ] && break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    echo "SKIP: Weston with Xwayland did not start"
    cat "$xvfb_work/weston.log" "$xvfb_work/weston.out"
    exit 77
  fi
  export WAYLAND_DISPLAY=$1 DISPLAY=$display XDG_SESSION_TYPE=wayland
  unset QT_QPA_PLATFORM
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
  local socket="gameclock-$$"
  # No idle time: an idle Weston stops drawing, and a screenshot waits for a frame.
  weston --backend=headless-backend.so --use-pixman --xwayland --socket="$socket" \
    --width="${2%x*}" --height="${2#*x}" --idle-time=0 --debug \
    --log="$xvfb_work/weston.log" >"$xvfb_work/weston.out" 2>&1 &
  xvfb_pid=$!
  weston_session "$socket"
  screenshot_command=wayland_screenshot
}

# Weston with Xwayland as wayland_start gives it, drawing into a window on a
# private Xvfb display instead of headless: that display's input is Weston's
# seat, so a click there activates a window and keys typed there reach it.
# Sets seat_display; the player's pointer and keys go there (xdotool on it),
# and the Xvfb root shows the composited picture.
weston_seated_start() {  # work dir, width x height
  xvfb_require weston Xwayland Xvfb import
  xvfb_start "$1" "$2"
  seat_display=$DISPLAY
  export XDG_RUNTIME_DIR="$xvfb_work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  local socket="gameclock-$$"
  weston --backend=x11-backend.so --use-pixman --xwayland --socket="$socket" \
    --width="${2%x*}" --height="${2#*x}" --idle-time=0 \
    --log="$xvfb_work/weston.log" >"$xvfb_work/weston.out" 2>&1 &
  xvfb_children+=($!)
  weston_session "$socket"
  screenshot_command=seat_screenshot
}

# GNOME's compositor, mutter, as a Wayland session with Xwayland, drawing into
# a window on a private Xvfb display (its nested mode) as weston_seated_start
# has Weston do: that display's input is mutter's seat, and its root shows the
# composited picture. mutter runs the session until its command ends: the
# command hands over the session's environment and waits.
mutter_wayland_start() {  # work dir, width x height
  xvfb_require mutter Xwayland Xvfb import dbus-run-session
  xvfb_start "$1" "$2"
  seat_display=$DISPLAY
  export XDG_RUNTIME_DIR="$xvfb_work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  cat >"$xvfb_work/session.sh" <<SESSION
#!/bin/sh
echo \$\$ >"$xvfb_work/session.pid"
env >"$xvfb_work/session.env.part" && mv "$xvfb_work/session.env.part" "$xvfb_work/session.env"
exec sleep 86400
SESSION
  chmod +x "$xvfb_work/session.sh"
  env -u WAYLAND_DISPLAY MUTTER_DEBUG_DUMMY_MODE_SPECS="$2" dbus-run-session -- \
    mutter --nested --wayland --wayland-display="gameclock-$$" -- "$xvfb_work/session.sh" \
    >"$xvfb_work/mutter.log" 2>&1 &
  xvfb_children+=($!)
  local _ name
  for _ in $(seq 300); do
    [ -s "$xvfb_work/session.env" ] && break
    sleep 0.1
  done
  if [ ! -s "$xvfb_work/session.env" ]; then
    echo "SKIP: mutter's Wayland session did not start"
    tail -n 20 "$xvfb_work/mutter.log"
    exit 77
  fi
  # mutter may start the session out of its own process tree: ended by its
  # pid, which the cleanup would not find under mutter's.
  xvfb_children+=("$(cat "$xvfb_work/session.pid")")
  for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS; do
    export "$name=$(sed -n "s/^$name=//p" "$xvfb_work/session.env")"
  done
  export XDG_SESSION_TYPE=wayland
  unset QT_QPA_PLATFORM
  screenshot_command=seat_screenshot
  # mutter takes a moment after the session starts before it manages windows.
  wait_wm_manages mutter
}

# A screenshot of the Xvfb display that weston_seated_start's Weston or
# mutter_wayland_start's mutter draws on.
seat_screenshot() {  # name
  DISPLAY=$seat_display screenshot "$1"
}

# A screenshot from the compositor itself: $xvfb_work/<name>.png.
wayland_screenshot() {  # name
  local dir="$xvfb_work/screenshooter"
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && timeout 20 weston-screenshooter) && mv "$dir"/*.png "$xvfb_work/$1.png"
}

# Whether no mapped window's name matches $1; prints those that do.
window_gone() {  # name pattern
  local ids
  ids=$(named_windows --onlyvisible --name "$1" | paste -sd' ')
  [ -z "$ids" ] || { echo "still mapped: $ids"; return 1; }
}

# Whether window $1's top-left corner stands at "X,Y" $2; prints where it stands.
window_at() {  # window, X,Y
  local at
  at=$(window_position "$1")
  echo "window $1 at $at"
  test "$at" = "$2"
}

# xdotool as the player's hands: on the display of Weston's seat where
# weston_seated_start set one, else on $DISPLAY.
player() {  # xdotool arguments...
  if [ -n "${seat_display:-}" ]; then
    DISPLAY=$seat_display xdotool "$@"
  else
    xdotool "$@"
  fi
}

# Drags window $1 from x, y within it by dx, dy with the left button, and
# waits until it stands there. The press, the moves and the release are
# paced as a hand makes them: the pauses are part of the input, no waits.
drag_window() {  # window x y dx dy
  local X Y step
  IFS=, read -r X Y <<<"$(window_position "$1")"
  player mousemove $((X + $2)) $((Y + $3)) sleep 0.3 mousedown 1 sleep 0.2
  for step in 1 2 3 4 5; do
    player mousemove $((X + $2 + $4 * step / 5)) $((Y + $3 + $5 * step / 5)) sleep 0.1
  done
  player mouseup 1
  wait_until 3 "window $1 to move by $4,$5" window_at "$1" "$((X + $4)),$((Y + $5))"
}

# The active window as the window manager announces it (xfwm4 adds a second
# value), and whether it is window $1.
active() {
  xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//'
}
hex() {
  printf '0x%x' "$1"
}
is_active() {  # window
  local now
  now=$(active)
  echo "active: $now"
  test "$now" = "$(hex "$1")"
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

# Whether the popups of program $1 stand at $2 (as popup_places prints
# them); prints where they stand.
popups_at() {  # pid, places
  local at
  at=$(popup_places "$1")
  echo "popups at '$at'"
  test "$at" = "$2"
}

# The menu of the program with pid $1 while it is open: its unmanaged
# window that is neither a popup nor its clock window $2. Fails when none is.
program_menu() {  # program pid, clock window
  local menu
  menu=$(comm -23 <(unmanaged_windows "$1" | sort) \
    <({ unmanaged_windows "$1" NOTIFICATION; printf '0x%x\n' "$2"; } | sort) | head -n1)
  [ -n "$menu" ] || { echo "no menu of pid $1 open"; return 1; }
  echo "$menu"
}

# Opens the menu of the program with pid $1 by a right click at x, y on its
# window $2 and waits until it shows; prints the menu's window. Fails, with
# what it saw, when no menu comes up.
open_menu() {  # program pid, clock window, x, y
  xdotool mousemove "$3" "$4" click 3
  wait_until 5 "the menu of pid $1" program_menu "$1" "$2"
}

# Opens the clock's menu by a right click on its bar (away from the pointer
# only the texts and the bar take clicks), lets the next raise pass and checks
# that the menu stayed above the clock, drawn the same.
check_menu_across_raise() {  # program pid, clock window, clock x, clock y
  local menu
  if ! menu=$(open_menu "$1" "$2" $(($3 + 60)) $(($4 + 33))); then
    check "menu opened ($menu)" false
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
