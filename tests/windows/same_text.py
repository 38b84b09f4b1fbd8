#!/usr/bin/env python3
"""Whether two screenshots show the same text of one colour in a rectangle,
though two font rasterisers drew it (Qt's on Linux, Wine's under Windows).

The text's pixels are cut into glyphs at the columns where neither picture
has ink, so that both are cut alike even where one rasteriser lets two
glyphs touch. Each glyph of one picture, moved to the corner of its own box,
must cover the other's within a pixel, and the other way round: the same
glyph drawn half a pixel aside or a shade lighter passes, a different digit
leaves pixels uncovered ("8" and "9" leave five).

Usage: same_text.py A.png B.png X Y W H R G B TOLERANCE
Prints what it compared; exits 0 when the texts are the same, 1 when not.
"""
import subprocess
import sys

# Pixels of a glyph that may lack a counterpart within a pixel in the other
# picture: at most one did on the same text.
MAX_UNCOVERED = 2


def ink(png, x, y, w, h, colour, tolerance):
    out = subprocess.run(
        ["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "txt:-"],
        check=True, capture_output=True, text=True).stdout.splitlines()[1:]
    pixels = set()
    for line in out:
        at, rest = line.split(":", 1)
        px, py = (int(v) for v in at.split(","))
        rgb = [int(float(v)) for v in rest[rest.index("(") + 1:rest.index(")")].split(",")[:3]]
        if all(abs(rgb[i] - colour[i]) <= tolerance for i in range(3)):
            pixels.add((px, py))
    return pixels


def glyph_columns(pictures, width):
    """[left, right) of each run of columns with ink in any picture."""
    columns = {x for picture in pictures for x, _ in picture}
    inked = [x in columns for x in range(width)]
    runs, x = [], 0
    while x < width:
        if inked[x]:
            left = x
            while x < width and inked[x]:
                x += 1
            runs.append((left, x))
        x += 1
    return runs


def at_corner(pixels):
    if not pixels:
        return set()
    left = min(x for x, _ in pixels)
    top = min(y for _, y in pixels)
    return {(x - left, y - top) for x, y in pixels}


def uncovered(a, b):
    return sum(1 for x, y in a
               if not any((x + i, y + j) in b for i in (-1, 0, 1) for j in (-1, 0, 1)))


def main():
    a_png, b_png = sys.argv[1:3]
    x, y, w, h, r, g, b, tolerance = (int(v) for v in sys.argv[3:11])
    a, b = (ink(png, x, y, w, h, (r, g, b), tolerance) for png in (a_png, b_png))
    runs = glyph_columns([a, b], w)
    worst, report = 0, []
    for left, right in runs:
        glyph_a = at_corner({p for p in a if left <= p[0] < right})
        glyph_b = at_corner({p for p in b if left <= p[0] < right})
        if not glyph_a or not glyph_b:
            worst = max(worst, len(glyph_a) + len(glyph_b))
            report.append(f"{left}: only in one")
            continue
        missing = uncovered(glyph_a, glyph_b) + uncovered(glyph_b, glyph_a)
        worst = max(worst, missing)
        report.append(f"{left}:{missing}")
    print(f"{len(runs)} glyphs, {len(a)} and {len(b)} pixels; uncovered pixels by glyph "
          f"(at most {MAX_UNCOVERED}): {' '.join(report)}")
    return 0 if runs and worst <= MAX_UNCOVERED else 1


if __name__ == "__main__":
    sys.exit(main())
