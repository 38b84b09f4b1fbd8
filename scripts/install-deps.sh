#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need.
# Only what is missing is installed; off Debian the list is printed instead.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config clang libclang-rt-dev clang-format clang-tidy python3
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  qt6-base-dev qt6-multimedia-dev libgl-dev libxcb1-dev libxcb-shape0-dev
  xvfb xauth x11-apps x11-utils x11-xserver-utils xdotool imagemagick faketime hyperfine
  pulseaudio pulseaudio-utils openbox wmctrl conky-std
  picom hsetroot weston xwayland qt6-wayland
  fonts-nanum fonts-nanum-coding fonts-dejavu-core
  pandoc gzip file dpkg-dev lintian appstream desktop-file-utils librsvg2-bin man-db
)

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

[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "Please install these packages (Debian names): ${missing[*]}" >&2
  exit 1
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
