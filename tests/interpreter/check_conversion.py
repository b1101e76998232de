#!/usr/bin/env python3
"""Converts one fixture with tornaline-cli and has LinuxCNC's interpreter read the result.

Usage: check_conversion.py TORNALINE_CLI FIXTURE TOOL_TABLE [OPTION ...]

The options go to tornaline-cli as they are (for example --reading cam --dialect grbl).
Passes (exit 0) when the conversion is written, rs274 accepts every line of it, and the A
axis only turns with the tool at the clearance plane. A conversion for grbl controllers must
also keep to the words they take (rs274 reads more than they do). Exit 1 on any failure, 77
(skipped) when rs274 is not installed (Debian package linuxcnc-uspace).

rs274 starts without an INI: millimetres, G17, G90, feed 0. Every controller needs a feed
before the first G1, so the conversion carries the header line "F100".
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Above every fixture's profile, the offsets it sets included: a conversion refuses a clearance
# plane that is not.
CLEARANCE = 60.0
CONVERSION = ["--header", "F100", "--clearance", "60", "--total-angle", "360", "--step-angle", "15"]
SKIPPED = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def convert(cli, fixture, options, folder):
    source = os.path.join(folder, "input.nc")
    target = os.path.join(folder, "output.nc")
    shutil.copy(fixture, source)
    run = subprocess.run([cli] + CONVERSION + options + [source, target], capture_output=True)
    # 2: written, with problems of the input reported (plane changes, rotations ...).
    if run.returncode not in (0, 2) or not os.path.isfile(target):
        fail("tornaline-cli exit %d: %s" % (run.returncode, run.stderr.decode("latin-1").strip()))
    return target


def interpret(rs274, program, tool_table, folder):
    """rs274's canonical commands and its error lines (message, then the offending line)."""
    shutil.copy(tool_table, os.path.join(folder, "tool.tbl"))
    canonical = os.path.join(folder, "canonical.txt")
    # rs274 keeps its tool table in $HOME/.tool.mmap, emptied by every start: two checks
    # sharing one home crash each other with a bus error. Each check gets its own.
    env = dict(os.environ, HOME=folder)
    # Into a file, not a pipe: rs274 runs about twice as slow through a pipe.
    with open(canonical, "wb") as out:
        run = subprocess.run([rs274, "-g", "-t", "tool.tbl", program], cwd=folder, stdin=subprocess.DEVNULL,
                             stdout=out, stderr=subprocess.PIPE, env=env)
    # rs274 announces itself with "executing" on stderr; anything else there is an error.
    errors = [line.rstrip("\r") for line in run.stderr.decode("latin-1").split("\n")]
    errors = [line for line in errors if line.strip() not in ("", "executing")]
    if run.returncode != 0 and not errors:
        errors = ["rs274 exit status %d" % run.returncode]
    with open(canonical, "rb") as handle:
        return handle.read().decode("latin-1").splitlines(), errors


# What grbl, grblHAL and FluidNC all take of what a conversion may write. G61 and G90.1 are
# not among them on every one of these controllers, G64, G50 to G52, M48 and M49 on none.
GRBL_G_CODES = {"0", "1", "2", "3", "4", "17", "18", "19", "20", "21", "40", "49", "53", "90", "91", "91.1", "93",
                "94"}
GRBL_M_CODES = {"0", "1", "2", "3", "4", "5", "7", "8", "9", "30"}
GRBL_WORD = re.compile(r"([A-Z])([-+]?[0-9.]+)")


def grbl_refusals(program):
    """The lines of the program that a grbl controller refuses, each with the reason."""
    refused = []
    with open(program, "rb") as handle:
        lines = handle.read().decode("latin-1").split("\r\n")
    for line in lines:
        text = re.sub(r"\([^)]*\)", "", line).strip()
        if not text:
            continue
        words = GRBL_WORD.findall(text.upper())
        if "".join(letter + value for letter, value in words) != text.upper().replace(" ", ""):
            refused.append("%s: not words of a letter and a number" % line)
            continue
        codes = [value.lstrip("0") or "0" for letter, value in words if letter == "G"]
        codes = [code[:-2] if code.endswith(".0") else code for code in codes]
        letters = [letter for letter, value in words]
        for code in codes:
            if code not in GRBL_G_CODES:
                refused.append("%s: G%s" % (line, code))
        for letter, value in words:
            if letter == "M" and (value.lstrip("0") or "0") not in GRBL_M_CODES:
                refused.append("%s: M%s" % (line, value))
            if letter not in "GMFSTXYZAIJKPN":
                refused.append("%s: %s word" % (line, letter))
        if "P" in letters and "4" not in codes:
            refused.append("%s: P word without G4" % line)
        if "53" in codes and not {"0", "1"} & set(codes):
            refused.append("%s: G53 without G0 or G1" % line)
    return refused


COMMAND = re.compile(r"\b(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SET_G92_OFFSET|SET_G5X_OFFSET)\(([^)]*)\)")


def a_turns(canonical):
    """The number of motions that turn A, and those among them that are not a rapid from and
    to the clearance plane, in machine Z. The interpreter gives positions in the program's
    coordinates and the offsets apart; their sum is where the tool really is, so an offset
    that a pass leaves in force shows as a turn at the wrong height."""
    offset_g92 = 0.0
    offset_g5x = 0.0
    z = None
    a = None
    turns = 0
    found = []
    for line in canonical:
        match = COMMAND.search(line)
        if not match:
            continue
        kind, args = match.group(1), [float(v) for v in match.group(2).split(",")]
        if kind == "SET_G92_OFFSET":
            offset_g92 = args[2]
            continue
        if kind == "SET_G5X_OFFSET":
            offset_g5x = args[3]
            continue
        if kind == "ARC_FEED":
            # In the XZ plane the first coordinate of an arc's end is Z; A follows the axis end.
            end_z, end_a = args[0], args[6]
        else:
            end_z, end_a = args[2], args[3]
        end_z = round(end_z + offset_g92 + offset_g5x, 4)
        if a is not None and end_a != a:
            turns += 1
            if kind != "STRAIGHT_TRAVERSE" or z != CLEARANCE or end_z != CLEARANCE:
                found.append("%s: A turns from %s to %s between Z %s and Z %s" % (line.strip(), a, end_a, z, end_z))
        z, a = end_z, end_a
    return turns, found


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
    with tempfile.TemporaryDirectory(prefix="tornaline-rs274.") as folder:
        program = convert(cli, fixture, options, folder)
        if "grbl" in options:
            refused = grbl_refusals(program)
            if refused:
                fail("grbl controllers refuse lines of the conversion:\n  " + "\n  ".join(refused[:5]))
        canonical, errors = interpret(rs274, program, tool_table, folder)
        if errors:
            fail("rs274 refuses the conversion of %s:\n  %s" % (os.path.basename(fixture), "\n  ".join(errors)))
        turns, unsafe = a_turns(canonical)
        if turns == 0:
            fail("the interpreter's commands never turn A")
        if unsafe:
            fail("the A axis turns away from the clearance plane:\n  " + "\n  ".join(unsafe[:5]))
    print("OK: rs274 accepts the conversion of %s %s" % (os.path.basename(fixture), " ".join(options)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
