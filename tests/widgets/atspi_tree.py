#!/usr/bin/python3
"""Prints what a screen reader finds of a window over the AT-SPI bus: the
accessible tree of the showing window named argv[1], one node a line, indented
by depth, as "role<TAB>name" (and "<TAB>value" for a bar), showing nodes only.
Waits up to argv[2] seconds (10 unless given) for the window to appear. Talks
D-Bus through Gio, so it needs python3-gi alone, not pyatspi."""
import sys
import time

from gi.repository import Gio, GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
STATE_SHOWING = 25  # AtspiStateType


def call(bus, dest, path, interface, method, args=None, reply="(v)"):
    return bus.call_sync(dest, path, interface, method, args,
                         GLib.VariantType(reply), Gio.DBusCallFlags.NONE, 5000, None).unpack()


def prop(bus, dest, path, interface, name):
    return call(bus, dest, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (interface, name)))[0]


def children(bus, dest, path):
    return call(bus, dest, path, ACCESSIBLE, "GetChildren", reply="(a(so))")[0]


def showing(bus, dest, path):
    states = call(bus, dest, path, ACCESSIBLE, "GetState", reply="(au)")[0]
    return bool(states[STATE_SHOWING // 32] & (1 << (STATE_SHOWING % 32)))


def walk(bus, dest, path, depth, lines):
    role = call(bus, dest, path, ACCESSIBLE, "GetRoleName", reply="(s)")[0]
    line = "  " * depth + role + "\t" + prop(bus, dest, path, ACCESSIBLE, "Name")
    interfaces = call(bus, dest, path, ACCESSIBLE, "GetInterfaces", reply="(as)")[0]
    if "org.a11y.atspi.Value" in interfaces:
        value = prop(bus, dest, path, "org.a11y.atspi.Value", "CurrentValue")
        line += "\t" + str(round(value))
    lines.append(line)
    for child_dest, child_path in children(bus, dest, path):
        if showing(bus, child_dest, child_path):
            walk(bus, child_dest, child_path, depth + 1, lines)


def main():
    name = sys.argv[1]
    deadline = time.monotonic() + float(sys.argv[2] if len(sys.argv) > 2 else 10)
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                   reply="(s)")[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    root = "/org/a11y/atspi/accessible/root"
    while True:
        for dest, path in children(bus, "org.a11y.atspi.Registry", root):
            try:
                for window_dest, window_path in children(bus, dest, path):
                    if (prop(bus, window_dest, window_path, ACCESSIBLE, "Name") == name
                            and showing(bus, window_dest, window_path)):
                        lines = []
                        walk(bus, window_dest, window_path, 0, lines)
                        print("\n".join(lines))
                        return 0
            except GLib.Error:
                pass  # a program that went away meanwhile
        if time.monotonic() > deadline:
            print(f"no window {name!r} on the AT-SPI bus", file=sys.stderr)
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
