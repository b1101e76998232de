#!/usr/bin/env python3
"""Converts one fixture with tornaline-cli and has LinuxCNC's interpreter read the result.

Usage: check_conversion.py TORNALINE_CLI FIXTURE TOOL_TABLE [--same-path] [--offset-before-cut] [OPTION ...]

The options go to tornaline-cli as they are (for example --reading cam --dialect grbl).
Passes (exit 0) when the conversion is written, rs274 accepts every line of it, the rotary
axis (A, B with --rotary-axis B, Y with --dialect grbl-y) only turns with the tool at the
clearance plane or along the helix of spiral finishing, every rapid that moves along X or towards the axis stays at or above the
part's top (the highest point a feed move or an arc ends at), and the first reverse pass cuts
along the stretch of X the first forward pass cuts. With --offset-before-cut (a fixture that
sets an offset between its first move and its first cut) the stretches are not compared: the
reverse passes end where the fixture's first cut starts in the new frame, while the fixture
and the forward passes start it where the tool stood. A conversion for grbl controllers must also keep to the words they take (rs274
reads more than they do); one for stock grbl 1.1 to the smaller set it takes, with no A or B. With --same-path, rs274
also reads the fixture itself, and the first forward pass must run its path move by move,
from the point where the pass plunges on: the fixture's X and Y as the output's X and Z, each
rapid along X or towards the axis by the clearance plane.
Exit 1 on any failure, 77 (skipped) when rs274 is not installed (Debian package
linuxcnc-uspace).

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
    # A stepover sets the step angle itself: given with --step-angle, it is a usage error.
    conversion = CONVERSION if "--stepover" not in options else CONVERSION[:-2]
    run = subprocess.run([cli] + conversion + options + [source, target], capture_output=True)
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


# What stock grbl 1.1 takes: no rotary axis, so no A, B or C; G28, G30, G38.x, G43.1, G80 and the
# G92 forms are its own, but a conversion writes none of them.
GRBL11_G_CODES = GRBL_G_CODES | {"28", "30", "38.2", "38.3", "38.4", "38.5", "43.1", "54", "55", "56", "57", "58",
                                 "59", "61", "80", "92", "92.1"}
GRBL11_LETTERS = "GMFIJKLNPRSTXYZ"
# Its default build has no mist coolant: M7 is error 20.
GRBL11_M_CODES = GRBL_M_CODES - {"7"}


def grbl_refusals(program, stock=False):
    """The lines of the program that a grbl controller refuses, each with the reason; with stock,
    those that stock grbl 1.1 refuses."""
    g_codes = GRBL11_G_CODES if stock else GRBL_G_CODES
    m_codes = GRBL11_M_CODES if stock else GRBL_M_CODES
    letters_taken = GRBL11_LETTERS if stock else "GMFSTXYZAIJKPN"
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
            if code not in g_codes:
                refused.append("%s: G%s" % (line, code))
        for letter, value in words:
            if letter == "M" and (value.lstrip("0") or "0") not in m_codes:
                refused.append("%s: M%s" % (line, value))
            if letter not in letters_taken:
                refused.append("%s: %s word" % (line, letter))
        if "P" in letters and "4" not in codes:
            refused.append("%s: P word without G4" % line)
        if "53" in codes and not {"0", "1"} & set(codes):
            refused.append("%s: G53 without G0 or G1" % line)
    return refused


COMMAND = re.compile(r"\b(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SET_G92_OFFSET|SET_G5X_OFFSET)\(([^)]*)\)")


# Where each rotary axis stands among the numbers of a canonical straight move (X, Y, Z, A, B,
# C) and of an arc in the XZ plane (Z, X, centre Z, centre X, turns, Y, A, B, C).
STRAIGHT_INDEX = {"A": 3, "B": 4, "Y": 1}
ARC_INDEX = {"A": 6, "B": 7, "Y": 5}


def a_turns(canonical, rotary="A"):
    """The number of motions that turn the rotary axis (A unless told), and those among them
    that are not a rapid from and to the clearance plane, in machine Z, nor a feed move of the
    helix of spiral finishing (in inverse time). The interpreter gives
    positions in the program's coordinates and the offsets apart; their sum is where the tool
    really is, so an offset that a pass leaves in force shows as a turn at the wrong height."""
    offset_g92 = 0.0
    offset_g5x = 0.0
    z = None
    a = None
    turns = 0
    found = []
    helix = False  # the moves in inverse time (G93) of spiral finishing
    for line in canonical:
        if 'COMMENT("interpreter: feed mode set to inverse time")' in line:
            helix = True
        elif 'COMMENT("interpreter: feed mode set to units per minute")' in line:
            helix = False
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
            end_z, end_a = args[0], args[ARC_INDEX[rotary]]
        else:
            end_z, end_a = args[2], args[STRAIGHT_INDEX[rotary]]
        end_z = round(end_z + offset_g92 + offset_g5x, 4)
        if a is not None and end_a != a:
            turns += 1
            along_helix = helix and kind == "STRAIGHT_FEED"
            if not along_helix and (kind != "STRAIGHT_TRAVERSE" or z != CLEARANCE or end_z != CLEARANCE):
                found.append("%s: %s turns from %s to %s between Z %s and Z %s" % (line.strip(), rotary, a, end_a, z,
                                                                                end_z))
        z, a = end_z, end_a
    return turns, found


MOTION = re.compile(r"\b(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|DWELL)\(([^)]*)\)")
# Canonical positions carry four decimals in the program's unit; the output rounds to 0.0001 mm.
PATH_TOLERANCE = 0.005


def moves(canonical, plane):
    """The motions and dwells of canonical commands as (kind, start, end, centre, turn) in the
    plane's two axes (X and Y for "XY", X and Z for "XZ"), in millimetres; turn is +1
    counter-clockwise seen with the first axis to the right and the second up, -1 clockwise, 0
    for a line. A dwell stays where it is and keeps its seconds as its centre's first value."""
    scale = 1.0
    at = (0.0, 0.0)
    found = []
    for line in canonical:
        if "USE_LENGTH_UNITS(CANON_UNITS_INCHES)" in line:
            scale = 25.4
        elif "USE_LENGTH_UNITS(CANON_UNITS_MM)" in line:
            scale = 1.0
        match = MOTION.search(line)
        if not match:
            continue
        kind, args = match.group(1), [float(v) * scale for v in match.group(2).split(",")]
        if kind == "DWELL":
            found.append((kind, at, at, (args[0] / scale, 0.0), 0))
            continue
        if kind == "ARC_FEED":
            turn = 1 if args[4] > 0 else -1
            if plane == "XY":
                end, centre = (args[0], args[1]), (args[2], args[3])
            else:  # G18 gives Z first, X second: seen as X across, Z up, the turn swaps
                end, centre, turn = (args[1], args[0]), (args[3], args[2]), -turn
            found.append(("arc", at, end, centre, turn))
        else:
            end = (args[0], args[1] if plane == "XY" else args[2])
            found.append((kind, at, end, None, 0))
        at = end
    return found


def by_clearance_plane(drawn):
    """The fixture's moves as a pass makes them: a rapid that moves along X or towards the axis
    goes up to the clearance plane, across, and down again at the feed in force; one that ends
    on the plane or above it rises first, then goes across."""
    made = []
    for move in drawn:
        kind, start, end = move[0], move[1], move[2]
        along = abs(end[0] - start[0]) > PATH_TOLERANCE
        if kind != "STRAIGHT_TRAVERSE" or not (along or end[1] < start[1] - PATH_TOLERANCE):
            made.append(move)
            continue
        if end[1] >= CLEARANCE:
            corner = (start[0], end[1])
            made.append((kind, start, corner, None, 0))
            if along:
                made.append((kind, corner, end, None, 0))
            continue
        up, over = (start[0], CLEARANCE), (end[0], CLEARANCE)
        made.append((kind, start, up, None, 0))
        if along:
            made.append((kind, up, over, None, 0))
        made.append(("STRAIGHT_FEED", over, end, None, 0))
    return made


def near(p, q):
    return abs(p[0] - q[0]) <= PATH_TOLERANCE and abs(p[1] - q[1]) <= PATH_TOLERANCE


def path(found):
    """The moves that go somewhere in the plane: a line to where it starts is no move."""
    return [move for move in found if move[0] in ("arc", "DWELL") or not near(move[1], move[2])]


def forward_pass(canonical):
    """The canonical lines of the first forward pass, from its header comment to its rise."""
    start = next((i for i, line in enumerate(canonical) if 'COMMENT("Forwards Pass at angle 0.0000 ")' in line), None)
    if start is None:
        return None
    end = next((i for i in range(start, len(canonical)) if 'COMMENT("Go to clearance plane")' in canonical[i]),
               len(canonical))
    return canonical[start:end]


def machine_moves(canonical):
    """Every motion as (kind, start, end, line index) in machine X and Z: the program's
    coordinates plus the offsets in force, arcs by their ends."""
    g92 = [0.0] * 6
    g5x = [0.0] * 6
    at = None
    found = []
    for index, line in enumerate(canonical):
        match = COMMAND.search(line)
        if not match:
            continue
        kind, args = match.group(1), [float(v) for v in match.group(2).split(",")]
        if kind == "SET_G92_OFFSET":
            g92 = args[:6]
            continue
        if kind == "SET_G5X_OFFSET":
            g5x = args[1:7]
            continue
        if kind == "ARC_FEED":
            x, z = args[1], args[0]
        else:
            x, z = args[0], args[2]
        end = (round(x + g92[0] + g5x[0], 4), round(z + g92[2] + g5x[2], 4))
        if at is not None:
            found.append((kind, at, end, index))
        at = end
    return found


def unsafe_moves(canonical):
    """The rapids that move along X or towards the axis below the part's top (the highest point
    a feed move or an arc ends at, on the machine), and a top not below the clearance plane."""
    motions = machine_moves(canonical)
    cuts = [end[1] for kind, start, end, index in motions if kind != "STRAIGHT_TRAVERSE"]
    if not cuts:
        return []
    top = max(cuts)
    found = [] if top < CLEARANCE else ["a cut reaches Z %s, not below the clearance plane" % top]
    for kind, start, end, index in motions:
        if kind != "STRAIGHT_TRAVERSE" or not (end[0] != start[0] or end[1] < start[1]):
            continue
        if min(start[1], end[1]) < top:
            found.append("%s: from X %s Z %s to X %s Z %s, below the part's top at Z %s" % (
                canonical[index].strip(), start[0], start[1], end[0], end[1], top))
    return found


def pass_sections(canonical):
    """The canonical lines of the first forward pass and of the first reverse pass, each from its
    header comment to its rise."""
    def section(marker):
        start = next((i for i, line in enumerate(canonical) if marker in line), None)
        if start is None:
            return None
        end = next((i for i in range(start, len(canonical)) if 'COMMENT("Go to clearance plane")' in canonical[i]),
                   len(canonical))
        return start, end
    return section('COMMENT("Forwards Pass at angle 0.0000 ")'), section('COMMENT("Reverse Pass at angle')


def cut_stretch(motions, bounds):
    """The least and the greatest machine X of the feed moves and arcs along X within bounds."""
    xs = [x for kind, start, end, index in motions if bounds[0] <= index < bounds[1] and kind != "STRAIGHT_TRAVERSE"
          and start[0] != end[0] for x in (start[0], end[0])]
    return (min(xs), max(xs)) if xs else None


def stretch_difference(canonical):
    """Where the first reverse pass cuts along another stretch of X than the first forward pass."""
    forward, reverse = pass_sections(canonical)
    if forward is None or reverse is None:
        return None
    motions = machine_moves(canonical)
    ahead, back = cut_stretch(motions, forward), cut_stretch(motions, reverse)
    if ahead is None or back is None or all(abs(a - b) <= PATH_TOLERANCE for a, b in zip(ahead, back)):
        return None
    return "the forward pass cuts along X %s to %s, the reverse pass X %s to %s" % (ahead + back)


RETRACE_TOLERANCE = 0.0005


def feed_moves(canonical, bounds):
    """The feed moves and arcs within bounds as (start, end, centre, turn) on the machine (X, Z:
    the program's coordinates plus the offsets in force), arcs with their centre and turn (the
    sign of rs274's turn), lines with neither. A move that ends where it starts is none, and so
    is the way down from a rapid: it comes from wherever the rapid went."""
    g92 = [0.0] * 6
    g5x = [0.0] * 6
    at, after_rapid = None, False
    found = []
    for index, line in enumerate(canonical):
        match = COMMAND.search(line)
        if not match:
            continue
        kind, args = match.group(1), [float(v) for v in match.group(2).split(",")]
        if kind == "SET_G92_OFFSET":
            g92 = args[:6]
            continue
        if kind == "SET_G5X_OFFSET":
            g5x = args[1:7]
            continue
        shift = (g92[0] + g5x[0], g92[2] + g5x[2])
        if kind == "ARC_FEED":
            end, centre, turn = (args[1], args[0]), (args[3], args[2]), 1 if args[4] > 0 else -1
        else:
            end, centre, turn = (args[0], args[2]), None, 0
        end = (end[0] + shift[0], end[1] + shift[1])
        if centre is not None:
            centre = (centre[0] + shift[0], centre[1] + shift[1])
        inside = bounds[0] <= index < bounds[1]
        if inside and at is not None and kind != "STRAIGHT_TRAVERSE" and not after_rapid and (
                centre is not None or max(abs(end[0] - at[0]), abs(end[1] - at[1])) > RETRACE_TOLERANCE):
            found.append((at, end, centre, turn))
        after_rapid = kind == "STRAIGHT_TRAVERSE"
        at = end
    return found


def retrace_differences(canonical, offset_before_cut=False):
    """Where the first reverse pass does not run the first forward pass's feed moves backwards,
    last to first, each from where the forward one ended to where it started (an arc about the
    same centre, the other way), within RETRACE_TOLERANCE on the machine. With offset_before_cut
    the last reversed move may end elsewhere: where the fixture's first cut starts in the frame
    of the offset set before it, while the forward pass started it where the plunge left the tool."""
    forward, reverse = pass_sections(canonical)
    if forward is None or reverse is None:
        return []
    ahead, back = feed_moves(canonical, forward), feed_moves(canonical, reverse)

    def close(p, q):
        return p is None and q is None or (p is not None and q is not None and
                                           max(abs(p[0] - q[0]), abs(p[1] - q[1])) <= RETRACE_TOLERANCE)

    def text(move):
        start, end, centre, turn = move
        words = "(%.4f, %.4f) to (%.4f, %.4f)" % (start + end)
        return words + (" about (%.4f, %.4f) turning %+d" % (centre + (turn,)) if centre is not None else "")

    found = []
    for number, (a, b) in enumerate(zip(reversed(ahead), back), 1):
        last = number == len(ahead)
        same = close(a[1], b[0]) and (close(a[0], b[1]) or (last and offset_before_cut)) and close(a[2], b[2])
        if not same or a[3] != -b[3]:
            found.append("reverse move %d: %s, not the forward %s backwards" % (number, text(b), text(a)))
            break
    if not found and len(ahead) != len(back):
        found.append("the forward pass makes %d feed moves, the reverse pass %d" % (len(ahead), len(back)))
    return found


def show(move):
    kind, start, end, centre, turn = move
    if kind == "DWELL":
        return "DWELL %.4f s at (%.4f, %.4f)" % (centre[0], start[0], start[1])
    text = "%s (%.4f, %.4f) to (%.4f, %.4f)" % (kind, start[0], start[1], end[0], end[1])
    if centre is not None:
        text += " about (%.4f, %.4f) %s" % (centre[0], centre[1], "ccw" if turn > 0 else "cw")
    return text


def path_differences(fixture_canonical, output_canonical):
    """Where the first forward pass leaves the fixture's path, or nothing when it runs it."""
    section = forward_pass(output_canonical)
    if section is None:
        return ["no forward pass at angle 0"]
    cut = moves(section, "XZ")
    # The A turn at the clearance plane, then the plunge: the pass starts where the plunge ends.
    if len(cut) < 2 or cut[1][0] != "STRAIGHT_FEED":
        return ["the forward pass does not open with a turn and a plunge"]
    start = cut[1][2]
    cut = path(cut[2:])
    drawn = path(by_clearance_plane(moves(fixture_canonical, "XY")))
    # The fixture's path from the first point where it stands at the pass's start.
    at = next((i for i, move in enumerate(drawn) if near(move[1], start)), None)
    if at is None:
        return ["the pass starts at (%.4f, %.4f), where the fixture's path never stands" % start]
    drawn = drawn[at:]
    found = []
    for index in range(max(len(drawn), len(cut))):
        if index >= len(drawn) or index >= len(cut):
            extra = cut[index] if index >= len(drawn) else drawn[index]
            found.append("move %d: %s %s" % (index + 1, "cut, not drawn:" if index >= len(drawn) else
                                              "drawn, not cut:", show(extra)))
            break
        a, b = drawn[index], cut[index]
        same = a[0] == b[0] and near(a[1], b[1]) and near(a[2], b[2]) and a[4] == b[4]
        if same and a[3] is not None:
            same = near(a[3], b[3])
        if not same:
            found.append("move %d: drawn %s, cut %s" % (index + 1, show(a), show(b)))
            break
    return found


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    cli, fixture, tool_table = argv[1:4]
    options = argv[4:]
    same_path = "--same-path" in options
    offset_before_cut = "--offset-before-cut" in options
    options = [option for option in options if option not in ("--same-path", "--offset-before-cut")]
    rs274 = shutil.which("rs274")
    if rs274 is None:
        print("SKIPPED: rs274 not found; install the Debian package linuxcnc-uspace (make test does)")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="tornaline-rs274.") as folder:
        program = convert(cli, fixture, options, folder)
        stock = "grbl-y" in options
        rotary = "Y" if stock else "B" if "B" in [o.upper() for o in options] else "A"
        if "grbl" in options or stock:
            refused = grbl_refusals(program, stock)
            if refused:
                fail("grbl controllers refuse lines of the conversion:\n  " + "\n  ".join(refused[:5]))
        canonical, errors = interpret(rs274, program, tool_table, folder)
        if errors:
            fail("rs274 refuses the conversion of %s:\n  %s" % (os.path.basename(fixture), "\n  ".join(errors)))
        turns, unsafe = a_turns(canonical, rotary)
        if turns == 0:
            fail("the interpreter's commands never turn %s" % rotary)
        if unsafe:
            fail("the %s axis turns away from the clearance plane:\n  " % rotary + "\n  ".join(unsafe[:5]))
        unsafe = unsafe_moves(canonical)
        if unsafe:
            fail("the passes would cut the part wrongly:\n  " + "\n  ".join(unsafe[:5]))
        stretch = None if offset_before_cut else stretch_difference(canonical)
        if stretch:
            fail("the passes cut different stretches: " + stretch)
        retrace = retrace_differences(canonical, offset_before_cut)
        if retrace:
            fail("the reverse pass does not retrace the forward pass:\n  " + "\n  ".join(retrace))
        if same_path:
            fixture_canonical, errors = interpret(rs274, os.path.join(folder, "input.nc"), tool_table, folder)
            if errors:
                fail("rs274 refuses the fixture itself:\n  " + "\n  ".join(errors))
            differences = path_differences(fixture_canonical, canonical)
            if differences:
                fail("the first forward pass leaves the fixture's path:\n  " + "\n  ".join(differences))
    print("OK: rs274 accepts the conversion of %s %s" % (os.path.basename(fixture), " ".join(options)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
