#!/usr/bin/env bash
# The browser build against the command line: the 100,000-line fragment of bench/generator at
# 72 passes (360 / 5, clearance Z 20, the 190 MB program), converted by tornaline-cli and by
# the page in headless chromium (served by python3 -m http.server), each REPS times.
#
#   bench/web/run.sh [TORNALINE_CLI] [SITE]   (defaults: build/tornaline-cli, build-web/site)
#
# The page's time runs from the Convert click's handler to the download's bytes in hand
# (the fragment handed to the page's converting worker, the conversion into the browser's
# storage for the site, the file handed back); the command line's is the whole process to the
# file on disk. Prints both medians and their ratio. Needs `make web` and the
# browser test's node modules (make web-test-deps).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
cli=$(realpath "${1:-$root/build/tornaline-cli}")
site=$(realpath "${2:-$root/build-web/site}")
reps=${REPS:-7}
lines=${LINES_IN_FRAGMENT:-100000}
[ -x "$cli" ] || { echo "no tornaline-cli at $cli (build it first)" >&2; exit 1; }
[ -f "$site/engine.wasm" ] || { echo "no page at $site (make web)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tornaline-web-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
awk -v N="$lines" -f "$root/bench/generator/make_fragment.awk" > "$work/fragment.nc"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/cli.times"
for ((run = 0; run <= reps; run++)); do
  rm -f "$work/out.nc"; sync
  t0=$EPOCHREALTIME; "$cli" --header F300 --clearance 20 "$work/fragment.nc" "$work/out.nc"; t1=$EPOCHREALTIME
  # The first run only warms the caches.
  [ $run -eq 0 ] || echo $(( (${t1/./} - ${t0/./}) )) >> "$work/cli.times"
done
size=$(stat -c %s "$work/out.nc")

NODE_PATH=$root/tests/web/node_modules node "$here/browser-bench.js" "$site" "$work/fragment.nc" "$work/out.nc" "$reps" \
  > "$work/page.times"

cli_ms=$(median < "$work/cli.times" | awk '{ printf "%.1f", $1 / 1000 }')
page_ms=$(cut -d' ' -f1 "$work/page.times" | median | awk '{ printf "%.1f", $1 }')
engine_ms=$(cut -d' ' -f2 "$work/page.times" | median | awk '{ printf "%.1f", $1 }')
echo "fragment:     $lines lines; output $size bytes (72 passes)"
echo "command line: median $cli_ms ms over $reps runs"
echo "browser:      median $page_ms ms over $reps runs (headless chromium, same bytes checked), of which the engine's run $engine_ms ms"
awk -v a="$page_ms" -v b="$cli_ms" 'BEGIN { printf "ratio:        %.2f (browser / command line)\n", a / b }'
