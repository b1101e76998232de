#!/usr/bin/env bash
# Speed of the cut simulation on the programs the generator writes, 72 passes (360 / 5) with a
# 6 mm ball end mill: the shipped vase (clearance 25, stock radius 20) and the generator's
# 40,000-line benchmark fragment (CAM output along 7 m; clearance 20, its stock the smallest
# cylinder round it, radius 15.4). The program is written into memory first; the simulation
# alone is timed, in the thread's own processor time, median of the runs. Then the same as a
# run does it ("as written"): the writer feeding the simulation line by line, nothing kept.
#
#   bench/simulation/run.sh [BUILD_DIR]        (default: build)
#
# Then the vase finished by a spiral of 2 mm a turn on stock 60 mm across (clearance 40): its
# helix's moves turn the rotary axis while X advances.
#
# Targets: the vase under 30 ms, the 40,000-line fragment under 300 ms, the spiral under 300 ms. Exit 0 when all are
# met, 3 when one is missed, 1 when the bench cannot run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build}")
bench="$build/tests/tornaline-simulation-bench"
[ -x "$bench" ] || { echo "no $bench (build it first)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tornaline-simulation.XXXXXX")
trap 'rm -rf "$work"' EXIT
awk -v N="${LINES_IN_FRAGMENT:-40000}" -f "$here/../generator/make_fragment.awk" > "$work/fragment.nc"

verdict=0
run() { # name target-ms fragment options...
  local name=$1 target=$2 fragment=$3
  shift 3
  local out
  out=$("$bench" "$fragment" "$@")
  echo "$name:"
  echo "$out" | sed 's/^/  /'
  local ms
  ms=$(echo "$out" | awk '/^simulation:|^as written:/ { if ($0 ~ /^as written/) v = $4; else v = $3; if (v > m) m = v } END { print m }')
  if awk -v a="$ms" -v b="$target" 'BEGIN { exit !(a < b) }'; then
    echo "  target: under $target ms, met"
  else
    echo "  MISSED: target under $target ms"
    verdict=3
  fi
}
run "vase, 6 mm ball" 30 "$here/../../docs/examples/vase.nc" --tool ball --diameter 6 --stock-radius 20 --clearance 25 --runs 21
run "40,000-line fragment, 6 mm ball" 300 "$work/fragment.nc" --tool ball --diameter 6 --stock-radius 15.4 --clearance 20 --runs 7
run "vase, spiral 2 mm a turn, 6 mm ball" 300 "$here/../../docs/examples/vase.nc" --tool ball --diameter 6 --stock-radius 30 --clearance 40 --pitch 2 --runs 7
exit $verdict
