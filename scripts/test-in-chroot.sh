#!/usr/bin/env bash
# The README's commands as a new user meets them on a fresh minimal Debian:
#   scripts/test-in-chroot.sh SUITE [DIR]        (as root; `make test-in-chroot`)
# makes a chroot of Debian SUITE (bookworm, trixie...) in DIR with debootstrap
# --variant=minbase from this machine's own Debian mirror (MIRROR overrides
# it), adds make, git and sudo and a user with sudo, clones this checkout
# (what is committed) into the user's home and there, with no locale set,
# runs `make run` and `make test`, installs the package that built with
# `apt install ./build/package/...deb` and starts both programs from their
# menu entries' Exec commands under Xvfb. DIR (/var/tmp/gameclock-chroot-SUITE
# unless given) is made anew; the logs, screenshots and lintian's output go
# to DIR-results/, and summary.txt there says how each step went. JOBS (all
# cores unless set) is passed to make. Exit status 1 when a step failed.
set -euo pipefail

if [ "${1:-}" = --inside ]; then
  inside=yes
  shift
fi
suite=${1:?usage: scripts/test-in-chroot.sh SUITE [DIR]}
user=player

# ---- inside the chroot, as the user, in the clone
if [ -n "${inside:-}" ]; then
  results=$2
  cd "$(dirname "$0")/.."
  status=0
  say() { echo "$*" | tee -a "$results/summary.txt"; }
  packages() { dpkg-query -W -f '${binary:Package}\n' | wc -l; }
  # Runs make $1 into $results/make-$1.log; says its status and time.
  step() {  # target
    local start=$SECONDS rc=0
    make "$1" >"$results/make-$1.log" 2>&1 || rc=$?
    say "make $1: status $rc, $((SECONDS - start)) s"
    [ "$rc" -eq 0 ] || status=1
    return "$rc"
  }
  say "Debian $(cat /etc/debian_version) ($suite), $(packages) packages, LANG=${LANG-unset}" \
    "LC_ALL=${LC_ALL-unset}, JOBS=$JOBS, commit $(git log -1 --format='%h %s')"

  before=$(packages)
  if step run; then
    cp build/release/run/hourglow-screenshot.png "$results/make-run-hourglow.png"
  fi
  say "  packages installed by make run: $(($(packages) - before))" \
    "($(grep -h -E '^(Need to get|After this operation)' "$results/make-run.log" | paste -sd' '))"
  tail -n 1 "$results/make-run.log" | tee -a "$results/summary.txt"

  before=$(packages)
  step test || true
  say "  packages installed by make test besides: $(($(packages) - before))"
  # ctest's summaries: the ThreadSanitizer run's, then the Debug build's.
  grep -E 'tests passed|Total Test time' "$results/make-test.log" | sed 's/^/  /' |
    tee -a "$results/summary.txt" || true
  total=$(sed -n 's/.*tests failed out of \([0-9]*\)$/\1/p' "$results/make-test.log" | tail -n1)
  failed=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$results/make-test.log" | tail -n1)
  skipped=$(sed -n '/The following tests did not run/,/^$/p' "$results/make-test.log" |
    grep -c '(Skipped)' || true)
  say "  the Debug tests: $((${total:-0} - ${failed:-0} - skipped)) passed, $skipped skipped," \
    "${failed:-?} failed of ${total:-?}"
  sed -n '/The following tests did not run/,/^$/p; /The following tests FAILED/,/^$/p' \
    "$results/make-test.log" | sed 's/^/  /' | tee -a "$results/summary.txt"

  deb=$(find build/package -maxdepth 1 -name 'gameclock_*.deb' 2>/dev/null | head -n1)
  if [ -z "$deb" ]; then
    say "no package built"
    exit 1
  fi
  lintian --display-level '>=pedantic' "$deb" >"$results/lintian.txt" 2>&1 || status=1
  say "lintian $(basename "$deb"): $(wc -l <"$results/lintian.txt") lines (lintian.txt)"
  sed 's/^/  /' "$results/lintian.txt" | tee -a "$results/summary.txt"
  cp "$deb" "$results/"
  if sudo env DEBIAN_FRONTEND=noninteractive apt install -y -q "./$deb" \
    >"$results/apt-install.log" 2>&1; then
    say "apt install ./$deb: ok ($(dpkg-query -W -f '${Version}' gameclock)," \
      "Depends: $(dpkg-query -W -f '${Depends}' gameclock))"
  else
    say "apt install ./$deb: FAILED"
    cat "$results/apt-install.log"
    exit 1
  fi

  # As a user starts it after installing: the examples into the configuration
  # folder, then the menu entry's command, from the home folder.
  (cd && gameclock init) >"$results/gameclock-init.log" 2>&1 || status=1
  work=$(mktemp -d)
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  xsetroot -solid '#5a7a9a'
  for app in hourglow quizglow; do
    entry=/usr/share/applications/org.example.gameclock.$app.desktop
    command=$(sed -n 's/^Exec=//p' "$entry")
    (cd && exec $command) >"$results/menu-$app.log" 2>&1 &
    pid=$!
    shown=""
    for _ in $(seq 100); do
      if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
        shown=yes
        break
      fi
      sleep 0.2
    done
    # The first tick's popups slide in within a few seconds.
    sleep 4
    import -window root "$results/menu-$app.png"
    if [ -n "$shown" ] && kill -0 "$pid" 2>/dev/null; then
      say "menu entry $(basename "$entry"): Exec=$command: window up (menu-$app.png)"
    else
      say "menu entry $(basename "$entry"): Exec=$command: FAILED, no window"
      status=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
fi

# ---- outside: the chroot
dir=$(realpath -m "${2:-/var/tmp/gameclock-chroot-$suite}")
results=$dir-results
src=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "test-in-chroot.sh: debootstrap, mount and chroot need root: sudo $0 $*" >&2
  exit 2
fi
for tool in debootstrap git chroot mount; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "test-in-chroot.sh: $tool is not installed" >&2
    exit 2
  fi
done
case $dir in
  / | "$src" | "$src"/*)
    echo "test-in-chroot.sh: $dir is no place for a chroot (outside the tree, please)" >&2
    exit 2
    ;;
esac

# The Debian mirror this machine installs from: the first deb line or stanza
# of its apt sources that is not the security archive.
mirror() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() { if (deb && uri != "" && suites !~ /-security/) { print uri; exit } deb = 0; uri = ""; suites = "" }
      /^[ \t]*$/ { flush(); next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { suites = $0 }
      END { flush() }' "$file"
  done
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { sub(/\[[^]]*\][ \t]*/, ""); $0 = $0; if ($3 !~ /-security/) print $2 }'
}
mirror=${MIRROR:-$(mirror 2>/dev/null | head -n1 || true)}
if [ -z "$mirror" ]; then
  echo "test-in-chroot.sh: no Debian mirror in /etc/apt/sources*; set MIRROR" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc)}

if grep -qF " $dir/" /proc/self/mountinfo || grep -qF " $dir " /proc/self/mountinfo; then
  echo "test-in-chroot.sh: something is mounted under $dir; unmount it first" >&2
  exit 2
fi
if [ -n "$(git -C "$src" status --porcelain --untracked-files=no)" ]; then
  echo "test-in-chroot.sh: note: the clone has what is committed, not the changes beside it"
fi
rm -rf "$dir" "$results"
mkdir -p "$dir" "$results"

mounted=()
cleanup() {
  local proc i
  # What still runs in the chroot was started here: end it by its PID.
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$dir" ] && kill "${proc#/proc/}" 2>/dev/null
  done
  sleep 1
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" || umount -l "${mounted[i]}"
  done
}
trap cleanup EXIT
mount_in() {  # what, mount arguments...
  local target=$dir$1
  shift
  mount "$@" "$target"
  mounted+=("$target")
  # A bind stays out of the host's mounts (no propagation either way).
  mount --make-private "$target"
}

echo "debootstrap $suite from $mirror into $dir"
start=$SECONDS
debootstrap --variant=minbase --include=make,git,sudo "$suite" "$dir" "$mirror" \
  >"$results/debootstrap.log" 2>&1 || { tail -n 20 "$results/debootstrap.log"; exit 1; }
echo "  $((SECONDS - start)) s"
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /dev/shm -t tmpfs -o mode=1777 shm
cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true

chroot "$dir" useradd --create-home --shell /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$dir/etc/sudoers.d/$user"
chmod 440 "$dir/etc/sudoers.d/$user"
home=/home/$user
git clone --quiet "$src" "$dir$home/gameclock"
mkdir -p "$dir$home/results"
chroot "$dir" chown -R "$user:$user" "$home"

status=0
# No LANG, LC_ALL or anything else of this shell: a fresh login's environment.
chroot --userspec="$user:$user" "$dir" /usr/bin/env -i HOME="$home" USER="$user" \
  LOGNAME="$user" SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin JOBS="$jobs" \
  bash "$home/gameclock/scripts/test-in-chroot.sh" --inside "$suite" "$home/results" || status=$?
cp -a "$dir$home/results/." "$results/"
echo "results: $results/summary.txt"
exit "$status"
