#!/usr/bin/env bash
# Measures torv's SVG export against its PNG export of the same drawing:
# graph files of 5,000 and 500,000 objects (the sample gallery repeated, as
# scripts/bench_export.sh and scripts/bench_growth.sh build them). The two
# exports take turns, so that a change in the machine's load hits both
# alike, and the best time of each counts; the SVG's peak memory and size
# are those of its last run. Then a record of 301 alternating full-screen
# fills: the size of its SVG.
#
#   scripts/bench_svg.sh [build-dir] [runs at 5,000] [runs at 500,000]
#   (defaults: build, 10, 3)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench_gallery.sh
bench_start "${1:-build}"
small_runs=${2:-10}
large_runs=${3:-3}
make_gallery 500000

# Runs a command; prints its wall time in nanoseconds and peak memory in kB.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o memory.txt "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$((end - start)) $(tail -n 1 memory.txt)"
}
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

for objects in 5000 500000; do
  runs=$small_runs
  [ "$objects" -gt 5000 ] && runs=$large_runs
  cut_gallery "$objects"
  png_ns="" svg_ns="" svg_kb=""
  for _ in $(seq "$runs"); do
    read -r ns _ < <(measure "$torv" --export BIG.GRF big.png --program-dir "$data")
    if [ -z "$png_ns" ] || [ "$ns" -lt "$png_ns" ]; then png_ns=$ns; fi
    read -r ns svg_kb < <(measure "$torv" --export BIG.GRF big.svg --program-dir "$data")
    if [ -z "$svg_ns" ] || [ "$ns" -lt "$svg_ns" ]; then svg_ns=$ns; fi
  done
  [ -s big.png ] && [ -s big.svg ] || { echo "an output is missing" >&2; exit 1; }
  echo "$objects objects, best of $runs: PNG $(ms "$png_ns") ms, SVG $(ms "$svg_ns") ms," \
    "SVG peak $((svg_kb / 1024)) MB, SVG $(($(wc -c < big.svg) / 1024)) KB"
  awk -v a="$svg_ns" -v b="$png_ns" 'BEGIN { printf "  the SVG takes %.2f of the PNG'"'"'s time (the goal: at most 1.50)\n", a / b }'
done

# One drawing record, no outline, filled 301 times over the whole screen
# in turn in colours 1 and 2.
{
  printf '"D",301,0,0,3,4,0,0,320,200,1,9,1,0,0\r\n'
  for i in $(seq 301); do printf '%d,160,100\r\n' $((1 + i % 2)); done
  printf '""\r\n""\r\n'
} > FILLS.GRF
"$torv" --export FILLS.GRF fills.svg --program-dir "$data"
echo "a record of 301 alternating full-screen fills, $(wc -c < FILLS.GRF) bytes:" \
  "SVG $(wc -c < fills.svg) bytes (the goal: under 4 MB)"
