#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) in parallel over this tree's
# sources in one or more configured build folders:
#   scripts/tidy.sh [build-folder...]        (default: build/debug)
# The folders' compile databases are merged (a source in several is read
# once, with the flags of the first folder), so the Debug build's database
# can be joined by the bench and fuzz folders, whose sources the Debug build
# does not compile. A folder with the Qt programs needs its moc files first
# (`cmake --build DIR --target autogen`), since the tests include theirs.
# TIDY_CHECKS, if set, adds to or takes from the checks of .clang-tidy
# (clang-tidy's -checks, e.g. "-readability-identifier-naming").
# TIDY_SOURCES, if set, is a regular expression: only sources whose path
# (relative to this tree) matches it are read.
# TIDY_NOT_FATAL, a comma-separated list of checks, counts their findings
# without listing them or failing (the cache is shared with a full run).
# The Windows build's folder can be read too: its MinGW g++ commands are
# read as clang's for the same target, with g++'s C++ headers.
#
# clang-tidy reads every Qt header a source includes, 5 to 60 s of CPU for
# each of our Qt sources. Like ccache, each result is kept in a cache
# (TIDY_CACHE_DIR, default ~/.cache/gameclock-tidy) under a hash of all it
# depends on: the preprocessed source (so every header it includes), its
# compile flags, the .clang-tidy files, the checks and clang-tidy's version.
# Paths under this tree are hashed and kept relative to it, so worktrees and
# clones share results. Only our own headers are reported, each finding
# once. Exit status 1 on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build/debug

for tool in clang-tidy clang++ python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "tidy: $tool not found (install clang-tidy and clang)" >&2
    exit 1
  fi
done
for dir in "$@"; do
  if [ ! -f "$dir/compile_commands.json" ]; then
    echo "tidy: $dir/compile_commands.json not found; configure $dir first" >&2
    exit 1
  fi
done

exec python3 - "$@" <<'PY'
import concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys, tempfile

root = os.getcwd()
folders = "(bench|cli|clockwindow|core|hourglow|quizglow|tests|timetable|widgets)"
ours = re.compile("^" + re.escape(root) + "/" + folders + "/")
header_filter = "^" + root + "/" + folders + "/"
checks = os.environ.get("TIDY_CHECKS", "")
only = re.compile(os.environ.get("TIDY_SOURCES") or "")
not_fatal = set(filter(None, os.environ.get("TIDY_NOT_FATAL", "").split(",")))
jobs = int(os.environ.get("JOBS") or os.cpu_count() or 1)
cache_dir = os.environ.get("TIDY_CACHE_DIR") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "gameclock-tidy")
os.makedirs(cache_dir, exist_ok=True)
ansi = re.compile(r"\x1b\[[0-9;]*m")
diagnostic = re.compile(r"^(/[^:\s]+):\d+:\d+: (warning|error): .*\[([\w.,-]+)\]$")


def relative(text):
    return text.replace(root + "/", "@/")


mingw = re.compile(r"^(?:.*/)?([\w-]+-w64-mingw32)-g\+\+[\w.-]*$")
gcc_search = {}


def for_clang(entry):
    """`entry` as clang reads it: a MinGW g++ command (the Windows build's)
    becomes clang's for the same target, with g++'s own C++ headers and
    without the flag only g++ knows."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    m = mingw.match(args[0])
    if not m:
        return entry
    if args[0] not in gcc_search:
        listing = subprocess.run([args[0], "-E", "-x", "c++", "-", "-v"], capture_output=True,
                                 text=True, stdin=subprocess.DEVNULL).stderr
        found = re.search(r"search starts here:\n(.*?)End of search list", listing, re.S)
        gcc_search[args[0]] = [d for d in (found.group(1).split() if found else [])
                               if "/include/c++" in d]
    cxx = [flag for d in gcc_search[args[0]] for flag in ("-isystem", d)]
    flags = [a for a in args[1:] if a != "-fno-keep-inline-dllexport"]
    return {"directory": entry["directory"], "file": entry["file"],
            "arguments": ["clang++", "--target=" + m.group(1), "-nostdinc++", *cxx, *flags]}


entries, seen = [], set()
for folder in sys.argv[1:]:
    with open(os.path.join(folder, "compile_commands.json")) as f:
        for entry in json.load(f):
            if (ours.match(entry["file"]) and entry["file"] not in seen
                    and only.search(os.path.relpath(entry["file"], root))):
                seen.add(entry["file"])
                entries.append(for_clang(entry))

common = hashlib.sha256()
common.update(subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout)
common.update(checks.encode() + b"\0" + relative(header_filter).encode() + b"\0")
configs = []
for folder, subfolders, files in os.walk("."):
    subfolders[:] = [d for d in subfolders if d not in (".git", "build")]
    configs += [os.path.relpath(os.path.join(folder, f)) for f in files if f == ".clang-tidy"]
for config in sorted(configs):
    with open(config, "rb") as f:
        common.update(config.encode() + b"\0" + f.read())

work = tempfile.mkdtemp()
database = os.path.join(work, "compile_commands.json")
with open(database, "w") as f:
    json.dump(entries, f)


def key(entry):
    """The cache key of one source, or None when it cannot be preprocessed."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    flags, skip = [], False
    for arg in args[1:]:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c" and arg != entry["file"]:
            flags.append(arg)
    done = subprocess.run(["clang++", "-E", "-w", *flags, entry["file"]], cwd=entry["directory"],
                          capture_output=True, stdin=subprocess.DEVNULL)
    if done.returncode != 0:
        return None
    digest = common.copy()
    digest.update(relative(entry["file"] + "\0" + " ".join(flags)).encode() + b"\0")
    digest.update(relative(done.stdout.decode("utf-8", "replace")).encode())
    return digest.hexdigest()


def tidy(entry):
    """(output, status, cached) of clang-tidy on one source."""
    k = key(entry)
    path = os.path.join(cache_dir, k[:2], k[2:] + ".json") if k else None
    if path and os.path.exists(path):
        with open(path) as f:
            kept = json.load(f)
        return kept["output"].replace("@/", root + "/"), kept["status"], True
    command = ["clang-tidy", "-p", work, "-quiet", "-header-filter=" + header_filter]
    if checks:
        command.append("-checks=" + checks)
    done = subprocess.run(command + [entry["file"]], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
    output = ansi.sub("", done.stdout + done.stderr)
    if path:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "w") as f:
            json.dump({"output": relative(output), "status": done.returncode}, f)
        os.replace(path + ".tmp", path)
    return output, done.returncode, False


findings, failed, cached = {}, [], 0
log_path = os.path.join(sys.argv[1], "tidy.log")
with open(log_path, "w") as log, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for entry, (output, status, hit) in zip(entries, pool.map(tidy, entries)):
        cached += hit
        log.write(f"== {relative(entry['file'])}{' (cached)' if hit else ''}\n{output}")
        found = False
        for line in output.splitlines():
            m = diagnostic.match(line)
            if m and ours.match(m.group(1)):
                findings[relative(line)[2:]] = m.group(3).split(",")[0]
                found = True
        if status != 0 and not found:
            failed.append(entry["file"])

print(f"tidy: {len(entries)} sources, {cached} from the cache")
left = {line: check for line, check in findings.items() if check in not_fatal}
findings = {line: check for line, check in findings.items() if check not in not_fatal}
for check in sorted(set(left.values())):
    count = sum(1 for c in left.values() if c == check)
    print(f"tidy: {count} findings of {check} left, not failing here (`make lint` lists them)")
for line in sorted(findings):
    print(line)
if failed:
    print("tidy: clang-tidy failed on " + ", ".join(relative(f)[2:] for f in failed) +
          f" (see {log_path})")
if findings:
    counts = {}
    for check in findings.values():
        counts[check] = counts.get(check, 0) + 1
    print(f"tidy: {len(findings)} findings (full output in {log_path})")
    for check, count in sorted(counts.items(), key=lambda c: -c[1]):
        print(f"{count:6} {check}")
if findings or failed:
    sys.exit(1)
print("clang-tidy: clean")
PY
