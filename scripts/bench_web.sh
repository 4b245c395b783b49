#!/usr/bin/env bash
# Builds the browser build (scripts/web.sh --no-serve) and measures its
# page in headless chromium: time to the title picture, size, idle CPU.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --no-serve
node bench/web_page.js "$(realpath -m "${TORV_WEB_DIR:-build-web}")"
