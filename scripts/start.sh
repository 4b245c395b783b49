#!/usr/bin/env bash
# Installs what building and starting torv needs, when missing, builds the
# programs (torv, kesu, usek; no tests) and starts torv in a window, in the
# drawings folder: $TORV_HOME, or ~/torv, made on the first run with the
# samples (torv --drawings-folder, as the desktop entry starts it). torv's
# options follow; relative paths in them are taken in the drawings folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORV_TESTS=OFF
cmake --build build -j"$(nproc)" --target torv kesu usek
exec "$root/build/torv" --drawings-folder "$@"
