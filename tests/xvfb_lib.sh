# Shared by the end-to-end scripts: a private Xvfb display, screenshots and
# pixel checks. Source it, then call xvfb_start <work dir> <width>x<height>.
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

xvfb_cleanup() {
  local pid
  for pid in "${xvfb_children[@]}"; do
    kill "$pid" 2>/dev/null
  done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}

xvfb_start() {  # work dir, screen size
  xvfb_work=$1
  mkdir -p "$xvfb_work"
  rm -rf "${xvfb_work:?}"/*
  trap xvfb_cleanup EXIT
  # Xvfb picks a free display and writes its number to the given descriptor.
  exec 3>"$xvfb_work/display"
  Xvfb -displayfd 3 -screen 0 "${2}x24" -nolisten tcp -noreset >"$xvfb_work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local _
  for _ in $(seq 50); do
    [ -s "$xvfb_work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$xvfb_work/display" ]; then
    echo "SKIP: Xvfb did not start"
    cat "$xvfb_work/xvfb.log"
    exit 77
  fi
  export DISPLAY=":$(head -n1 "$xvfb_work/display")"
  export QT_QPA_PLATFORM=xcb
}

# Waits until a window whose name matches $1 is mapped; prints its id.
xvfb_wait_window() {
  local id _
  for _ in $(seq 100); do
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
  convert "$xvfb_work/$1.png" -format "%[pixel:p{$2,$3}]" info: | sed 's/^srgba\{0,1\}(\([0-9]*,[0-9]*,[0-9]*\).*/\1/'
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
