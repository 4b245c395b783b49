#!/usr/bin/env bash
# Every truncation and 3000 random corruptions of each shipped program file,
# each run through a short session: all must end normally or with a clean
# report. The default test run does a sample of the same.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target torv_tests >/dev/null
TORV_DAMAGE_SWEEP=full build/tests/torv_tests --gtest_filter='DamagedProgramFiles.*'
