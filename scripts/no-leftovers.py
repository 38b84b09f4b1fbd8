#!/usr/bin/env python3
"""Runs a command and fails when it leaves a process behind.

Usage: scripts/no-leftovers.py COMMAND [ARG...]

The command runs below this process as a child subreaper (Linux's
PR_SET_CHILD_SUBREAPER): whatever it starts and then abandons is handed to
this process instead of init, so once the command has ended every process
still here was started by it, and nothing else on the machine is looked at.
Those that have not ended a few seconds later are named, ended by their PID
(their own children first) and make the exit status 1; otherwise the status
is the command's.
"""
import ctypes
import os
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE_SECONDS = 10  # a D-Bus daemon or a server may take a moment to go


def children(pid):
    """The PIDs whose parent is pid."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                # The command name in parentheses may hold blanks: split after it.
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid and fields[0] != b"Z":
            found.append(int(entry))
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def reap():
    """Collects the exit of every ended child; returns {pid: wait status}."""
    ended = {}
    while True:
        try:
            pid, status = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return ended
        if pid == 0:
            return ended
        ended[pid] = status


def stop_tree(pid, sig):
    for child in children(pid):
        stop_tree(child, sig)
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("no-leftovers: cannot become a subreaper: " + os.strerror(ctypes.get_errno()))
    # An interrupt reaches the command too (the terminal's process group):
    # wait for it to end rather than leave it.
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda *_: None)
    command = os.posix_spawnp(sys.argv[1], sys.argv[1:], os.environ)
    status = None
    while status is None:
        try:
            pid, wait_status = os.waitpid(-1, 0)
        except InterruptedError:
            continue
        if pid == command:
            status = os.waitstatus_to_exitcode(wait_status)
    if status < 0:  # ended by a signal
        status = 128 - status

    me = os.getpid()
    deadline = time.monotonic() + GRACE_SECONDS
    while children(me) and time.monotonic() < deadline:
        reap()
        time.sleep(0.2)
    reap()
    left = children(me)
    if not left:
        return status
    print(f"no-leftovers: {sys.argv[1]} left {len(left)} process(es) running:", file=sys.stderr)
    for pid in left:
        print(f"  {pid}: {command_line(pid)}", file=sys.stderr)
        for child in children(pid):
            print(f"    {child}: {command_line(child)}", file=sys.stderr)
    for pid in left:
        stop_tree(pid, signal.SIGTERM)
    deadline = time.monotonic() + 5
    while children(me) and time.monotonic() < deadline:
        reap()
        time.sleep(0.2)
    for pid in children(me):
        stop_tree(pid, signal.SIGKILL)
    reap()
    return 1


if __name__ == "__main__":
    sys.exit(main())
