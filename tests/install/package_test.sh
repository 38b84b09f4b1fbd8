#!/usr/bin/env bash
# Builds the Debian package with `make package` and inspects it: lintian, the
# files it holds, its Depends: and its copyright file.
# Usage: package_test.sh <source dir> <work dir>. Exit 77: skipped.
set -uo pipefail
src=$1
work=$2
for tool in lintian dpkg-deb cpack; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
failures=0
check() {  # what, command...
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

# Called from make or ctest: the package's make must not join their job slots.
unset MAKEFLAGS MFLAGS MAKELEVEL
if ! make -C "$src" package >"$work/make.log" 2>&1; then
  echo "FAIL: make package"; tail -n 40 "$work/make.log"; exit 1
fi
version=$(sed -n 's/^project(gameclock VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
deb=$src/build/package/gameclock_${version}_$(dpkg --print-architecture).deb
check "make package wrote $deb" test -f "$deb" || exit 1

lintian --fail-on error,warning --display-level '>=pedantic' "$deb" >"$work/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.txt"
check "lintian: no error and no warning" test "$status" -eq 0

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/files"
grep -v '^#' "$src/tests/install/expected-files.txt" >"$work/expected"
check "dpkg-deb lists the expected files" diff -u "$work/expected" "$work/files"
check "files belong to root" test -z "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# One package name a line, without its version.
sed -e 's/, /\n/g' <<<"$depends" | sed 's/ .*//' >"$work/depends"
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libcanberra0 libstdc++6 \
  fonts-nanum fonts-nanum-coding; do
  check "Depends: names $needed" grep -qxF "$needed" "$work/depends"
done
check "package is named gameclock" test "$(dpkg-deb -f "$deb" Package)" = gameclock

dpkg-deb -x "$deb" "$work/root"
# The copyright file's licence text is LICENSE's, line for line.
awk '/^License: Expat$/ { text = ""; on = 1; next } on { text = text $0 "\n" } END { printf "%s", text }' \
  "$work/root/usr/share/doc/gameclock/copyright" | sed -e 's/^ //' -e 's/^\.$//' >"$work/copyright-text"
tail -n +5 "$src/LICENSE" >"$work/license-text"
check "copyright file carries the MIT licence of LICENSE" diff -u "$work/license-text" "$work/copyright-text"
check "changelog names this version" bash -c "zcat '$work/root/usr/share/doc/gameclock/changelog.gz' | head -n1 | grep -qF 'gameclock ($version)'"
check "manual pages name /usr paths" bash -c "zcat '$work/root/usr/share/man/man1/gameclock.1.gz' | grep -q '/usr/share/gameclock/examples'"
check "programs are stripped" bash -c "! file '$work/root/usr/bin/'* | grep -q 'not stripped'"

echo "package: $deb"
[ "$failures" -eq 0 ]
