#!/usr/bin/env bash
# Installs what building and starting torv needs, when missing, builds torv
# alone (no tests) and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORV_TESTS=OFF
cmake --build build -j"$(nproc)" --target torv
exec build/torv "$@"
