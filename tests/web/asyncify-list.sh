#!/usr/bin/env bash
# The committed list of the functions Asyncify instruments
# (src/platform/web/asyncify-only.txt) is the one the program's call graph
# gives now: the page program is linked again as the build links it, its
# optimised IR is kept (wasm-ld -save-temps) and tools/asyncify-list.py
# derives the list from it. A new path to a wait that the list lacks fails
# here, with the command that writes the list again.
#   tests/web/asyncify-list.sh BUILD_WEB        (a Release browser build)
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
list="$root/src/platform/web/asyncify-only.txt"
dir="$build/src/platform/web"
link="$dir/CMakeFiles/noctivisora-web.dir/link.txt"
[ -f "$link" ] || { echo "no link command in $build (build noctivisora-web first)" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

command="$(sed -e 's|-sASYNCIFY_ONLY=[^ ]*||' -e "s|-o [^ ]*noctivisora\.js|-o $out/program.js|" "$link")"
(cd "$dir" && eval "$command -Wl,--save-temps") >"$out/link.log" 2>&1 ||
  { cat "$out/link.log" >&2; exit 1; }
llvm-dis "$out"/program.wasm.*.precodegen.bc -o "$out/program.ll"
python3 "$root/tools/asyncify-list.py" "$out/program.ll" >"$out/derived.txt"
if ! diff -u "$list" "$out/derived.txt"; then
  echo "src/platform/web/asyncify-only.txt is not what the call graph gives now; write it again with" >&2
  echo "  $0 $1 --write" >&2
  [ "${2:-}" = "--write" ] && cp "$out/derived.txt" "$list" && echo "written" >&2 && exit 0
  exit 1
fi
echo "asyncify-only.txt: $(wc -l <"$list") entries, as the call graph gives them"
