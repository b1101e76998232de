#!/usr/bin/env python3
"""Has LinuxCNC's interpreter read one golden file, an expected output kept byte for byte.

Usage: check_golden.py GOLDEN_FILE TOOL_TABLE

Passes (exit 0) when rs274 reads the whole file, but for the errors ALLOWED names for it (what
that golden file exists to show, if it is a line LinuxCNC refuses), and when a file for grbl
controllers keeps to the words they take. Exit 1 on any failure, 77 (skipped) when rs274 is not
installed.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
from check_conversion import SKIPPED, fail, grbl_refusals, interpret  # noqa: E402

# File name -> the beginnings of the rs274 errors it may show. Every golden file is read whole
# today: none is kept to show a line LinuxCNC refuses.
ALLOWED = {}


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    golden, tool_table = argv[1:3]
    rs274 = shutil.which("rs274")
    if rs274 is None:
        print("SKIPPED: rs274 not found; install the Debian package linuxcnc-uspace (make test does)")
        return SKIPPED
    name = os.path.basename(golden)
    with tempfile.TemporaryDirectory(prefix="tornaline-rs274.") as folder:
        program = os.path.join(folder, "golden.nc")
        shutil.copy(golden, program)
        _, errors = interpret(rs274, program, tool_table, folder)
    allowed = ALLOWED.get(name, ())
    # rs274 stops at the first error: its message, then the line it was reading.
    if errors and not any(errors[0].startswith(text) for text in allowed):
        fail("rs274 refuses %s:\n  %s" % (name, "\n  ".join(errors)))
    if ".grbl" in name:
        refusals = grbl_refusals(golden, ".grbl-y" in name)
        if refusals:
            fail("grbl controllers refuse lines of %s:\n  %s" % (name, "\n  ".join(refusals[:5])))
    print("OK: rs274 reads %s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
