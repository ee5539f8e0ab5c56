#!/usr/bin/env bash
# Instructions per chart step, classic and precise, counted by callgrind inside drawChart over a
# fixed 1000 steps: a figure that does not depend on the machine's speed or
# load. Usage: bench/callgrind.sh [path to noctivisora_bench]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-$root/build-rel/bench/noctivisora_bench}"
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for sky in classic precise; do
  name=chartStepCounted
  [ "$sky" = precise ] && name=preciseChartStepCounted
  for objects in 120 522; do
    valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
      --toggle-collect='nv::drawChart(nv::Program&)' \
      "$bench" --benchmark_filter="^$name/$objects/" >/dev/null 2>&1
    total="$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')"
    echo "chart step, $sky sky, $objects objects: $((total / 1000)) instructions"
  done
done
