#!/usr/bin/python3
"""A stand-in for a game: one window that repaints itself about 30 times a
second in one colour, fullscreen or as a borderless window the size of the
screen, and logs each key it gets, one keysym name a line.

Usage: standin_game.py LOG [--borderless] [--colour R,G,B]
"""
import argparse
import sys
import time

from Xlib import X, XK, Xatom, display


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--borderless", action="store_true")
    parser.add_argument("--colour", default="0,96,48")
    args = parser.parse_args()
    r, g, b = (int(c) for c in args.colour.split(","))

    d = display.Display()
    screen = d.screen()
    width, height = screen.width_in_pixels, screen.height_in_pixels
    pixel = screen.default_colormap.alloc_color(r * 257, g * 257, b * 257).pixel
    window = screen.root.create_window(
        0, 0, width, height, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
        background_pixel=pixel,
        event_mask=X.KeyPressMask | X.ExposureMask | X.FocusChangeMask | X.ButtonPressMask)
    window.set_wm_name("game")
    window.change_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"), 8,
                           b"game")
    window.set_wm_class("game", "Game")
    window.set_wm_hints(flags=1, input=1)  # InputHint: takes the keyboard
    if args.borderless:
        # Motif hints: decorations flag set, no decorations.
        motif = d.intern_atom("_MOTIF_WM_HINTS")
        window.change_property(motif, motif, 32, [2, 0, 0, 0, 0])
        window.set_wm_normal_hints(flags=1 | 2, x=0, y=0, width=width, height=height)
    else:
        window.change_property(d.intern_atom("_NET_WM_STATE"), Xatom.ATOM, 32,
                               [d.intern_atom("_NET_WM_STATE_FULLSCREEN")])
    gc = window.create_gc(foreground=pixel)
    window.map()
    d.flush()

    with open(args.log, "w", buffering=1) as log:
        frame = 1.0 / 30
        next_frame = time.monotonic()
        while True:
            while d.pending_events():
                event = d.next_event()
                if event.type == X.KeyPress:
                    keysym = d.keycode_to_keysym(event.detail, 0)
                    log.write("key %s\n" % (XK.keysym_to_string(keysym) or keysym))
                elif event.type == X.FocusIn:
                    log.write("focus in\n")
                elif event.type == X.FocusOut:
                    log.write("focus out\n")
            now = time.monotonic()
            if now >= next_frame:
                geometry = window.get_geometry()
                window.fill_rectangle(gc, 0, 0, geometry.width, geometry.height)
                d.flush()
                next_frame = max(next_frame + frame, now)
            time.sleep(min(frame, max(0.0, next_frame - time.monotonic())))


if __name__ == "__main__":
    sys.exit(main())
