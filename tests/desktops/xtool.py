#!/usr/bin/python3
"""Three things the X tools of the scripts do not do under Xwayland.

  xtool.py move X Y        moves the pointer to X, Y by XTEST, as a hand
                           does: xdotool mousemove warps it, which brings
                           down Xwayland 22 under a Weston without a pointer.
  xtool.py shape ID        prints the rectangles of window ID's bounding
                           shape within its input shape, in window
                           coordinates, as ImageMagick drawing primitives
                           ("rectangle x0,y0 x1,y1"), one a line: the
                           pixels a program means to show, whether it cuts
                           the window to them or makes the rest transparent
                           and lets the pointer through there only.
  xtool.py close ID        asks window ID to close (WM_DELETE_WINDOW), as
                           a window manager's close button does.
"""
import sys

from Xlib import X, display
from Xlib.ext import shape, xtest
from Xlib.protocol import event


def main():
    d = display.Display()
    if sys.argv[1] == "move":
        xtest.fake_input(d, X.MotionNotify, x=int(sys.argv[2]), y=int(sys.argv[3]))
        d.sync()
    elif sys.argv[1] == "shape":
        window = d.create_resource_object("window", int(sys.argv[2], 0))

        def rectangles(kind):
            return [(r.x, r.y, r.x + r.width, r.y + r.height)
                    for r in window.shape_get_rectangles(kind).rectangles]

        for bx0, by0, bx1, by1 in rectangles(shape.SK.Bounding):
            for ix0, iy0, ix1, iy1 in rectangles(shape.SK.Input):
                x0, y0, x1, y1 = max(bx0, ix0), max(by0, iy0), min(bx1, ix1), min(by1, iy1)
                if x0 < x1 and y0 < y1:
                    print(f"rectangle {x0},{y0} {x1 - 1},{y1 - 1}")
    elif sys.argv[1] == "close":
        window = d.create_resource_object("window", int(sys.argv[2], 0))
        protocols = d.intern_atom("WM_PROTOCOLS")
        message = event.ClientMessage(window=window, client_type=protocols,
                                      data=(32, [d.intern_atom("WM_DELETE_WINDOW"),
                                                 X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        d.sync()
    else:
        sys.exit(f"unknown command {sys.argv[1]}")


if __name__ == "__main__":
    main()
