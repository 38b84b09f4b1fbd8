#!/usr/bin/env bash
# Makes the Windows zip: the programs of the run folder with the DLLs they
# import (found from their import tables, recursively), the sound module, Qt's
# platform and style plugins and what those import, the example files and the notes, all
# in the zip's top folder so that a double-click on hourglow.exe works where
# it was unzipped.
#   makezip.sh OUTPUT.zip RUN_DIR QT_PREFIX NOTES...
# NOTES are copied as they are (README.txt, LICENSE.txt). STRIP and OBJDUMP
# name the MinGW tools, CXX the compiler whose runtime DLLs are shipped.
set -euo pipefail
zip_file=$1
run_dir=$2
qt_prefix=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
strip=${STRIP:-x86_64-w64-mingw32-strip}
cxx=${CXX:-x86_64-w64-mingw32-g++-posix}

stage=$zip_file.stage
rm -rf "$stage" "$zip_file"
mkdir -p "$stage/platforms" "$stage/styles"

programs=(hourglow.exe quizglow.exe gameclock.exe)
# The sound module, which the clocks load with their first sound.
modules=(gameclock-sound.dll)
# The Windows style is qwindowsvistastyle up to Qt 6.6, qmodernwindowsstyle after.
style=
for candidate in styles/qwindowsvistastyle.dll styles/qmodernwindowsstyle.dll; do
  [ -f "$qt_prefix/plugins/$candidate" ] && style=$candidate
done
if [ -z "$style" ]; then
  echo "makezip.sh: no Windows style plugin in $qt_prefix/plugins/styles" >&2
  exit 1
fi
plugins=(platforms/qwindows.dll "$style")
for program in "${programs[@]}" "${modules[@]}"; do
  cp "$run_dir/$program" "$stage/"
done
for plugin in "${plugins[@]}"; do
  cp "$qt_prefix/plugins/$plugin" "$stage/$plugin"
done

# Where the imported DLLs come from: the run folder (the clocks' own DLL),
# Qt, and the compiler's runtime (libstdc++, libgcc, winpthread).
runtime_dirs=()
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  runtime_dirs+=("$(dirname "$(realpath "$("$cxx" -print-file-name="$dll")")")")
done
search=$(printf '%s:' "$run_dir" "$qt_prefix/bin" "${runtime_dirs[@]}")
"$here/windlls.sh" "${search%:}" "${programs[@]/#/$stage/}" "${modules[@]/#/$stage/}" \
  "${plugins[@]/#/$stage/}" |
  while read -r dll; do
    cp "$dll" "$stage/"
  done

find "$stage" -iname '*.exe' -o -iname '*.dll' | while read -r binary; do
  "$strip" --strip-unneeded "$binary"
done

cp "$run_dir/lunexa.gogo" "$run_dir/lunexa.quiz" "$run_dir/lunexa00.wav" "$stage/"
cp "$@" "$stage/"

# Fixed times (the last commit's) and order: the same sources give the same zip.
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)}
find "$stage" -exec touch -h -d "@$stamp" {} +
(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort | zip -q -X -9 -D "$(realpath -m "../$(basename "$zip_file")")" -@)
rm -rf "$stage"
