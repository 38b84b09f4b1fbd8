#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) in parallel over this tree's
# sources in one or more configured build folders:
#   scripts/tidy.sh [build-folder...]        (default: build/debug)
# TIDY_CHECKS, if set, adds to or takes from the checks of .clang-tidy
# (clang-tidy's -checks, e.g. "-readability-identifier-naming").
# The folders' compile databases are merged (a source in several is read
# once, with the flags of the first folder), so the Debug build's database
# can be joined by the bench and fuzz folders, whose sources the Debug build
# does not compile. A folder with the Qt programs needs its moc files first
# (`cmake --build DIR --target autogen`), since the tests include theirs.
# Only our own headers are reported, each finding once; the full output goes
# to <first folder>/tidy.log. Exit status 1 on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
[ $# -gt 0 ] || set -- build/debug

tidy=$(command -v clang-tidy || true)
runner=$(command -v run-clang-tidy || true)
if [ -z "$tidy" ] || [ -z "$runner" ]; then
  echo "tidy: clang-tidy or run-clang-tidy not found (install clang-tidy)" >&2
  exit 1
fi

databases=()
for dir in "$@"; do
  if [ ! -f "$dir/compile_commands.json" ]; then
    echo "tidy: $dir/compile_commands.json not found; configure $dir first" >&2
    exit 1
  fi
  databases+=("$dir/compile_commands.json")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/compile_commands.json" "${databases[@]}" <<'PY'
import json, sys
seen, merged = set(), []
for path in sys.argv[2:]:
    with open(path) as f:
        for entry in json.load(f):
            if entry["file"] not in seen:
                seen.add(entry["file"])
                merged.append(entry)
with open(sys.argv[1], "w") as f:
    json.dump(merged, f)
PY

folders='(bench|cli|clockwindow|core|hourglow|quizglow|tests|timetable|widgets)'
log=$1/tidy.log
status=0
checks=()
[ -z "${TIDY_CHECKS:-}" ] || checks=(-checks "$TIDY_CHECKS")
"$runner" -quiet -j "${JOBS:-$(nproc)}" -p "$work" -clang-tidy-binary "$tidy" "${checks[@]}" \
  -header-filter "^$root/$folders/" "^$root/$folders/" >"$log" 2>&1 || status=$?

# A header's finding comes once per file that includes it: show each once.
findings=$(grep -E '^/.*: (warning|error): ' "$log" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings" | sed "s|^$root/||"
  echo "tidy: $(echo "$findings" | wc -l) findings (full output in $log)"
  echo "$findings" | sed -E 's/.*\[([a-z0-9.-]+)(,-warnings-as-errors)?\]$/\1/' | sort | uniq -c | sort -rn
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "tidy: clang-tidy failed, see $log" >&2
  tail -20 "$log" >&2
  exit 1
fi
echo "clang-tidy: clean"
