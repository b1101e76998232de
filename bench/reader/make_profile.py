#!/usr/bin/env python3
"""Writes a profile fragment of a given number of lines, as a CAM program would: a short
header, then G1, G2 and G3 moves with X, Y, I, J, an F now and then and a comment every few
hundred lines. The same seed always gives the same file.

    make_profile.py OUT [LINES] [--one-line]

--one-line joins the body's words into one line, blank-separated, to time a single long line
against the same words on short lines.
"""
import math
import random
import sys


def profile_lines(count):
    rnd = random.Random(1234)
    lines = ["(Profile fragment, generated for the reader benchmark)", "G21 G90", "G0 X0.0000 Y10.0000"]
    x, y = 0.0, 10.0
    while len(lines) < count:
        n = len(lines)
        if n % 337 == 0:
            lines.append("(Segment %d: roughing pass, tool T1 6mm end mill)" % (n // 337))
            continue
        kind = rnd.random()
        nx = x + rnd.uniform(0.05, 0.6)
        ny = max(0.5, min(40.0, y + rnd.uniform(-0.8, 0.8)))
        feed = " F%d" % rnd.choice((250, 300, 400, 600)) if rnd.random() < 0.02 else ""
        if kind < 0.6:
            lines.append("G1 X%.4f Y%.4f%s" % (nx, ny, feed))
        else:
            # An arc through the two points with its centre off to one side.
            mx, my = (x + nx) / 2, (y + ny) / 2
            dx, dy = nx - x, ny - y
            k = rnd.uniform(0.6, 3.0)
            cx, cy = mx - dy * k, my + dx * k
            word = "G2" if kind < 0.8 else "G3"
            lines.append("%s X%.4f Y%.4f I%.4f J%.4f%s" % (word, nx, ny, cx - x, cy - y, feed))
        x, y = nx, ny
        if x > 5000.0:
            x = 0.0
            lines.append("G0 X0.0000 Y%.4f" % y)
    return lines[:count]


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    one_line = "--one-line" in sys.argv
    out = args[0]
    count = int(args[1]) if len(args) > 1 else 1000000
    lines = profile_lines(count)
    with open(out, "w", newline="") as f:
        if one_line:
            f.write(" ".join(lines[3:]) + "\r\n")
        else:
            f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
