# Sourced by the export benchmarks: the built torv, and the drawing they
# measure, the sample gallery (drawings with fills, ellipses, texts in all
# five fonts, symbols of every group, curves) repeated.
#
#   bench_start BUILD_DIR   torv, samples and data set; a scratch folder,
#                           removed at exit, is the current folder
#   make_gallery N          ALL.GRF: the gallery repeated to N objects or more
#   cut_gallery N           BIG.GRF: the first N objects of ALL.GRF

bench_start() {
  build=$(realpath "$1")
  torv=$build/torv
  [ -x "$torv" ] || { echo "missing $torv: build first (cmake --build $build --target torv)" >&2; exit 1; }
  samples=$PWD/samples
  data=$PWD/data
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}

# A gallery pass holds 44 objects.
make_gallery() {
  for _ in $(seq $(($1 / 44 + 1))); do
    cat "$samples"/HOUSE.GRF "$samples"/FONTS.GRF "$samples"/SYMBOLS.GRF "$samples"/CURVES.GRF
  done > ALL.GRF
}

# A record starts with its header line, whose first item is the quoted kind.
cut_gallery() {
  awk -v n="$1" '/^"[^"]*",/ { if (++records > n) exit } { print }' ALL.GRF > BIG.GRF
  local count
  count=$(grep -c '^"[^"]*",' BIG.GRF)
  [ "$count" -eq "$1" ] || { echo "the graph file has $count objects, not $1" >&2; exit 1; }
}
