#!/usr/bin/env bash
# Rebuilds every program file in data/ from its sources: the Hershey fonts
# of Debian's hershey-fonts-data and the npm packages locked in
# data/gen/package-lock.json. The output is the same on every run.
#   scripts/gen_data.sh          rewrites the files in data/
#   scripts/gen_data.sh --check  builds them into a temporary folder and
#                                fails unless data/ holds them byte for byte
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/gen_data.sh [--check]" >&2; exit 2 ;;
esac
# Node and npm are asked for only when their commands are missing: a Node
# from elsewhere brings its own npm, which Debian's npm package conflicts with.
needed=(hershey-fonts-data)
command -v node >/dev/null || needed+=(nodejs)
command -v npm >/dev/null || needed+=(npm)
"$root/scripts/deps.sh" "${needed[@]}"
cd "$root/data/gen"
npm ci --no-audit --no-fund --loglevel=error
if ! $check; then
  node build.js "$root/data"
  exit 0
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
node build.js "$out"
status=0
while IFS= read -r file; do
  if ! cmp -s "$out/$file" "$root/data/$file"; then
    echo "data/$file differs from what its generator makes"
    status=1
  fi
done < <(cd "$out" && find . -type f | sed 's|^\./||' | sort)
[ $status -eq 0 ] && echo "data/ holds exactly what the generators make"
exit $status
