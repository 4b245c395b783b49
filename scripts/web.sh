#!/usr/bin/env bash
# Builds torv for the browser with Debian's emscripten, into build-web/, and
# serves the page on the loopback address:
#   scripts/web.sh [PORT]      build, then serve on http://127.0.0.1:PORT/ (8023)
#   scripts/web.sh --no-serve  only build
# Installs what is missing first (scripts/deps.sh). TORV_WEB_DIR names
# another build folder; TORV_PSF_TO_CP437 a font converter already built
# for this machine (the browser build runs it at build time).
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8023
for a in "$@"; do
  case "$a" in
    --no-serve) serve=0 ;;
    *[!0-9]* | "") echo "usage: scripts/web.sh [--no-serve] [PORT]" >&2; exit 2 ;;
    *) port="$a" ;;
  esac
done
scripts/deps.sh
scripts/deps.sh --web
# emscripten's JavaScript optimizer needs acorn, which Debian keeps in its
# own folder of node modules, not found by a node installed otherwise.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
out="$(realpath -m "${TORV_WEB_DIR:-build-web}")"
converter="${TORV_PSF_TO_CP437:-}"
if [ -z "$converter" ]; then
  cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DTORV_TESTS=OFF >/dev/null
  cmake --build "$out/host" --target psf_to_cp437 -j"$(nproc)"
  converter="$out/host/data/fontgen/psf_to_cp437"
fi
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DTORV_PSF_TO_CP437="$converter" >/dev/null
cmake --build "$out" -j"$(nproc)"
[ "$serve" = 1 ] || exit 0
echo "torv in the browser: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
