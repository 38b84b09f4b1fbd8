#!/usr/bin/python3
"""Saves what KWin shows on its screen as a PNG, through its ScreenShot2
D-Bus interface (KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1).

Usage: kwin_screenshot.py WIDTH HEIGHT OUT.png
"""
import os
import subprocess
import sys

import dbus

# QImage formats KWin hands out, by their number: the byte order in memory.
BYTE_ORDERS = {4: "bgra", 5: "bgra", 6: "bgra", 17: "rgba", 18: "rgba", 19: "rgba"}


def main():
    width, height, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    screenshots = dbus.Interface(
        dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
        "org.kde.KWin.ScreenShot2")
    read_end, write_end = os.pipe()
    meta = screenshots.CaptureArea(0, 0, width, height, {"native-resolution": True},
                                   dbus.types.UnixFd(write_end), timeout=20)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        data = pipe.read()
    w, h, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
    order = BYTE_ORDERS.get(int(meta["format"]))
    if order is None:
        sys.exit("unknown image format %d" % int(meta["format"]))
    rows = b"".join(data[y * stride:y * stride + w * 4] for y in range(h))
    subprocess.run(["convert", "-size", "%dx%d" % (w, h), "-depth", "8", order + ":-",
                    "-alpha", "off", out], input=rows, check=True)


if __name__ == "__main__":
    main()
