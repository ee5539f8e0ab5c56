#!/usr/bin/env bash
# Times the sky of one instant (seven bodies, 515 stars) in the project, classic
# and precise, and in Astronomy Engine, and prints both and their ratio. Installs the pinned
# npm package here with npm ci and builds the Release benchmarks.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm
fi
(cd "$here" && npm ci --ignore-scripts --no-audit --no-fund --silent)
build="${NV_BENCH_BUILD:-$root/build-peer}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNV_WITH_SDL=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${NV_JOBS:-4}" --target noctivisora_bench >/dev/null
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
"$build/bench/noctivisora_bench" --benchmark_filter='^(skyAtOneInstant|preciseSkyAtOneInstant)$' --benchmark_repetitions=7 \
  --benchmark_out="$report" --benchmark_out_format=json >/dev/null
node "$here/peer.js" "$report"
