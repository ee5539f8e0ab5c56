#!/usr/bin/env bash
# The browser build is reproducible: a relink in the same build folder and a
# whole build in a second folder give byte-identical site files.
#   tests/web/reproducible.sh BUILD_WEB [JOBS]
set -euo pipefail
build="$(cd "$1" && pwd)"
jobs="${2:-4}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
sums() { (cd "$1/site" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
first="$(mktemp)"; again="$(mktemp)"; other="$(mktemp -d)"
trap 'rm -rf "$first" "$again" "$other"' EXIT

cmake --build "$build" -j"$jobs" --target noctivisora-site >/dev/null
sums "$build" >"$first"
[ -s "$first" ] || { echo "no site files in $build/site" >&2; exit 1; }

# A relink: the program and its data package are written again.
rm -f "$build"/stage/noctivisora.{js,wasm,data}
cmake --build "$build" -j"$jobs" --target noctivisora-site >/dev/null
sums "$build" >"$again"
if ! diff -u "$first" "$again"; then
  echo "a relink changed the site files" >&2
  exit 1
fi

# Another build folder, the same source and options.
type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
emcmake cmake -S "$root" -B "$other/build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$other/build" -j"$jobs" --target noctivisora-site >/dev/null
sums "$other/build" >"$again"
if ! diff -u "$first" "$again"; then
  echo "a second build folder gave other site files" >&2
  exit 1
fi
echo "reproducible: $(wc -l <"$first") site files identical after a relink and in a second build folder"
