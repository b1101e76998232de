#!/usr/bin/env python3
"""Converts one fixture with spiral finishing and checks the helix from LinuxCNC's interpreter.

Usage: check_spiral.py TORNALINE_CLI FIXTURE TOOL_TABLE FEED OPTION ...

The options go to tornaline-cli as they are; they hold --finish spiral, --pitch P, the stock
and the clearance plane (--clearance C). FEED is the feed the fixture asks for (its first F).
rs274 reads the conversion; from its canonical moves and feeds:
  - outside the helix (the moves in inverse time, G93) the rotary turns only with the tool at
    the clearance plane, and along the helix it turns one way only;
  - along the helix X advances the pitch a turn (within 1 % of the pitch);
  - the tip stays within 0.01 mm of the profile, at the ends and along every move, against the
    profile worked out here from rs274's own reading of the fixture: the highest of its feed
    moves over each X (on a grid of 0.002 mm and their own ends, neighbours joined straight);
  - every move of the helix runs at FEED along the part's surface (1 %): its length the
    integral of the tip's speed on the part, turning with the rotary at its distance from the
    axis, its time what rs274 gives it (LinuxCNC turns 1/F minutes into a feed along X, Y and
    Z, or along the rotary for a move of the rotary alone);
  - the summary (tornaline-cli --check) gives the time of the helix's moves as their sum.
Exit 1 on any failure, 77 (skipped) when rs274 is not installed.
"""
import bisect
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_conversion import SKIPPED, grbl_refusals, interpret, moves  # noqa: E402

TIP_TOLERANCE = 0.01
GRID = 0.002
STRAIGHT_INDEX = {"A": 3, "B": 4, "Y": 1}
# An arc in the XZ plane: Z and X of its end, the centre's, the turns, then Y, A, B, C.
ARC_INDEX = {"A": 6, "B": 7, "Y": 5}
COMMAND = re.compile(r"\b(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SET_FEED_RATE)\(([^)]*)\)")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def option(options, name):
    return float(options[options.index(name) + 1])


def canonical_moves(canonical, rotary):
    """(kind, x, z, rotary, rate, in_helix) for every straight move, in the program's order."""
    found = []
    rate = 0.0
    helix = False
    for line in canonical:
        if 'COMMENT("interpreter: feed mode set to inverse time")' in line:
            helix = True
        elif 'COMMENT("interpreter: feed mode set to units per minute")' in line:
            helix = False
        match = COMMAND.search(line)
        if not match:
            continue
        kind, args = match.group(1), [float(v) for v in match.group(2).split(",")]
        if kind == "SET_FEED_RATE":
            rate = args[0]
        elif kind == "ARC_FEED":
            # The roughing layers' arcs; the helix has none.
            if helix:
                fail("the helix holds an arc: %s" % line.strip())
            found.append(("ARC_FEED", args[1], args[0], args[ARC_INDEX[rotary]], rate, helix))
        else:
            found.append((kind, args[0], args[2], args[STRAIGHT_INDEX[rotary]], rate, helix))
    return found


def profile_segments(fixture_canonical):
    """The fixture's feed moves as straight segments in X and Y, arcs cut within 0.00001 mm."""
    segments = []
    for kind, start, end, centre, turn in moves(fixture_canonical, "XY"):
        if kind == "STRAIGHT_FEED":
            segments.append((start, end))
        elif kind == "arc":
            radius = math.hypot(start[0] - centre[0], start[1] - centre[1])
            a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
            a1 = math.atan2(end[1] - centre[1], end[0] - centre[0])
            sweep = (a1 - a0) % (2 * math.pi) if turn > 0 else -((a0 - a1) % (2 * math.pi))
            if sweep == 0:
                sweep = 2 * math.pi * turn
            step = 2 * math.sqrt(2 * 1e-5 / radius)
            count = max(1, int(math.ceil(abs(sweep) / step)))
            points = [(centre[0] + radius * math.cos(a0 + sweep * i / count),
                       centre[1] + radius * math.sin(a0 + sweep * i / count)) for i in range(count + 1)]
            segments.extend(zip(points, points[1:]))
    return segments


def upper_profile(segments):
    """The highest Y of the segments over a grid of X from their least X to their greatest, both
    ends and every segment's ends included: (xs, heights), None where none lies."""
    low = min(min(a[0], b[0]) for a, b in segments)
    high = max(max(a[0], b[0]) for a, b in segments)
    count = int(math.ceil((high - low) / GRID))
    # The segments' own ends too: a step of the profile then stands where it stands.
    # A move straight up or down has no width: the profile's step is where its neighbours meet.
    segments = [(a, b) for a, b in segments if a[0] != b[0]]
    # Each end is taken a hair to either side as well: a step's foot and top both stand there.
    ends = [p[0] + side for segment in segments for p in segment for side in (-1e-7, 0.0, 1e-7)]
    xs = sorted(set([low + k * GRID for k in range(count)] + [high] + [x for x in ends if low <= x <= high]))
    heights = [None] * len(xs)
    for (xa, ya), (xb, yb) in segments:
        if xa > xb:
            xa, ya, xb, yb = xb, yb, xa, ya
        first = bisect.bisect_left(xs, xa - 1e-9)
        last = bisect.bisect_right(xs, xb + 1e-9)
        for k in range(first, last):
            x = xs[k]
            y = ya + (yb - ya) * (min(max(x, xa), xb) - xa) / (xb - xa)
            if heights[k] is None or y > heights[k]:
                heights[k] = y
    return xs, heights


def distance_to_profile(xs, heights, x, z):
    """The distance from (x, z) to the profile's line through the grid near x."""
    # Nothing further along X than the tolerance and a grid step can be nearer.
    first = max(bisect.bisect_left(xs, x - 2 * TIP_TOLERANCE) - 1, 0)
    last = min(bisect.bisect_right(xs, x + 2 * TIP_TOLERANCE) + 1, len(xs) - 1)
    best = math.inf
    for i in range(first, last):
        if heights[i] is None or heights[i + 1] is None:
            continue
        ax, az, bx, bz = xs[i], heights[i], xs[i + 1], heights[i + 1]
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(x - ax - t * dx, z - az - t * dz))
    return best


def surface_length(x0, z0, a0, x1, z1, a1):
    """The length of the tip's way over the part, X, Z and the rotary moving in proportion:
    the integral of sqrt(dX^2 + dZ^2 + (Z(t) dtheta)^2) over the move (Simpson, 16 steps)."""
    dx, dz, dt = x1 - x0, z1 - z0, math.radians(a1 - a0)

    def speed(t):
        return math.sqrt(dx * dx + dz * dz + ((z0 + dz * t) * dt) ** 2)

    n = 16
    total = speed(0) + speed(1) + sum((4 if i % 2 else 2) * speed(i / n) for i in range(1, n))
    return total / (3 * n)


def linuxcnc_minutes(x0, z0, a0, x1, z1, a1, rate, rotary):
    """The minutes LinuxCNC gives a straight move at rate: along X, Y and Z when they move,
    else along the rotary. A rotary on Y is one of the three."""
    linear = math.sqrt((x1 - x0) ** 2 + (z1 - z0) ** 2 + ((a1 - a0) ** 2 if rotary == "Y" else 0.0))
    return (linear if linear > 1e-9 else abs(a1 - a0)) / rate


def summary_seconds(cli, options, source):
    run = subprocess.run([cli] + options + ["--check", source], capture_output=True)
    text = run.stdout.decode("latin-1")
    match = re.search(r"its moves ((\d+) h )?((\d+) min )?(\d+) s", text)
    if not match:
        fail("the summary gives no time of the spiral: %s %s" % (text.strip(), run.stderr.decode("latin-1")))
    return int(match.group(2) or 0) * 3600 + int(match.group(4) or 0) * 60 + int(match.group(5))


def main(argv):
    if len(argv) < 6:
        print(__doc__)
        return 2
    cli, fixture, tool_table, feed = argv[1], argv[2], argv[3], float(argv[4])
    options = argv[5:]
    pitch, clearance = option(options, "--pitch"), option(options, "--clearance")
    rs274 = shutil.which("rs274")
    if rs274 is None:
        print("SKIPPED: rs274 not found; install the Debian package linuxcnc-uspace (make test does)")
        return SKIPPED
    stock = "grbl-y" in options
    rotary = "Y" if stock else "B" if "B" in [o.upper() for o in options] else "A"
    with tempfile.TemporaryDirectory(prefix="tornaline-spiral.") as folder:
        source, program = os.path.join(folder, "input.nc"), os.path.join(folder, "output.nc")
        shutil.copy(fixture, source)
        run = subprocess.run([cli] + options + [source, program], capture_output=True)
        if run.returncode != 0 or not os.path.isfile(program):
            fail("tornaline-cli exit %d: %s" % (run.returncode, run.stderr.decode("latin-1").strip()))
        if "grbl" in options or stock:
            refused = grbl_refusals(program, stock)
            if refused:
                fail("grbl controllers refuse lines of the conversion:\n  " + "\n  ".join(refused[:5]))
        canonical, errors = interpret(rs274, program, tool_table, folder)
        if errors:
            fail("rs274 refuses the conversion:\n  " + "\n  ".join(errors))
        fixture_canonical, errors = interpret(rs274, source, tool_table, folder)
        if errors:
            fail("rs274 refuses the fixture itself:\n  " + "\n  ".join(errors))
        summary = summary_seconds(cli, options, source)

    found = canonical_moves(canonical, rotary)
    xs, heights = upper_profile(profile_segments(fixture_canonical))
    problems = []
    helix_seconds = 0.0
    helix_moves = 0
    sense = 0
    start = None  # the helix's first point after the plunge: X and the rotary there
    previous = None
    for kind, x, z, a, rate, in_helix in found:
        if previous is not None:
            px, pz, pa = previous
            if in_helix:
                if kind != "STRAIGHT_FEED":
                    problems.append("a rapid inside the helix at X %.4f Z %.4f" % (x, z))
                if a != pa:
                    turn = 1 if a > pa else -1
                    sense = sense or turn
                    if turn != sense:
                        problems.append("the rotary turns back from %.4f to %.4f at X %.4f" % (pa, a, x))
                helix_moves += 1
                minutes = linuxcnc_minutes(px, pz, pa, x, z, a, rate, rotary)
                helix_seconds += 60.0 * minutes
                along = surface_length(px, pz, pa, x, z, a) / minutes
                if abs(along - feed) > 0.01 * feed:
                    problems.append("the move to X %.4f Z %.4f %s %.4f runs at %.2f mm/min along the surface"
                                    % (x, z, rotary, a, along))
                # The plunge, straight down from the clearance plane (in pieces when it is long),
                # ends where the helix starts: its end is the first move's start, checked there.
                plunging = start is None and x == px and a == pa
                if start is None and not plunging:
                    start = (px, pa)
                for t in [] if plunging else [0.0, 0.25, 0.5, 0.75, 1.0]:
                    tx, tz = px + (x - px) * t, pz + (z - pz) * t
                    if distance_to_profile(xs, heights, tx, tz) > TIP_TOLERANCE:
                        problems.append("the tip at X %.4f Z %.4f is off the profile" % (tx, tz))
                if start is not None:
                    advance = abs(x - start[0]) - pitch * abs(a - start[1]) / 360.0
                    if abs(advance) > 0.01 * pitch:
                        problems.append("at %s %.4f X is %.4f, not %.4f mm a turn" % (rotary, a, x, pitch))
            elif a != pa and (kind != "STRAIGHT_TRAVERSE" or pz != clearance or z != clearance):
                problems.append("%s turns from %.4f to %.4f between Z %.4f and Z %.4f, not on the helix"
                                % (rotary, pa, a, pz, z))
        previous = (x, z, a)
    if helix_moves == 0:
        fail("the conversion holds no moves in inverse time")
    if "--unwind" in options and previous[2] != 0.0:
        problems.append("the rotary ends at %.4f, not unwound" % previous[2])
    if abs(summary - helix_seconds) > 0.5 + 1e-6 * helix_seconds:
        problems.append("the summary gives the spiral %d s, its moves take %.2f s" % (summary, helix_seconds))
    if problems:
        fail("%d problems in the spiral of %s:\n  " % (len(problems), os.path.basename(fixture)) +
             "\n  ".join(problems[:8]))
    print("OK: the spiral of %s %s: %d moves, %.1f s" % (os.path.basename(fixture), " ".join(options), helix_moves,
                                                           helix_seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
