#!/usr/bin/env bash
# Rebuilds every program file in data/ from its sources: the Hershey fonts
# of Debian's hershey-fonts-data and the npm packages locked in
# data/gen/package-lock.json. The output is the same on every run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
missing=()
[ -d /usr/share/hershey-fonts ] || missing+=(hershey-fonts-data)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
cd "$root/data/gen"
npm ci --no-audit --no-fund --loglevel=error
node build.js "$root/data"
