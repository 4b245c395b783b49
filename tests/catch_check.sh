#!/usr/bin/env bash
# Fails when program code has a catch-all handler, which would swallow the
# ends of a run (FatalError, a key script running out, a closed window)
# along with everything else.
set -u
cd "$(dirname "$0")/.."
layers=()
for d in lang machine frontends core readers graph editor tools plotter export shell; do [ -d "$d" ] && layers+=("$d"); done
if grep -rn -E 'catch[[:space:]]*\([[:space:]]*\.\.\.[[:space:]]*\)' "${layers[@]}" --include='*.h' --include='*.cpp'; then
  echo "program code must not catch everything"
  exit 1
fi
echo "no catch-all handler in the program"
