#!/usr/bin/env python3
"""Converts one fixture for LinuxCNC and for grbl controllers and has LinuxCNC's interpreter
run both: the two programs must move the machine along the same path.

Usage: check_same_path.py TORNALINE_CLI FIXTURE TOOL_TABLE [OPTION ...]

The LinuxCNC program keeps the fragment's offsets as G52 lines; the grbl program, whose
controllers are given none, carries them in its coordinates. Both are run by rs274 and every
motion (rapid, feed move, arc, with its end, its centre and its turns) and every dwell is
taken where it lies on the machine: the program's coordinates plus the offsets in force.
Passes (exit 0) when the two lists agree within the rounding of four-decimal numbers. Exit 1
on any difference, 77 (skipped) when rs274 is not installed.
"""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
from check_conversion import SKIPPED, convert, fail, interpret  # noqa: E402

# The rounding of a sum of four-decimal numbers against the four-decimal number of a sum.
TOLERANCE = 2.5e-4
COMMAND = re.compile(r"\b(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|DWELL|SET_G92_OFFSET|SET_G5X_OFFSET)\(([^)]*)\)")


def machine_path(canonical):
    """The motions and dwells, each a kind and its numbers on the machine (X, Y, Z, A for a
    straight move; end Z, end X, centre Z, centre X, turns, Y, A for an arc in the XZ plane)."""
    g92 = [0.0] * 6
    g5x = [0.0] * 6
    path = []
    for line in canonical:
        match = COMMAND.search(line)
        if not match:
            continue
        kind = match.group(1)
        args = [float(v) for v in match.group(2).split(",")]
        if kind == "SET_G92_OFFSET":
            g92 = args[:6]
        elif kind == "SET_G5X_OFFSET":
            g5x = args[1:7]
        elif kind == "DWELL":
            path.append((kind, args))
        elif kind == "ARC_FEED":
            dz, dx = g92[2] + g5x[2], g92[0] + g5x[0]
            path.append((kind, [args[0] + dz, args[1] + dx, args[2] + dz, args[3] + dx, args[4], args[5], args[6]]))
        else:
            path.append((kind, [args[i] + g92[i] + g5x[i] for i in range(4)]))
    return path


def first_difference(linuxcnc, grbl):
    for index, (one, other) in enumerate(zip(linuxcnc, grbl)):
        if one[0] != other[0] or any(abs(a - b) > TOLERANCE for a, b in zip(one[1], other[1])):
            return "motion %d: LinuxCNC %s%s, grbl %s%s" % (index + 1, one[0], one[1], other[0], other[1])
    if len(linuxcnc) != len(grbl):
        return "LinuxCNC makes %d motions, grbl %d" % (len(linuxcnc), len(grbl))
    return None


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    cli, fixture, tool_table = argv[1:4]
    options = argv[4:]
    rs274 = shutil.which("rs274")
    if rs274 is None:
        print("SKIPPED: rs274 not found; install the Debian package linuxcnc-uspace (make test does)")
        return SKIPPED
    paths = {}
    for dialect in ("linuxcnc", "grbl"):
        with tempfile.TemporaryDirectory(prefix="tornaline-rs274.") as folder:
            program = convert(cli, fixture, options + ["--dialect", dialect], folder)
            canonical, errors = interpret(rs274, program, tool_table, folder)
            if errors:
                fail("rs274 refuses the %s conversion of %s:\n  %s" % (dialect, os.path.basename(fixture),
                                                                       "\n  ".join(errors)))
            paths[dialect] = machine_path(canonical)
    if not any(kind == "STRAIGHT_FEED" or kind == "ARC_FEED" for kind, _ in paths["linuxcnc"]):
        fail("the LinuxCNC conversion cuts nothing")
    difference = first_difference(paths["linuxcnc"], paths["grbl"])
    if difference:
        fail("the grbl conversion of %s leaves the LinuxCNC path at %s" % (os.path.basename(fixture), difference))
    print("OK: both conversions of %s %s move the machine along the same %d motions" %
          (os.path.basename(fixture), " ".join(options), len(paths["linuxcnc"])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
