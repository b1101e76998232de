#!/usr/bin/env bash
# Speed of the window's part view on a 40,000-line fragment at 72 passes (360 / 5): the build
# (the part worked out and drawn once) and 20 redraws at different turns, offscreen, with Qt's
# raster painter as the window uses it. Two fragments: the generator's benchmark fragment (CAM
# output along 7 m: a slender part, few pixels filled) and a thick one (a wavy part 100 mm long
# of radius 30, filling the view: the most pixels to paint); and the shipped vase as cut by a
# 6 mm ball (the build simulates it once; a turn draws the cut surface's mesh).
#
#   bench/partview/run.sh [BUILD_DIR] [WIDTH HEIGHT]    (default: build, 640 x 480)
#
# Targets: build under 200 ms, every redraw under 30 ms. Exit 0 when both are met, 3 when one
# is missed, 1 when the bench cannot run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build}")
bench="$build/tests/tornaline-partview-bench"
[ -x "$bench" ] || { echo "no $bench (build the window first)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tornaline-partview.XXXXXX")
trap 'rm -rf "$work"' EXIT
awk -v N="${LINES_IN_FRAGMENT:-40000}" -f "$here/../generator/make_fragment.awk" > "$work/fragment.nc"
awk -v N="${LINES_IN_FRAGMENT:-40000}" 'BEGIN {
  print "G21 G90"; print "G0 X0 Y35"
  for (i = 0; i < N; i++) { x = i * 100 / N; printf "G1 X%.4f Y%.4f F300\n", x, 30 + 3 * sin(x) - (i % 97 == 0 ? 2 : 0) }
  print "M2" }' > "$work/thick.nc"
verdict=0
QT_QPA_PLATFORM=offscreen "$bench" "$work/fragment.nc" "${@:2}" || verdict=$?
echo
QT_QPA_PLATFORM=offscreen "$bench" "$work/thick.nc" "${@:2}" || verdict=$?
echo
# The shipped vase as cut: its program simulated with a 6 mm ball, the cut surface turned.
QT_QPA_PLATFORM=offscreen "$bench" "$here/../../docs/examples/vase.nc" "${@:2}" --as-cut || verdict=$?
exit $verdict
