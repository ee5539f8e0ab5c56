#!/bin/bash
# include-check.sh reach|unreachable HEADER COMPILER INCLUDE_DIR...
# Compiles a file holding only `#include "HEADER"` against the include roots
# of one layer: "reach" expects it to compile, "unreachable" expects the
# compiler to stop because it cannot find the header.
set -u
expect=$1 header=$2 compiler=$3
shift 3
flags=(-std=c++20 -fsyntax-only -x c++)
for dir in "$@"; do flags+=("-I$dir"); done
out=$(printf '#include "%s"\n' "$header" | "$compiler" "${flags[@]}" - 2>&1)
status=$?
if [ "$expect" = reach ]; then
    [ $status -eq 0 ] && exit 0
    echo "\"$header\" does not compile from this layer:"; echo "$out"; exit 1
fi
if [ $status -ne 0 ] && grep -Eq "$header(: No such file|' file not found)" <<<"$out"; then
    exit 0
fi
echo "\"$header\" is reachable from this layer (status $status):"; echo "$out"; exit 1
