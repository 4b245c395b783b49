#!/usr/bin/env bash
# Builds the fuzz target with clang's libFuzzer (and the address and
# undefined-behaviour sanitizers) and runs it on a copy of the seed corpus.
#
#   codec/fuzz/run_fuzzer.sh [seconds] [build-dir]    (defaults: 300, build-fuzz)
#
# New inputs collect in <build-dir>/corpus; a crash leaves its input in
# <build-dir> as crash-*. To keep inputs that reach new code, minimise them
# into the seed corpus:
#   <build-dir>/decode_fuzz -merge=1 codec/fuzz/corpus <build-dir>/corpus
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh clang libclang-rt-14-dev
seconds=${1:-300}
build=${2:-build-fuzz}
mkdir -p "$build/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  codec/fuzz/decode_fuzz.cpp codec/format.cpp codec/body_loops.cpp codec/stream.cpp \
  -o "$build/decode_fuzz"
cp -n codec/fuzz/corpus/* "$build/corpus/"
cd "$build"
./decode_fuzz -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 corpus
