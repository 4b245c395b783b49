#!/usr/bin/env bash
# The drawings folder scripts/start.sh runs torv in: FOLDER, made on its
# first use with the sample graph files copied in. A folder that is already
# there is the user's and is left as it is. Says which folder on one line.
#   scripts/drawings_folder.sh FOLDER
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"
if [ -d "$folder" ]; then
  echo "torv runs in $folder (TORV_HOME names another folder)"
else
  mkdir -p "$folder"
  cp "$root"/samples/*.GRF "$root"/samples/*.GFL "$folder"/
  echo "torv runs in $folder, made now with the samples (TORV_HOME names another folder)"
fi
