#!/usr/bin/env bash
# Installs what is missing, builds and starts the planisphere in a window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target noctivisora
exec "$root/build/src/noctivisora" "$@"
