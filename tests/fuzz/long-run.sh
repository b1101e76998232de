#!/bin/sh
# A long run of one fuzz target: N runs split over K processes that share one corpus folder,
# each a plain libFuzzer process with -runs=N/K (no -jobs: each keeps its own log), then the
# executed runs summed from their final statistics and any crash, leak, timeout or
# out-of-memory file named.
#
#   tests/fuzz/long-run.sh TARGET N K [extra libFuzzer flags...]
#   e.g. tests/fuzz/long-run.sh RunFuzz 10000000 10
#
# Run from the source tree after `make fuzz` (or after building the target in build-fuzz/).
# FUZZ_BUILD names another build folder, LONG_RUN_DIR where the corpus, the logs and the
# findings go (default: build-fuzz/long-run/TARGET). A rerun goes on from the corpus found so far.
set -eu

if [ $# -lt 3 ]; then
  echo "usage: $0 TARGET N K [libFuzzer flags...]" >&2
  exit 2
fi
Target=$1
Runs=$2
Processes=$3
shift 3

Build=${FUZZ_BUILD:-build-fuzz}
Binary=$Build/tests/fuzz/$Target
Dir=${LONG_RUN_DIR:-$Build/long-run/$Target}
if [ ! -x "$Binary" ]; then
  echo "no $Binary: build it first (make fuzz)" >&2
  exit 2
fi
case $Runs$Processes in
*[!0-9]*) echo "N and K are whole numbers" >&2; exit 2 ;;
esac
if [ "$Processes" -lt 1 ] || [ "$Runs" -lt "$Processes" ]; then
  echo "K must be 1 or more, and N at least K" >&2
  exit 2
fi

# The flags and seeds `make fuzz` gives each target.
case $Target in
RunFuzz) Flags="-max_len=8192 -dict=tests/fuzz/gcode.dict"; Seeds="$Build/seeds/run tests/fuzz/seeds/run" ;;
ConversionFuzz) Flags="-max_len=65536 -dict=tests/fuzz/gcode.dict"; Seeds="$Build/seeds/conversion" ;;
NumberTextFuzz) Flags=""; Seeds="tests/fuzz/seeds/numbers" ;;
FieldsFuzz) Flags=""; Seeds="tests/fuzz/seeds/fields" ;;
SettingsFuzz) Flags=""; Seeds="tests/fuzz/seeds/settings" ;;
*) Flags=""; Seeds="" ;;
esac
Existing=""
for Seed in $Seeds; do [ -d "$Seed" ] && Existing="$Existing $Seed"; done

mkdir -p "$Dir/corpus" "$Dir/findings"
Each=$((Runs / Processes))
Rest=$((Runs - Each * Processes))
Started=$(date -u +%Y-%m-%dT%H:%M:%SZ)
echo "$Target: $Runs runs in $Processes processes from $Started; logs in $Dir"

Pids=""
I=1
while [ "$I" -le "$Processes" ]; do
  Mine=$Each
  [ "$I" -le "$Rest" ] && Mine=$((Mine + 1))
  # Each starts from the seeds and the shared corpus, and adds what it finds to the corpus.
  Inputs="$Dir/corpus$Existing"
  # shellcheck disable=SC2086 # the flags and folders are words
  "$Binary" -runs="$Mine" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -seed="$I" \
    -artifact_prefix="$Dir/findings/$I-" $Flags "$@" $Inputs >"$Dir/$I.log" 2>&1 &
  Pids="$Pids $!"
  I=$((I + 1))
done

Failed=0
for Pid in $Pids; do
  wait "$Pid" || Failed=$((Failed + 1))
done

Total=0
I=1
while [ "$I" -le "$Processes" ]; do
  Done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$Dir/$I.log" | tail -n 1)
  echo "process $I: ${Done:-no final statistics} runs (log $Dir/$I.log)"
  Total=$((Total + ${Done:-0}))
  I=$((I + 1))
done
echo "$Target: $Total runs from $Started to $(date -u +%Y-%m-%dT%H:%M:%SZ)"

Findings=$(find "$Dir/findings" -type f | sort)
if [ -n "$Findings" ] || [ "$Failed" -gt 0 ]; then
  echo "FINDINGS ($Failed processes stopped on one):"
  for File in $Findings; do echo "  $File"; done
  exit 1
fi
echo "no finding"
