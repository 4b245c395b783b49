#!/usr/bin/env bash
# Rebuilds every program file in data/ from its sources: the Hershey fonts
# of Debian's hershey-fonts-data and the npm packages locked in
# data/gen/package-lock.json. The output is the same on every run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -d /usr/share/hershey-fonts ]; then
  echo "gen_data.sh: the Debian package hershey-fonts-data is needed" >&2
  exit 1
fi
cd "$root/data/gen"
npm ci --no-audit --no-fund --loglevel=error
node build.js "$root/data"
