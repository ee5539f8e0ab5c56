#!/usr/bin/env bash
# Installs what is missing, builds the programs (the window, the replay and
# the chart exporter) in build/ and starts the planisphere in a window. This
# user build never treats warnings as errors; the tests build elsewhere.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" build
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DNV_WERROR=OFF -DNV_SANITIZE=OFF \
  -DBUILD_TESTING=OFF -DNV_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target noctivisora noctivisora-replay noctivisora-chart
exec "$root/build/src/noctivisora" "$@"
