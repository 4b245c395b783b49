#!/usr/bin/env bash
# Builds the emulated plotter's fuzz target with clang's libFuzzer (and the
# address and undefined-behaviour sanitizers) and runs it on a copy of the
# seed corpus.
#
#   services/ports/fuzz/run_fuzzer.sh [seconds] [build-dir]    (defaults: 300, build-fuzz-plotter)
#
# New inputs collect in <build-dir>/corpus; a crash leaves its input in
# <build-dir> as crash-*. To keep inputs that reach new code:
#   <build-dir>/plotter_fuzz -merge=1 services/ports/fuzz/corpus <build-dir>/corpus
set -euo pipefail
cd "$(dirname "$0")/../../.."
scripts/deps.sh clang libclang-rt-14-dev libpng-dev
seconds=${1:-300}
build=$(realpath -m "${2:-build-fuzz-plotter}")
mkdir -p "$build/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  services/ports/fuzz/plotter_fuzz.cpp services/ports/emulated_plotter.cpp services/ports/plotter_sheet.cpp \
  services/png_image.cpp services/errors.cpp -lpng -o "$build/plotter_fuzz"
cp -n services/ports/fuzz/corpus/* "$build/corpus/"
cp services/ports/fuzz/points.txt "$build/"
cd "$build"
./plotter_fuzz -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 corpus
