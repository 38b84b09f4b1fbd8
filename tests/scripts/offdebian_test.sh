#!/usr/bin/env bash
# What make runs first, where a user builds off Debian or from a release
# tarball: scripts/install-deps.sh without apt, and without root or sudo,
# names what it would install and lets the build go on; `make lint-format`
# in a tree without .git checks the same sources as in a checkout.
# Usage: offdebian_test.sh <source dir> <work dir>. Exit 77: skipped.
set -uo pipefail
src=$1
work=$2
source "$src/tests/xvfb_lib.sh"
xvfb_require clang-format make
rm -rf "$work"
mkdir -p "$work"

# A PATH of the tools the script uses, without dpkg, apt and sudo.
bin=$work/bin
mkdir -p "$bin"
for tool in bash env awk grep sed cat id; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done

deps() {  # PATH, target: runs install-deps.sh; sets out and status
  out=$(PATH=$1 "$src/scripts/install-deps.sh" "$2" 2>&1)
  status=$?
}
deps "$bin" test
check_eq "no apt: install-deps.sh goes on ($out)" "$status" 0
check "... naming the packages of make test" \
  grep -qE 'no apt-get.*qt6-base-dev.*fonts-nanum.*libgtest-dev.*lintian' <<<"$out"
deps "$bin" nothing
check_eq "an unknown target is an error" "$status" 2

# A Debian where every package is missing, for a user who is neither root nor
# has sudo: the apt command to run as root, and the build goes on.
debian=$work/debian
mkdir -p "$debian"
cp -P "$bin"/* "$debian/"
rm "$debian/id"
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || exec %s "$@"\n' "$(command -v id)" >"$debian/id"
printf '#!/bin/sh\nexit 1\n' >"$debian/dpkg-query"
printf '#!/bin/sh\necho "apt-get ran" >&2\nexit 100\n' >"$debian/apt-get"
chmod +x "$debian/id" "$debian/dpkg-query" "$debian/apt-get"
deps "$debian" run
check_eq "no sudo: install-deps.sh goes on ($out)" "$status" 0
check "... without running apt-get" test -z "$(grep 'apt-get ran' <<<"$out")"
check "... naming the command for root" \
  grep -qE 'apt-get install --no-install-recommends .*cmake .*fonts-nanum' <<<"$out"

# The tree as a release tarball has it: no .git.
tree=$work/tree
mkdir -p "$tree"
(cd "$src" && find . -mindepth 1 -maxdepth 1 ! -name .git ! -name build -exec cp -r {} "$tree/" \;)
out=$(make -C "$tree" --no-print-directory lint-format 2>&1)
check_eq "make lint-format without .git: $out" "$out" "clang-format: clean"
listed=$(make -C "$tree" --no-print-directory --eval 'format-files: ; @echo $(FORMAT_FILES)' \
  format-files | wc -w)
check "... of every source ($listed)" test "$listed" -gt 100
if [ -d "$src/.git" ] || [ -f "$src/.git" ]; then
  check_eq "... the same number as git lists" "$listed" \
    "$(git -C "$src" ls-files '*.cpp' '*.h' | wc -l)"
fi

[ "$failures" -eq 0 ]
