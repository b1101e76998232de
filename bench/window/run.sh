#!/usr/bin/env bash
# The window's conversion against the command line's on the same fields: a 40,000-line
# fragment (about 70 MB of output at 360 / 5), converted by tornaline-cli and by the real
# window built offscreen (tornaline-window-bench: fields filled, preview shown, Profile
# clicked), each from a settled page cache, in turns.
#
#   bench/window/run.sh [BUILD]        (default: build)
#   REPS=7 bench/window/run.sh build
#
# Target: the window's median at most 1.2 times the command line's. Exit 0 when met, 3 when
# missed, 1 when a run fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build}")
cli=$build/tornaline-cli
window=$build/tests/tornaline-window-bench
reps=${REPS:-7}
lines=${LINES_IN_FRAGMENT:-40000}
for program in "$cli" "$window"; do
  [ -x "$program" ] || { echo "no $program (build it first)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tornaline-window-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
awk -v N="$lines" -f "$here/../generator/make_fragment.awk" > fragment.nc

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The command line as a whole process; the window from the click to the end of the run (its
# start-up and the preview's reading are not part of a conversion).
cli_run() {
  rm -f out.nc; sync
  local t0=$EPOCHREALTIME; "$cli" --header F300 --clearance 20 fragment.nc out.nc; local t1=$EPOCHREALTIME
  echo $((${t1/./} - ${t0/./})) | awk '{ printf "%.1f\n", $1 / 1000 }'
}
window_run() {
  rm -f out.nc; sync
  QT_QPA_PLATFORM=offscreen "$window" fragment.nc out.nc 20 > window.log
  awk '/^window:/ { print $2 }' window.log
}
: > cli.times; : > window.times
cli_run > /dev/null; window_run > /dev/null
for ((run = 1; run <= reps; run++)); do
  cli_run >> cli.times
  window_run >> window.times
done
cli_ms=$(median < cli.times)
window_ms=$(median < window.times)
ratio=$(awk -v a="$window_ms" -v b="$cli_ms" 'BEGIN { printf "%.2f", a / b }')

echo "fragment:     $lines lines; output $(wc -l < out.nc) lines, $(stat -c %s out.nc) bytes"
echo "tornaline-cli: median $cli_ms ms over $reps runs"
echo "window:        median $window_ms ms over $reps runs (click to end of run)"
echo "ratio:         $ratio (target at most 1.2)"
echo "status line of the last window run (ms after the click):"
grep -v '^window:' window.log
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.2) }' || { echo "MISSED: the window is slower"; exit 3; }
