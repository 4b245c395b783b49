#!/usr/bin/env bash
# The crash-survival harness at length: 110 kills of the real program in
# each phase (writing objects, recovering a previous session), 220 in all,
# and a picture of 30 objects cut at every byte, alone and followed by NUL
# bytes, each cut recovered.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target torv torv_tests >/dev/null
TORV_KILLS=${1:-110} build/tests/torv_tests --gtest_filter='*KillHarness*:EditTool.Killed*'
