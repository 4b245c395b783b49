#!/usr/bin/env bash
# Measures how much of one core torv uses while it waits for a key in its
# window: at the title picture, and at the main menu prompt with its cursor
# blinking. Runs build/torv under a virtual X server (Debian packages xvfb
# and xdotool). Usage: scripts/idle_cpu.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xvfb xdotool
seconds=${1:-10}
display=:$((90 + RANDOM % 100))
work=$(mktemp -d)
cp data/TORV.* "$work"/
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $torv $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
build=$PWD/build
(cd "$work" && DISPLAY=$display SDL_AUDIODRIVER=dummy exec "$build/torv" --program-dir .) &
torv=$!
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$torv/stat"; }
measure() {
  local start end
  start=$(ticks)
  sleep "$seconds"
  end=$(ticks)
  awk -v t=$((end - start)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v what="$1" \
    'BEGIN { printf "%s: %.2f%% of one core over %d s\n", what, 100 * t / hz / s, s }'
}
measure "waiting at the title picture"
DISPLAY=$display xdotool search --name "Torvane System" key x
sleep 1
measure "waiting at the main menu prompt"
