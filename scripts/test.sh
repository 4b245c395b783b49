#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              the ordinary build, in build/
#   scripts/test.sh --sanitize   with AddressSanitizer and UBSan, in build-sanitize/
#                                (the window tests are left out there)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test
build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORV_TESTS=ON)
exclude=()
if [ "${1:-}" = --sanitize ]; then
  build=build-sanitize
  options+=(-DTORV_SANITIZE=ON)
  exclude=(-E '^Window\.')
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
fi
cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "${exclude[@]}"
