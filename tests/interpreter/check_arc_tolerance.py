#!/usr/bin/env python3
"""Has LinuxCNC's interpreter judge arcs whose two radii differ by amounts at the edges of its
tolerance, and checks that the LinuxCNC conversion warns of exactly the arcs rs274 refuses.

Usage: check_arc_tolerance.py TORNALINE_CLI TOOL_TABLE

Each case is a fragment with one half circle about (R, 0) from (0, 0) to (2R + D, 0): a start
radius of R and an end radius of R + D, written with four decimals. Exit 1 when the warning and
rs274's verdict differ for any case, 77 (skipped) when rs274 is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
from check_conversion import SKIPPED, fail, interpret  # noqa: E402

# (R, D): the absolute limit on a small arc, the relative one (the end farther and nearer), the
# cap on a large arc, and a radius of next to nothing.
CASES = [(1, 0.0282), (1, 0.0283), (5, 0.0280), (5, 0.0290), (100, 0.1001), (100, 0.1003), (100, -0.0999),
         (100, -0.1001), (10000, 2.8284), (10000, 2.8285), (0.0013, 0), (0.0012, 0)]


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    cli, tool_table = argv[1:3]
    rs274 = shutil.which("rs274")
    if rs274 is None:
        print("SKIPPED: rs274 not found; install the Debian package linuxcnc-uspace (make test does)")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="tornaline-rs274.") as folder:
        source = os.path.join(folder, "arc.nc")
        target = os.path.join(folder, "out.nc")
        for radius, apart in CASES:
            with open(source, "w") as handle:
                handle.write("G21 G90 G90.1\nG0 X0 Y0\nG1 X0 Y1 F100\nG1 X0 Y0\nG2 X%.4f Y0 I%.4f J0\n" %
                             (2 * radius + apart, radius))
            if os.path.exists(target):
                os.remove(target)
            run = subprocess.run([cli, "--header", "F100", "--clearance", "%d" % (3 * radius + 10), "--total-angle",
                                  "20", "--step-angle", "10", source, target], capture_output=True)
            stderr = run.stderr.decode("latin-1")
            if not os.path.isfile(target):
                fail("R %s, D %s: tornaline-cli exit %d: %s" % (radius, apart, run.returncode, stderr.strip()))
            warned = "two radii differ" in stderr
            _, errors = interpret(rs274, target, tool_table, folder)
            if warned != bool(errors):
                fail("R %s, D %s: %s, while rs274 %s" % (radius, apart, "warned" if warned else "no warning",
                                                          "refuses it: " + errors[0] if errors else "reads it whole"))
    print("OK: the LinuxCNC conversion warns of exactly the arcs rs274 refuses (%d cases)" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
