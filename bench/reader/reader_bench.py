#!/usr/bin/env python3
"""Reader benchmark: times the reading of a 1,000,000-line profile fragment.

Side by side, as whole processes, in one run (each in a batch of --repeat runs after one
uncounted run; best and median):
  - node parse_with_gcode_parser.js FILE     (cncjs's gcode-parser, parseFileSync)
  - read_only --once FILE                    (loads and reads the file with the input check,
                                              as every exact reading of a run does)
  - tornaline-cli --total-angle 0.0001 --step-angle 1 --clearance 10000 FILE OUT
    (the same reading, then the smallest job a run writes: one pass, checked and written)
and, in process, the reader alone (read_only.cpp) on the same lines and on the same words
run together into one line, to show that a long line reads in linear time.

Usage: bench/reader/reader_bench.py [--build DIR] [--repeat N] [--lines N]
Needs: python3, node and npm, g++, /usr/bin/time (Debian package "time"); the build folder
must hold tornaline-cli and the engine libraries (libtornaline_reader.a, libtornaline_base.a). Generated files go to bench/work/reader/.
"""
import argparse
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WORK = os.path.join(ROOT, "bench", "work", "reader")


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw)


def timed(cmd, env=None):
    """Runs cmd under /usr/bin/time -v: (wall seconds, peak RSS in kB, stdout, minor page faults).
    The wall time is taken here, to the microsecond (time's own is in hundredths)."""
    full_env = dict(os.environ, **(env or {}))
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-v"] + cmd, capture_output=True, text=True, env=full_env)
    seconds = time.perf_counter() - start
    if result.returncode not in (0, 2):
        sys.exit("failed: %s\n%s" % (" ".join(cmd), result.stderr[-2000:]))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr).group(1))
    faults = int(re.search(r"Minor \(reclaiming a frame\) page faults: (\d+)", result.stderr).group(1))
    return seconds, rss, result.stdout, faults


def read_only_figures(binary, path):
    out = run([binary, path]).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines())}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--lines", type=int, default=1000000)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    cli = os.path.join(build, "tornaline-cli")
    # The reader and the floor below it, in link order.
    engine = [os.path.join(build, "libtornaline_%s.a" % floor) for floor in ("reader", "base")]
    for needed in [cli] + engine + ["/usr/bin/time"]:
        if not os.path.exists(needed):
            sys.exit("missing %s (build first; /usr/bin/time is the Debian package \"time\")" % needed)

    if not os.path.exists(os.path.join(HERE, "node_modules", "gcode-parser")):
        run(["npm", "install", "--no-audit", "--no-fund"], cwd=HERE)

    os.makedirs(WORK, exist_ok=True)
    profile = os.path.join(WORK, "profile-%d.nc" % args.lines)
    one_line = os.path.join(WORK, "profile-%d-one-line.nc" % args.lines)
    if not os.path.exists(profile):
        run([sys.executable, os.path.join(HERE, "make_profile.py"), profile, str(args.lines)])
    if not os.path.exists(one_line):
        run([sys.executable, os.path.join(HERE, "make_profile.py"), one_line, str(args.lines), "--one-line"])

    read_only = os.path.join(WORK, "read_only")
    # Built as tornaline-cli is, its C++ runtime linked in.
    run(["g++", "-O2", "-std=c++20", "-I", ROOT, os.path.join(HERE, "read_only.cpp")] + engine +
        ["-static-libstdc++", "-static-libgcc", "-o", read_only])

    # Each command in a batch of its own, after one run that is not counted: on virtual
    # machines that hand freed memory back to the host, the process that follows a large one
    # (node keeps 770 MB) pays to get that memory back, whichever program it is.
    output = os.path.join(WORK, "out.nc")

    def ours_once():
        if os.path.exists(output):
            os.remove(output)
        # The smallest job a run writes: one forward pass, at A 0, its clearance plane above
        # the highest point of the arcs (Z 5003), which a run checks before it writes.
        return timed([cli, "--total-angle", "0.0001", "--step-angle", "1", "--clearance", "10000", profile, output])

    def theirs_once():
        return timed(["node", os.path.join(HERE, "parse_with_gcode_parser.js"), profile])

    def reading_once():
        return timed([read_only, "--once", profile])

    batches = {}
    for name, once in (("theirs", theirs_once), ("reading", reading_once), ("ours", ours_once)):
        once()
        batches[name] = [once() for _ in range(args.repeat)]
    os.remove(output)

    def best_and_median(name):
        runs = batches[name]
        best = min(runs)
        return best, sorted(r[0] for r in runs)[len(runs) // 2]

    (our_time, our_rss, _, our_faults), our_median = best_and_median("ours")
    (read_time, read_rss, _, read_faults), read_median = best_and_median("reading")
    (their_time, their_rss, their_out, their_faults), their_median = best_and_median("theirs")

    lines = read_only_figures(read_only, profile)
    long_line = min((read_only_figures(read_only, one_line) for _ in range(args.repeat)),
                    key=lambda f: f["read_seconds"])
    short_lines = min([lines] + [read_only_figures(read_only, profile) for _ in range(args.repeat - 1)],
                      key=lambda f: f["read_seconds"])
    items_mb = (lines["item_bytes"] + lines["text_bytes"]) / 1e6
    count = args.lines

    print("file: %s (%d lines, %.1f MB)" % (profile, count, os.path.getsize(profile) / 1e6))
    print("gcode-parser returned %s lines" % their_out.strip())
    print()
    print("%-44s %9s %9s %14s %12s %12s" % ("whole process, %d runs in a row" % args.repeat, "best s", "median s",
                                            "lines/s (best)", "peak RSS MB", "page faults"))
    rows = (("reading with the input check (read_only)", read_time, read_median, read_rss, read_faults),
            ("tornaline-cli, one pass", our_time, our_median, our_rss, our_faults),
            ("node + gcode-parser (parseFileSync)", their_time, their_median, their_rss, their_faults))
    for label, best, median, rss, faults in rows:
        print("%-44s %9.3f %9.3f %14.0f %12.1f %12d" % (label, best, median, count / best, rss * 1024 / 1e6, faults))
    print("ratio (gcode-parser time / reading time): %.1f best to best, %.1f median to median"
          % (their_time / read_time, their_median / read_median))
    print("ratio (gcode-parser time / tornaline-cli time): %.1f best to best, %.1f median to median"
          % (their_time / our_time, their_median / our_median))
    print()
    print("parsed items: %d x %d bytes + %d bytes of comment text = %.1f MB; peak RSS / items = %.2f"
          % (lines["items"], lines["item_size"], lines["text_bytes"], items_mb, our_rss * 1024 / 1e6 / items_mb))
    input_mb = os.path.getsize(profile) / 1e6
    print("peak RSS beyond the items and the input text (%.1f MB): %.1f MB (line index, program, libraries)"
          % (items_mb + input_mb, our_rss * 1024 / 1e6 - items_mb - input_mb))
    print("reader alone, %d short lines, with the input check: %.3f s (%.0f lines/s); into memory already faulted in: "
          "%.3f s (%.0f lines/s); without the check: %.3f s"
          % (count, short_lines["read_seconds"], count / short_lines["read_seconds"],
             short_lines["warm_read_seconds"], count / short_lines["warm_read_seconds"],
             short_lines["warm_plain_read_seconds"]))
    print("reader alone, the same words on one line: %.3f s; into memory already faulted in: %.3f s (%d items)" % (
        long_line["read_seconds"], long_line["warm_read_seconds"], long_line["items"]))

if __name__ == "__main__":
    main()
