#!/usr/bin/env bash
# Installs the Debian packages a make target needs:
#   scripts/install-deps.sh [TARGET]      (run unless given)
# TARGET is run (also for build), test, lint, bench, fuzz, package or windows
# (make test-windows-core); each takes the lists below that it uses. Only what
# is missing is installed. Off Debian, or without root or sudo, the list is
# printed and the build goes on: it then stops at what is really missing, with
# CMake's own message.
set -euo pipefail

# Building and running: the compiler, CMake, Qt, the fonts the windows are
# designed for, and Xvfb with what scripts/run.sh uses without a display
# (xsetroot, ImageMagick's import). No sound server and nothing that pulls
# one in: libcanberra-pulse needs pulseaudio or pipewire-pulse, and apt would
# pick pulseaudio, which can take the sound over from a desktop's PipeWire.
# Without it libcanberra plays through ALSA.
run_packages=(
  build-essential cmake pkg-config libcli11-dev
  qt6-base-dev libcanberra-dev libgl-dev libxcb1-dev libxcb-shape0-dev
  fonts-nanum
  xvfb x11-xserver-utils imagemagick
)
# The tests' own tools: GoogleTest, the X tools of the end-to-end runs, a
# fixed clock (libfaketime), a sound server for the sound's end-to-end run,
# the accessibility bus and a D-Bus client for the screen reader's view.
test_packages=(
  libgtest-dev libgmock-dev python3
  xauth x11-apps x11-utils xdotool faketime fonts-dejavu-core
  pulseaudio pulseaudio-utils libcanberra-pulse
  dbus at-spi2-core libglib2.0-bin python3-gi
)
# The window managers, compositors and Wayland of tests/desktops and the
# other end-to-end runs under a real desktop: openbox with picom, KWin on X11
# and in its Wayland session, xfwm4, GNOME's mutter (on X11), Weston; a stand-in
# game and a panel in python-xlib.
desktop_packages=(
  openbox wmctrl picom hsetroot weston xwayland qt6-wayland
  kwin-x11 kwin-wayland xfwm4 mutter dbus dbus-x11 python3-xlib python3-dbus
)
# clang-format, clang-tidy, and what configuring the Debug, bench and fuzz
# folders for clang-tidy needs.
lint_packages=(
  clang libclang-rt-dev clang-format clang-tidy python3
  libgtest-dev libgmock-dev libbenchmark-dev
)
fuzz_packages=(clang libclang-rt-dev)
bench_packages=(libbenchmark-dev hyperfine x11-apps conky-std xdotool strace)
# The Windows build and its tests under Wine: Debian's MinGW-w64 (posix
# threads), Ninja, dpkg-dev for apt-get source (Qt for Windows is built from
# Debian's qt6-base source) with Debian's moc/rcc/uic as host tools, the
# icons' converters, zip, Wine, GoogleTest's sources, and the X tools and
# compositor of the end-to-end runs.
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build dpkg-dev
  qt6-base-dev-tools cmake librsvg2-bin icoutils zip unzip googletest
  wine wine64 xvfb xauth x11-utils xdotool faketime picom hsetroot imagemagick
)
# The manual pages, the package and the checks of the installed files.
package_packages=(
  pandoc gzip file dpkg-dev lintian appstream desktop-file-utils librsvg2-bin man-db
)

target=${1:-run}
case $target in
  run | build) lists=(run) ;;
  # Everything make test runs, so that it passes on a fresh machine.
  test) lists=(run test desktop lint fuzz package windows) ;;
  lint) lists=(run lint) ;;
  bench) lists=(run bench) ;;
  fuzz) lists=(run fuzz) ;;
  package) lists=(run package) ;;
  # The Linux gameclock whose output gameclock.exe must give, and its tests.
  windows) lists=(run test windows) ;;
  *)
    echo "install-deps.sh: unknown target '$target' (run, build, test, lint, bench, fuzz, package, windows)" >&2
    exit 2
    ;;
esac

packages=()
for list in "${lists[@]}"; do
  declare -n named="${list}_packages"
  packages+=("${named[@]}")
  unset -n named
done

missing=()
if command -v dpkg-query >/dev/null 2>&1; then
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
else
  missing=("${packages[@]}")
fi
# Each package once, in the order given.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk 'NF && !seen[$0]++')

[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps.sh: no apt-get here; make $target uses these Debian packages" \
    "(the README names them for Fedora and Arch): ${missing[*]}" >&2
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: neither root nor sudo; as root, install what make $target uses:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 0
  fi
  sudo=(sudo)
fi
# Another apt (unattended upgrades on a fresh desktop) holds the lock for a
# while: wait for it rather than fail.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
echo "Installing for make $target: ${missing[*]}"
"${sudo[@]}" "${apt[@]}" update -q
"${sudo[@]}" "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
