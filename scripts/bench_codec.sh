#!/usr/bin/env bash
# Measures the throughput of kesu and usek on a 64 MiB file of random bytes
# against the system's base64 encoder and decoder, in the same run, and
# prints both figures and the ratio of the times (kesu's goal: at most 0.50
# of base64's time; usek's: at most 0.35 of base64 -d's). The four programs
# take turns, five rounds, and each one's best time counts; the processor
# times (user and system) are printed beside the wall times. Then the inner
# loops of each variant are timed in memory, in cycles a byte against the
# serial chain of the R checksum (codec/bench/loops_bench.cpp). With --rss
# it also encodes and decodes a 1 GiB file and prints the peak resident
# memory of both programs.
#
#   scripts/bench_codec.sh [--rss] [build-dir]     (build-dir defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."

rss=no
if [ "${1:-}" = "--rss" ]; then
  rss=yes
  shift
fi
build=$(realpath "${1:-build}")
kesu=$build/kesu
usek=$build/usek
for program in "$kesu" "$usek" "$build/codec/codec_loops_bench"; do
  [ -x "$program" ] || { echo "missing $program: build first (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
runs=5
size_mib=64
head -c "${size_mib}M" /dev/urandom > random.bin

# time_run CLEANUP COMMAND: the wall time of one run in nanoseconds and the
# processor time it took (user and system) in milliseconds. CLEANUP removes
# the output of the last run, and sync lets no earlier write-back fall into
# the measured time.
time_run() {
  local start end processor TIMEFORMAT='%3U %3S'
  eval "$1"
  sync
  start=$(date +%s%N)
  processor=$( { time $2; } 2>&1)
  end=$(date +%s%N)
  echo "$((end - start)) $(awk -v t="$processor" 'BEGIN { split(t, p, " "); printf "%.0f", 1000 * (p[1] + p[2]) }')"
}

mib_per_second() { awk -v ns="$1" -v mib="$size_mib" 'BEGIN { printf "%.0f", mib / (ns / 1e9) }'; }
# ratio TIME REFERENCE_TIME: the first time as a part of the second.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

run_kesu() { "$kesu" random.bin random.kesu < /dev/null > /dev/null; }
run_base64() { base64 random.bin > random.b64; }
run_usek() { (cd decoded && "$usek" ../random.kesu < /dev/null > /dev/null); }
run_base64_d() { base64 -d random.b64 > decoded.b64; }

mkdir decoded
run_kesu
run_base64
# The programs take turns, so that a change in the machine's load hits all of them alike.
declare -A best best_processor
for _ in $(seq "$runs"); do
  for program in kesu base64 usek base64_d; do
    case $program in
      kesu) measured=$(time_run 'rm -f random.kesu' run_kesu) ;;
      base64) measured=$(time_run 'rm -f random.b64' run_base64) ;;
      usek) measured=$(time_run 'rm -f decoded/random.bin' run_usek) ;;
      base64_d) measured=$(time_run 'rm -f decoded.b64' run_base64_d) ;;
    esac
    read -r ns ms <<< "$measured"
    if [ -z "${best[$program]:-}" ] || [ "$ns" -lt "${best[$program]}" ]; then best[$program]=$ns; fi
    if [ -z "${best_processor[$program]:-}" ] || [ "$ms" -lt "${best_processor[$program]}" ]; then
      best_processor[$program]=$ms
    fi
  done
done
kesu_ns=${best[kesu]}
base64_ns=${best[base64]}
usek_ns=${best[usek]}
base64_d_ns=${best[base64_d]}
cmp -n $((size_mib * 1024 * 1024)) random.bin decoded/random.bin

echo "input: ${size_mib} MiB of random bytes, best of ${runs} runs"
echo "encode: kesu $(mib_per_second "$kesu_ns") MiB/s, base64 $(mib_per_second "$base64_ns") MiB/s," \
     "time kesu/base64 $(ratio "$kesu_ns" "$base64_ns") (goal at most 0.50)"
echo "decode: usek $(mib_per_second "$usek_ns") MiB/s, base64 -d $(mib_per_second "$base64_d_ns") MiB/s," \
     "time usek/base64 -d $(ratio "$usek_ns" "$base64_d_ns") (goal at most 0.35)"
# On a loaded machine the wall times carry the waits for a processor; the
# processor times do not.
echo "processor time (user and system, ms): kesu ${best_processor[kesu]}, base64 ${best_processor[base64]}," \
     "ratio $(ratio "${best_processor[kesu]}" "${best_processor[base64]}");" \
     "usek ${best_processor[usek]}, base64 -d ${best_processor[base64_d]}," \
     "ratio $(ratio "${best_processor[usek]}" "${best_processor[base64_d]}")"
# The inner loops alone, in memory, against the serial chain of R.
"$build/codec/codec_loops_bench" random.bin

if [ "$rss" = yes ]; then
  rm -f random.* decoded.b64 decoded/*
  head -c 1G /dev/urandom > random.bin
  kesu_kib=$(/usr/bin/time -f %M "$kesu" random.bin random.kesu 2>&1 < /dev/null > /dev/null | tail -n 1)
  usek_kib=$( (cd decoded && /usr/bin/time -f %M "$usek" ../random.kesu 2>&1 < /dev/null > /dev/null) | tail -n 1)
  cmp -n $((1024 * 1024 * 1024)) random.bin decoded/random.bin
  echo "peak resident memory on 1 GiB: kesu ${kesu_kib} KiB, usek ${usek_kib} KiB"
fi
