#!/usr/bin/env bash
# How torv's work grows with the drawing: the graph display (main menu
# choice 4, headless), the PNG, SVG and HP-GL exports, and plotting to the
# emulated HP 7470A (choice 2), each on graph files of 1,000, 10,000,
# 100,000 and 1,000,000 objects (the sample gallery repeated, as
# scripts/bench_export.sh uses it). Prints a table of the wall time and the
# peak memory of each run and the time an object, which stays about the
# same from row to row when the work is linear.
#
#   scripts/bench_growth.sh [build-dir] [counts...]   (defaults: build, 1000 10000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench_gallery.sh
bench_start "${1:-build}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 100000 1000000)
# The program files with an HP 7470A configured (settings byte 85 of TORV.SYM).
mkdir program
cp "$data"/TORV.* program/
printf '1' | dd of=program/TORV.SYM bs=1 seek=84 conv=notrunc status=none

largest=${counts[0]}
for n in "${counts[@]}"; do [ "$n" -gt "$largest" ] && largest=$n; done
make_gallery "$largest"

# Runs a command and prints its wall time in seconds and peak memory in MB.
measure() {
  /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>&1 || true
  tail -n 1 time.txt | awk '{ printf "%8.2f %7.1f", $1, $2 / 1024 }'
}

printf "%-9s %-8s %8s %7s %10s\n" objects work "time s" "peak MB" "us/object"
for n in "${counts[@]}"; do
  cut_gallery "$n"
  printf 'x4{ENTER}BIG{ENTER}{ENTER}{ESC}' > display.keys
  # Velocity by default, then Enter at every change of pen the plotter asks for.
  { printf 'x2{ENTER}H{ENTER}BIG{ENTER}{ENTER}'; awk -v n="$n" 'BEGIN { for (i = 0; i < n; ++i) printf "{ENTER}" }'; } > plot.keys
  for work_name in display png svg hpgl plot; do
    case $work_name in
      display) line=$(measure "$torv" --keys display.keys --program-dir program) ;;
      plot) line=$(measure "$torv" --keys plot.keys --program-dir program) ;;
      *) line=$(measure "$torv" --export BIG.GRF "big.$work_name" --program-dir program) ;;
    esac
    read -r seconds megabytes <<<"$line"
    awk -v n="$n" -v w="$work_name" -v s="$seconds" -v m="$megabytes" \
      'BEGIN { printf "%-9d %-8s %8.2f %7.1f %10.2f\n", n, w, s, m, s * 1e6 / n }'
  done
done
