#!/usr/bin/env python3
"""Converts one fixture with tornaline-cli and has LinuxCNC's interpreter read the result.

Usage: check_conversion.py TORNALINE_CLI FIXTURE TOOL_TABLE

Passes (exit 0) when the conversion is written, rs274 accepts every line of it, and the A
axis only turns with the tool at the clearance plane. Exit 1 on any failure, 77 (skipped)
when rs274 is not installed (Debian package linuxcnc-uspace).

rs274 starts without an INI: millimetres, G17, G90, feed 0. Every controller needs a feed
before the first G1, so the conversion carries the header line "F100".
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CLEARANCE = 30.0
CONVERSION = ["--header", "F100", "--clearance", "30", "--total-angle", "360", "--step-angle", "15"]
SKIPPED = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def convert(cli, fixture, folder):
    source = os.path.join(folder, "input.nc")
    target = os.path.join(folder, "output.nc")
    shutil.copy(fixture, source)
    run = subprocess.run([cli] + CONVERSION + [source, target], capture_output=True)
    # 2: written, with problems of the input reported (plane changes, rotations ...).
    if run.returncode not in (0, 2) or not os.path.isfile(target):
        fail("tornaline-cli exit %d: %s" % (run.returncode, run.stderr.decode("latin-1").strip()))
    with open(target, "rb") as handle:
        return target, handle.read()


def interpreter_errors(rs274, program, tool_table, folder):
    """The error lines of rs274 (message, then the offending line), empty when it accepts."""
    shutil.copy(tool_table, os.path.join(folder, "tool.tbl"))
    run = subprocess.run([rs274, "-g", "-t", "tool.tbl", program], cwd=folder, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # rs274 announces itself with "executing" on stderr; anything else there is an error.
    lines = [line.rstrip("\r") for line in run.stderr.decode("latin-1").split("\n")]
    lines = [line for line in lines if line.strip() not in ("", "executing")]
    if run.returncode != 0 and not lines:
        lines = ["rs274 exit status %d" % run.returncode]
    return lines


WORD = re.compile(r"([A-Z])([-+]?[0-9]*\.?[0-9]+)")


def unsafe_turns(text):
    """Lines where A turns while the tool is not at the clearance plane, or a turn shares its
    line with another axis."""
    z = None
    a = None
    found = []
    for number, line in enumerate(text.decode("latin-1").split("\r\n"), 1):
        code = line.split("(")[0].upper()
        words = dict(WORD.findall(code))
        if "Z" in words:
            z = float(words["Z"])
        if "A" in words:
            angle = float(words["A"])
            if angle != a:
                if z != CLEARANCE:
                    found.append("line %d: A%s with Z at %s" % (number, words["A"], z))
                if "X" in words or "Y" in words or "Z" in words:
                    found.append("line %d: A turns together with another axis: %s" % (number, line))
            a = angle
    return found


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    cli, fixture, tool_table = argv[1:]
    rs274 = shutil.which("rs274")
    if rs274 is None:
        print("SKIPPED: rs274 not found; install the Debian package linuxcnc-uspace (make test does)")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="tornaline-rs274.") as folder:
        program, text = convert(cli, fixture, folder)
        if b"(Forwards Pass at angle" not in text:
            fail("the conversion holds no pass")
        errors = interpreter_errors(rs274, program, tool_table, folder)
        if errors:
            fail("rs274 refuses the conversion of %s:\n  %s" % (os.path.basename(fixture), "\n  ".join(errors)))
        turns = unsafe_turns(text)
        if turns:
            fail("the A axis turns away from the clearance plane:\n  " + "\n  ".join(turns[:5]))
    print("OK: rs274 accepts the conversion of %s" % os.path.basename(fixture))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
