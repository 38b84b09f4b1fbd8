#!/usr/bin/env python3
"""A panel that reserves space, as tint2 or a desktop's taskbar does: a dock
window with _NET_WM_STRUT_PARTIAL (and the older _NET_WM_STRUT), mapped until
the process ends.

Usage: strut_panel.py NAME X Y WIDTH HEIGHT LEFT RIGHT TOP BOTTOM
       LEFT_START_Y LEFT_END_Y RIGHT_START_Y RIGHT_END_Y
       TOP_START_X TOP_END_X BOTTOM_START_X BOTTOM_END_X
"""
import signal
import sys

from Xlib import X, Xatom, Xutil, display


def main():
    name = sys.argv[1]
    x, y, width, height = (int(v) for v in sys.argv[2:6])
    strut = [int(v) for v in sys.argv[6:18]]
    if len(strut) != 12:
        sys.exit(__doc__)
    d = display.Display()
    screen = d.screen()
    window = screen.root.create_window(
        x, y, width, height, 0, screen.root_depth,
        background_pixel=screen.white_pixel, event_mask=X.StructureNotifyMask)
    window.set_wm_name(name)
    # Where it asked to stand: window managers place a dock there.
    window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition | Xutil.PSize,
                               x=x, y=y, width=width, height=height)
    window.set_wm_class(name, "StrutPanel")
    window.change_property(d.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                           [d.intern_atom("_NET_WM_WINDOW_TYPE_DOCK")])
    window.change_property(d.intern_atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)
    window.change_property(d.intern_atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut[:4])
    window.map()
    d.flush()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        d.next_event()


if __name__ == "__main__":
    main()
