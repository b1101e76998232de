#!/usr/bin/env python3
"""Converts one fixture in both readings for each kind of controller and has LinuxCNC's
interpreter read every conversion that does not warn of lines the controller refuses.

Usage: check_every_output.py TORNALINE_CLI FIXTURE TOOL_TABLE [--offset-before-cut]

Each reading (exact, cam) and controller (linuxcnc, grbl, grbl-y) converts the fixture with a
header feed. A conversion the run refuses (exit 1, no file) is passed over: the CAM reading
refuses parameters and expressions. One that exits 2 with a warning of arcs whose two radii
differ or of a feed move before any feed is one the controller refuses: for LinuxCNC, rs274
must refuse it too, so that no warning is given in vain. Every other conversion must be read
whole by rs274, a grbl one must keep to the words its controllers take, and in each the first
reverse pass must run the first forward pass's feed moves backwards on the machine (see
check_conversion.py, --offset-before-cut as there). Without the
header feed, every conversion with a feed move must warn of the first and exit 2.
Exit 1 on any failure, 77 (skipped) when rs274 is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
from check_conversion import SKIPPED, fail, grbl_refusals, interpret, retrace_differences  # noqa: E402

FEED_MOVE = re.compile(rb"^G[123] ", re.MULTILINE)
# Above every fixture's profile, offsets and scaling included; three passes: forward, reverse, forward.
SETTINGS = ["--clearance", "1000", "--total-angle", "30", "--step-angle", "10"]
REFUSED = re.compile(r"^warning: .*(two radii differ|first feed move)", re.MULTILINE)


def convert(cli, source, target, options):
    if os.path.exists(target):
        os.remove(target)
    run = subprocess.run([cli] + SETTINGS + options + [source, target], capture_output=True)
    return run.returncode, run.stderr.decode("latin-1"), os.path.isfile(target)


def main(argv):
    if len(argv) not in (4, 5) or (len(argv) == 5 and argv[4] != "--offset-before-cut"):
        print(__doc__)
        return 2
    cli, fixture, tool_table = argv[1:4]
    offset_before_cut = len(argv) == 5
    rs274 = shutil.which("rs274")
    if rs274 is None:
        print("SKIPPED: rs274 not found; install the Debian package linuxcnc-uspace (make test does)")
        return SKIPPED
    name = os.path.basename(fixture)
    read = 0
    with tempfile.TemporaryDirectory(prefix="tornaline-rs274.") as folder:
        source = os.path.join(folder, "input.nc")
        target = os.path.join(folder, "output.nc")
        shutil.copy(fixture, source)
        for reading in ("exact", "cam"):
            for dialect in ("linuxcnc", "grbl", "grbl-y"):
                case = "%s read %s for %s" % (name, reading, dialect)
                options = ["--reading", reading, "--dialect", dialect]
                status, stderr, written = convert(cli, source, target, options + ["--header", "F100"])
                if status == 1 and not written:
                    continue
                if status not in (0, 2) or not written:
                    fail("%s: tornaline-cli exit %d: %s" % (case, status, stderr.strip()))
                refused = REFUSED.search(stderr) is not None
                if refused and status != 2:
                    fail("%s: a warning of lines the controller refuses, and exit %d" % (case, status))
                canonical, errors = interpret(rs274, target, tool_table, folder)
                if refused:
                    if dialect == "linuxcnc" and not errors:
                        fail("%s: warned of lines LinuxCNC refuses, which rs274 reads whole:\n  %s" % (case, stderr))
                    continue
                if errors:
                    fail("%s: rs274 refuses a conversion with no warning:\n  %s" % (case, "\n  ".join(errors)))
                if dialect != "linuxcnc":
                    refusals = grbl_refusals(target, dialect == "grbl-y")
                    if refusals:
                        fail("%s: grbl controllers refuse lines of it:\n  %s" % (case, "\n  ".join(refusals[:5])))
                retrace = retrace_differences(canonical, offset_before_cut)
                if retrace:
                    fail("%s: the reverse pass does not retrace the forward pass:\n  %s" % (case, "\n  ".join(retrace)))
                read += 1
                # The same without a feed in the header: the first plunge, when a pass is written, has
                # none in force.
                status, stderr, written = convert(cli, source, target, options)
                moves = False
                if written:
                    with open(target, "rb") as handle:
                        moves = FEED_MOVE.search(handle.read()) is not None
                if moves and (status != 2 or not re.search(r"^warning: .*first feed move", stderr, re.MULTILINE)):
                    fail("%s without a header feed: exit %d, no warning of the first feed move:\n  %s" %
                         (case, status, stderr.strip()))
    if read == 0:
        fail("no conversion of %s was read whole: the fixture checks nothing" % name)
    print("OK: rs274 reads every conversion of %s that warns of nothing the controller refuses (%d)" % (name, read))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
