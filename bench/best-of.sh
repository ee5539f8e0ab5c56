#!/usr/bin/env bash
# The best (smallest) and the median time of each benchmark over many short
# repetitions. On a shared or virtual machine the best is the figure least
# disturbed by other work; the median shows how much the machine varied.
# Usage: bench/best-of.sh [FILTER] [REPETITIONS] [path to noctivisora_bench]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
filter="${1:-.}"
repetitions="${2:-30}"
bench="${3:-$root/build-rel/bench/noctivisora_bench}"
[ -x "$bench" ] || { echo "no benchmark program at $bench (build the noctivisora_bench target)" >&2; exit 1; }
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
  --benchmark_min_time=0.05 --benchmark_color=false 2>/dev/null |
  awk '$3 ~ /^(ns|us|ms|s)$/ {
      name = $1
      if (name ~ /_(mean|stddev|cv)$/) next
      if (name ~ /_median$/) { sub("_median$", "", name); median[name] = $2; next }
      if (!(name in best) || $2 + 0 < best[name]) best[name] = $2 + 0
      unit[name] = $3
      if (!(name in seen)) { seen[name] = 1; order[++count] = name }
    }
    END {
      for (i = 1; i <= count; ++i) {
        n = order[i]
        printf "%-28s best %9.3f  median %9.3f  %s\n", n, best[n], median[n], unit[n]
      }
    }'
