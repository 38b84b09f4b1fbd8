#!/usr/bin/env bash
# Inspects the Debian package that `make package` built (`make test` builds it
# before it runs the tests): lintian, the files it holds, its Depends: and its
# copyright file. Skipped when there is none yet.
# Usage: package_test.sh <source dir> <work dir> <multiarch tuple>. Exit 77: skipped.
set -uo pipefail
src=$1
work=$2
multiarch=${3:-}  # none: the libraries go to lib/gameclock
source "$src/tests/xvfb_lib.sh"
xvfb_require lintian dpkg-deb
rm -rf "$work"
mkdir -p "$work"

version=$(sed -n 's/^project(gameclock VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
deb=$src/build/package/gameclock_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "SKIP: no package at $deb; make package builds it"
  exit 77
fi
echo "package: $deb, built $(date -r "$deb" '+%F %T')"

lintian --fail-on error,warning --display-level '>=pedantic' "$deb" >"$work/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.txt"
check "lintian: no error and no warning" test "$status" -eq 0

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/files"
grep -v '^#' "$src/tests/install/expected-files.txt" | sed "s|@MULTIARCH@|$multiarch|; s|lib//|lib/|" >"$work/expected"
check "dpkg-deb lists the expected files" diff -u "$work/expected" "$work/files"
check "files belong to root" test -z "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# One package name a line, without its version or architecture; alternatives
# on lines of their own.
sed -e 's/ *[,|] */\n/g' <<<"$depends" | sed -e 's/[ (].*//' -e 's/:.*//' >"$work/depends"
dpkg-deb -x "$deb" "$work/root"

# Every library the programs and modules load comes from a package named in
# Depends: the one that holds it on this machine, whatever the release calls
# it (libqt6core6 in Debian 12, libqt6core6t64 in 13). Those the package
# holds itself are no dependency.
find "$work/root" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print >"$work/elf"
check "the package holds programs" test -s "$work/elf"
xargs -r -d '\n' readelf -d <"$work/elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort -u >"$work/needed"
while read -r soname; do
  [ -n "$(find "$work/root" -name "$soname")" ] && continue
  owner=$(dpkg -S "/usr/lib/$multiarch/$soname" "/lib/$multiarch/$soname" 2>/dev/null |
    sed -n 's/^\([^:, ]*\).*: \/.*/\1/p' | head -n1)
  if [ -z "$owner" ]; then
    check "$soname is in an installed package" false
  else
    check "Depends: names $owner, which holds $soname" grep -qxF "$owner" "$work/depends"
  fi
done <"$work/needed"
# The fonts' package exists in every release; fonts-nanum-coding is gone from Debian 13.
check "Depends: names fonts-nanum" grep -qxF fonts-nanum "$work/depends"
check "Depends: names no package of one release only" sh -c "! grep -qxF fonts-nanum-coding '$work/depends'"
# Built here, it installs here: of each dependency one package is installed.
installed() {  # package...
  local name
  for name in "$@"; do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && return 0
  done
  return 1
}
while read -r group; do
  # shellcheck disable=SC2086  # one word a package
  check "Depends: $group is installed here" installed $(sed -e 's/([^)]*)//g' -e 's/:[a-z0-9]*//g' -e 's/|/ /g' <<<"$group")
done < <(sed 's/, */\n/g' <<<"$depends")
check "package is named gameclock" test "$(dpkg-deb -f "$deb" Package)" = gameclock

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
