#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own.
# Layers, bottom to top: lang; machine; frontends; core; graph and tools;
# plotter and export; shell. codec stands apart and may include only itself.
set -u
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    lang) echo 0 ;; machine) echo 1 ;; frontends) echo 2 ;; core) echo 3 ;;
    graph | tools) echo 4 ;; plotter | export) echo 5 ;; shell) echo 6 ;;
    *) echo -1 ;;
  esac
}
status=0
for layer in lang machine frontends core graph tools plotter export shell codec; do
  [ -d "$layer" ] || continue
  mine=$(rank "$layer")
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$text")
    theirs=$(rank "$target")
    if [ "$layer" = codec ]; then
      [ "$target" = codec ] && continue
      [ "$theirs" -lt 0 ] && continue
    elif [ "$theirs" -le "$mine" ]; then
      continue
    fi
    echo "$file:$line: $layer includes $target, a layer above it: $text"
    status=1
  done < <(grep -rn -E '^\s*#include "[a-z_]+/' "$layer" --include='*.h' --include='*.cpp' --include='*.inc')
done
[ $status -eq 0 ] && echo "every include runs down a layer"
exit $status
