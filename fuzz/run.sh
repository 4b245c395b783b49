#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer (and the address and
# undefined-behaviour sanitizers) and runs it on a copy of its corpus.
#
#   fuzz/run.sh TARGET [SECONDS] [BUILD-DIR]    (defaults: 300, build-fuzz)
#
# TARGET is a file name of fuzz/targets without .cpp. No input may take a
# second. With JOBS=n in the environment, n processes fuzz side by side and
# go on after a crash, a hang or a sanitizer report (each is kept). New inputs collect in BUILD-DIR/corpus/TARGET; a crash, a hang or a
# sanitizer report leaves its input in BUILD-DIR/artifacts/TARGET. To keep
# inputs that reach new code, merge them into the corpus:
#   BUILD-DIR/fuzz/fuzz_TARGET -merge=1 fuzz/corpus/TARGET BUILD-DIR/corpus/TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh TARGET [SECONDS] [BUILD-DIR]}
seconds=${2:-300}
build=${3:-build-fuzz}
[ -f "fuzz/targets/$target.cpp" ] || { echo "no fuzz target $target" >&2; exit 2; }
scripts/deps.sh clang libclang-rt-14-dev
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORV_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j"$(nproc)" >/dev/null
mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
cp -n "fuzz/corpus/$target"/* "$build/corpus/$target/" 2>/dev/null || true
# A file system in memory: the targets rewrite their input file for every run.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
parallel=()
[ "${JOBS:-1}" -gt 1 ] && parallel=(-fork="$JOBS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 "${parallel[@]}" \
  -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1 "$build/corpus/$target"
