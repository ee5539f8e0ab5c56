#!/usr/bin/env bash
# The chart step natively and as WebAssembly under Node, from one source
# (bench/web/ChartStep.cpp), and the ratio of the best times.
#   bench/web/chart-step.sh [NATIVE_BUILD [WEB_BUILD [REPETITIONS]]]
#   (default build-rel, build-web, 30)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
native="${1:-$root/build-rel}"
web="${2:-$root/build-web}"
reps="${3:-30}"
cmake --build "$native" -j4 --target noctivisora-step-bench >/dev/null
cmake --build "$web" -j4 --target noctivisora-step-bench >/dev/null
a="$(cd "$native/data" && ../src/noctivisora-step-bench "$reps")"
b="$(cd "$web/data" && node --no-experimental-fetch ../src/noctivisora-step-bench.js "$reps")"
echo "native:      ${a//$'\n'/$'\n'             }"
echo "WebAssembly: ${b//$'\n'/$'\n'             }"
paste <(echo "$a") <(echo "$b") | awk '{ split($0, f, "\t");
  match(f[1], /best [0-9.]+/); n = substr(f[1], RSTART + 5, RLENGTH - 5);
  match(f[2], /best [0-9.]+/); w = substr(f[2], RSTART + 5, RLENGTH - 5);
  split(f[1], name, ":"); printf "%s: WebAssembly / native = %.2f\n", name[1], w / n }'
