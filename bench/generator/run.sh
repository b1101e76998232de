#!/usr/bin/env bash
# Speed and memory of a whole conversion of a 100,000-line fragment with the default angles
# (360 / 5: 72 passes, about 7.5 million output lines) and a clearance plane above its profile
# (Z 20), against cp of the file it wrote: the cost of writing those bytes at all.
#
#   bench/generator/run.sh [TORNALINE_CLI]        (default: build/tornaline-cli)
#   REPS=21 BATCH=7 bench/generator/run.sh build/tornaline-cli   (REPS / BATCH turns of BATCH runs each)
#   OPTIONS="--tool ball --tool-diameter 6" bench/generator/run.sh   (a job that simulates its cut too:
#   its figures are quoted, the targets are those of the plain job)
#
# Targets: median conversion time at most 1.3 times the median copy time; peak memory at
# 720 passes (--step-angle 0.5) within 10% of that at 72 passes. Exit 0 when both are met,
# 3 when one is missed, 1 when a run fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../../build/tornaline-cli}")
reps=${REPS:-21}
options=${OPTIONS:-}
lines=${LINES_IN_FRAGMENT:-100000}
[ -x "$cli" ] || { echo "no tornaline-cli at $cli (build it first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tornaline-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
awk -v N="$lines" -f "$here/make_fragment.awk" > fragment.nc

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Conversion and copy side by side, each run from a settled page cache (the file of the run
# before is gone and the writes flushed). They take turns in batches, each batch after one run
# that is not counted: on a virtual machine that hands freed memory back to its host, a program
# that runs right after another that wrote 190 MB pays to get memory back, and the machine's
# pace drifts over minutes, which turns of batches share out evenly.
# The clock is read straight from $EPOCHREALTIME: a $(...) would time a subshell too.
convert() {
  rm -f out.nc; sync
  local t0=$EPOCHREALTIME; "$cli" --header F300 --clearance 20 $options fragment.nc out.nc > /dev/null; local t1=$EPOCHREALTIME
  echo $((${t1/./} - ${t0/./}))
}
copy() {
  rm -f copy.nc; sync
  local t0=$EPOCHREALTIME; cp out.nc copy.nc; local t1=$EPOCHREALTIME
  echo $((${t1/./} - ${t0/./}))
}
batch=${BATCH:-7}
: > convert.times; : > copy.times
for ((round = 1; round * batch <= reps || round == 1; round++)); do
  convert > /dev/null
  for ((run = 1; run <= batch; run++)); do convert >> convert.times; done
  copy > /dev/null
  for ((run = 1; run <= batch; run++)); do copy >> copy.times; done
done
reps=$(wc -l < convert.times)
size=$(stat -c %s out.nc)
output_lines=$(wc -l < out.nc)
convert_ms=$(median < convert.times | awk '{ printf "%.1f", $1 / 1000 }')
copy_ms=$(median < copy.times | awk '{ printf "%.1f", $1 / 1000 }')
ratio=$(awk -v a="$convert_ms" -v b="$copy_ms" 'BEGIN { printf "%.2f", a / b }')

# Peak memory (maximum resident set) at 72 and at 720 passes, and the page faults of a run:
# on some virtual machines a fault costs several microseconds, a large share of a run.
peak() {
  rm -f peak.nc; sync
  /usr/bin/time -f "%M %R" -o peak.kb "$cli" --header F300 --clearance 20 $options --step-angle "$1" fragment.nc peak.nc > /dev/null
  cut -d' ' -f1 peak.kb
  cut -d' ' -f2 peak.kb >> faults.$1
}
peak72=$( (for _ in 1 2 3; do peak 5; done) | median)
peak720=$( (for _ in 1 2 3; do peak 0.5; done) | median)
faults72=$(median < faults.5)
growth=$(awk -v a="$peak72" -v b="$peak720" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')

echo "fragment:    $lines lines; output $output_lines lines, $size bytes"
echo "conversion:  median $convert_ms ms over $reps runs, in batches of $batch ($cli --header F300 --clearance 20 $options fragment.nc out.nc)"
echo "cp:          median $copy_ms ms over $reps runs, in batches of $batch (cp out.nc copy.nc)"
echo "ratio:       $ratio (target at most 1.3)"
echo "peak memory: $peak72 KB at 72 passes, $peak720 KB at 720 passes: $growth% (target within 10%)"
echo "page faults: $faults72 in a run at 72 passes"

verdict=0
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.3) }' || { echo "MISSED: conversion time"; verdict=3; }
awk -v g="$growth" 'BEGIN { exit !(g <= 10 && g >= -10) }' || { echo "MISSED: peak memory"; verdict=3; }
exit $verdict
