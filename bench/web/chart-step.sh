#!/usr/bin/env bash
# The chart step natively and as WebAssembly under Node, from one source
# (bench/web/ChartStep.cpp), and the ratio of the best times. The two run in
# turns, ROUNDS times each, and each keeps its best time over all its rounds:
# on a shared machine the speed of a core moves by 10 % or more from one
# second to the next, and single runs of the two would compare moments, not
# programs.
#   bench/web/chart-step.sh [NATIVE_BUILD [WEB_BUILD [REPETITIONS [ROUNDS]]]]
#   (default build-rel, build-web, 10 repetitions, 12 rounds)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
native="${1:-$root/build-rel}"
web="${2:-$root/build-web}"
reps="${3:-10}"
rounds="${4:-12}"
cmake --build "$native" -j4 --target noctivisora-step-bench >/dev/null
cmake --build "$web" -j4 --target noctivisora-step-bench >/dev/null
declare -A best
keep() {  # keep NAME OUTPUT: the best time of each object count
  local line n t
  while read -r line; do
    n="${line#chartStep/}"; n="${n%%:*}"
    t="$(sed 's/.*best \([0-9.]*\).*/\1/' <<<"$line")"
    if [[ -z "${best[$1/$n]:-}" ]] || awk -v a="$t" -v b="${best[$1/$n]}" 'BEGIN { exit !(a < b) }'; then
      best[$1/$n]="$t"
    fi
  done <<<"$2"
}
for ((r = 0; r < rounds; ++r)); do
  keep native "$(cd "$native/data" && ../src/noctivisora-step-bench "$reps")"
  keep web "$(cd "$web/data" && node --no-experimental-fetch ../src/noctivisora-step-bench.js "$reps")"
done
for n in 120 522; do
  awk -v n="$n" -v a="${best[native/$n]}" -v b="${best[web/$n]}" 'BEGIN {
    printf "chartStep/%d: native %.2f us, WebAssembly %.2f us, WebAssembly / native = %.2f\n", n, a, b, b / a }'
done
