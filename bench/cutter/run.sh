#!/usr/bin/env bash
# Speed of the drop cutter: the tip path of a fragment read as the part's outline, worked out
# and written (shape/DropCutter), for a 6 mm ball, flat end mill and V-bit. Two fragments: the
# generator's 40,000-line benchmark fragment (CAM output along 7 m, jagged: every tool window
# holds some thirty moves) and the shipped vase.
#
#   bench/cutter/run.sh [BUILD_DIR]        (default: build)
#
# Targets: the ball's tip path of the benchmark fragment under 50 ms, of the vase under 1 ms
# (processor time of the thread, median). Exit 0 when both are met, 3 when one is missed, 1 when
# the bench cannot run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build}")
bench="$build/tests/tornaline-cutter-bench"
[ -x "$bench" ] || { echo "no $bench (build it first)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tornaline-cutter.XXXXXX")
trap 'rm -rf "$work"' EXIT
awk -v N="${LINES_IN_FRAGMENT:-40000}" -f "$here/../generator/make_fragment.awk" > "$work/fragment.nc"
verdict=0
"$bench" "$work/fragment.nc" 50 || verdict=$?
echo
"$bench" "$here/../../docs/examples/vase.nc" 1 || verdict=$?
exit $verdict
