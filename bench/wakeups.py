#!/usr/bin/env python3
"""Counts the wake-ups in an strace log of poll and ppoll calls (strace -f
-tt), between two times of day: every call that could sleep (a timeout other
than 0) and returned something other than "writable" (libxcb's writes poll
for POLLOUT and return at once), by thread and by cause: a timer's timeout,
or the descriptors that were ready.
Usage: wakeups.py <strace log> <thread list: "TID NAME" lines> <from> <to>"""
import collections
import re
import sys

CALL = re.compile(r"(\d+)\s+(\S+)\s+(?:<\.\.\. (?:p?poll) resumed>(.*)|(p?poll)\((.*))$")


def main():
    log, threads, start, end = sys.argv[1:5]
    names = dict(line.split(None, 1) for line in open(threads) if line.strip())
    pending = {}  # tid -> the arguments of an unfinished call
    causes = collections.defaultdict(collections.Counter)
    for line in open(log):
        m = CALL.match(line.rstrip("\n"))
        if not m:
            continue
        tid, when, resumed, _, call = m.groups()
        if call is not None:
            if call.endswith("<unfinished ...>"):
                pending[tid] = call
                continue
            args, result = call, call
        else:
            args, result = pending.pop(tid, ""), resumed
        if not start <= when <= end:
            continue
        timeout = re.search(r"\], \d+, (-?\d+)", args) or re.search(r"\], \d+, \{", args)
        if timeout and timeout.groups() and timeout.group(1) == "0":
            continue  # a look, not a sleep
        if "Timeout" in result:
            causes[tid]["timer"] += 1
            continue
        ready = re.findall(r"fd=(\d+), revents=([A-Z|]+)", result.split("=", 1)[-1])
        if not ready or all(events == "POLLOUT" for _, events in ready):
            continue
        causes[tid]["fd " + "+".join(fd for fd, _ in ready)] += 1
    total = 0
    for tid, counter in sorted(causes.items(), key=lambda item: -sum(item[1].values())):
        n = sum(counter.values())
        total += n
        detail = ", ".join(f"{cause} {count}" for cause, count in counter.most_common())
        print(f"  {names.get(tid, tid).strip():16} {n:5}  ({detail})")
    print(f"  {'all threads':16} {total:5}")


if __name__ == "__main__":
    main()
