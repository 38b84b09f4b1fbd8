#!/usr/bin/env bash
# Cross-builds the part of Qt the programs use (Core, Gui, Widgets, the
# qwindows platform plugin and the windowsvista style) for 64-bit Windows
# from Debian's own qt6-base source, with Debian's MinGW-w64 and Debian's
# moc/rcc/uic as host tools:
#   scripts/build-qt-windows.sh
# The install goes to
#   ${XDG_CACHE_HOME:-~/.cache}/gameclock/qt6-windows/<version>-<hash>/
# where the hash covers the configure options, this script and the compiler,
# so a change of any builds afresh and an unchanged one is reused. The prefix holds
# .complete only once the install has finished. The last line of stdout is the
# prefix. QT_JOBS sets the build's jobs (default: JOBS, else all cores).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
script="$root/scripts/build-qt-windows.sh"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs=${QT_JOBS:-${JOBS:-$(nproc)}}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/gameclock

"$root/scripts/install-deps.sh" windows >&2

# The host tools must be the very Qt the target is built from: take the
# source of the installed qt6-base-dev-tools.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_version=${debian_version%%+*}
qt_version=${qt_version%%-*}

# Only what the programs use. Features the programs never reach are off to
# save build time; PNG (the menus' pictures), the Windows fonts (GDI and
# DirectWrite, no fontconfig) and the windowsvista style stay.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_testlib=OFF
  # Debian's source drops the tablet headers (wintab.h).
  -DFEATURE_tabletevent=OFF
  # Image formats besides PNG, and what only documents or sessions use.
  -DFEATURE_gif=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_pdf=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_sessionmanager=OFF
  -DFEATURE_freetype=OFF
  -DFEATURE_fontconfig=OFF
  # Qt's own copies: the MinGW sysroot has none of these libraries.
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_zstd=OFF
)
# The Direct2D platform plugin (the programs run on qwindows), and the
# DirectWrite 3 font database that only a qwindows option picks and that Qt
# builds only with Direct2D; the default font database stays. From Qt 6.8 on
# that database's font loader is needed with DirectWrite alone (the build
# fails without Direct2D), so both stay there.
if dpkg --compare-versions "$qt_version" lt 6.8; then
  options+=(-DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF)
fi

# The hash covers what the build depends on: the options, this script and
# the compiler (its Debian version), not the toolchain file, whose other
# settings (how tests run) leave Qt as it is.
hash=$( (
  printf '%s\n' "$debian_version" "${options[@]}"
  dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix
  cat "$script"
) | sha256sum | cut -c1-10)
prefix="$cache/qt6-windows/$qt_version-$hash"

if [ -f "$prefix/.complete" ]; then
  echo "build-qt-windows.sh: Qt $qt_version for Windows is in $prefix" >&2
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache/qt6-windows"
# Two make runs at once build once: the second waits, then finds .complete.
exec 9>"$cache/qt6-windows/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The source package, fetched once per Debian version through a private apt
# configuration: a deb-src twin of each of the machine's own deb sources,
# with its own lists, so the system's sources and state stay as they are.
src_dir="$cache/qt6-windows-src/$debian_version"
if [ ! -f "$src_dir/.unpacked" ]; then
  rm -rf "$src_dir"
  apt_dir="$src_dir/apt"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$apt_dir/sources.list"
  done
  apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1"
  )
  apt-get "${apt_opts[@]}" -q update >&2
  mkdir -p "$src_dir/pkg"
  (cd "$src_dir/pkg" && apt-get "${apt_opts[@]}" -q source "qt6-base=$debian_version") >&2
  rm -rf "$apt_dir"
  touch "$src_dir/.unpacked"
fi
qt_source=$(find "$src_dir/pkg" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$qt_source" ] || {
  echo "build-qt-windows.sh: no qt6-base source in $src_dir/pkg" >&2
  exit 1
}

# A build of the same options that was cut off goes on where it stopped.
build="$cache/qt6-windows-build/$qt_version-$hash"
rm -rf "$prefix"
start=$(date +%s)
[ -f "$build/build.ninja" ] || cmake -G Ninja -S "$qt_source" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${options[@]}" >&2
cmake --build "$build" -j "$jobs" >&2
cmake --install "$build" >&2
rm -rf "$build"
echo "build-qt-windows.sh: built Qt $qt_version for Windows in $(($(date +%s) - start)) s with $jobs jobs" >&2
touch "$prefix/.complete"
echo "$prefix"
