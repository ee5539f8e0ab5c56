#!/usr/bin/env bash
# Draws the web page's icons (192 and 512 pixels, for its manifest) with the
# icon tool of a native build, the same way as the desktop's icons, into
# src/platform/web/page/. The browser build has no PNG writer, so the
# pictures are kept in the source tree; the test "webIcons" says when they
# are out of date.
#   web-icons.sh [BUILD_FOLDER]   (default build/, configured if missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target noctivisora-icon nv_data -j"$(nproc)" >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/src/noctivisora-icon" "$work" 192 512
for size in 192 512; do
  cp "$work/${size}x${size}.png" "$root/src/platform/web/page/icon-$size.png"
done
echo "drew src/platform/web/page/icon-192.png and icon-512.png"
