#!/usr/bin/env bash
# The classic and the precise sky against Astronomy Engine: median, 95th
# percentile and maximum errors per kind of object (bench/peer/accuracy.js).
# Installs the pinned npm package here with npm ci and builds the exporter.
#   accuracy.sh [INSTANTS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
(cd "$here" && npm ci --ignore-scripts --no-audit --no-fund --silent)
build="${NV_BENCH_BUILD:-$root/build-peer}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNV_WITH_SDL=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${NV_JOBS:-4}" --target noctivisora-chart >/dev/null
node "$here/accuracy.js" "$build/src/noctivisora-chart" "${1:-200}"
