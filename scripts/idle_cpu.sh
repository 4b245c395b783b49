#!/usr/bin/env bash
# Measures how much of one core torv uses while it waits at a prompt in its
# window: starts it under a virtual X server, waits, and reads its CPU time.
# Usage: scripts/idle_cpu.sh [seconds]   (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
work=$(mktemp -d)
trap 'kill $torv $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp data/TORV.* "$work"/
Xvfb :77 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
(cd "$work" && DISPLAY=:77 SDL_AUDIODRIVER=dummy exec "$OLDPWD/build/torv" --program-dir .) &
torv=$!
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$torv/stat"; }
start=$(ticks)
sleep "$seconds"
end=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "torv used %.2f%% of one core while waiting at the title picture for %d s\n", 100 * t / hz / s, s }'
