#!/usr/bin/env bash
# Installs what is missing, builds the browser version into build-web/site
# (and the single-file page, build-web/single/noctivisora.html)
# and serves it on the loopback address: open the address it prints.
#   scripts/web.sh [PORT]     (default 8080)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" web
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build-web" -j"$(nproc)" --target noctivisora-site nv_single_page
exec node "$root/scripts/serve-web.mjs" "$root/build-web/site" "${1:-8080}"
