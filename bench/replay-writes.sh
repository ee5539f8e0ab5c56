#!/usr/bin/env bash
# The replay's writing on a real disk: N generated replay runs, one after the
# other, each typing its own date and taking a few snapshots into a folder of
# its own, timed as a whole. The snapshots are written whole (temporary file
# and rename) and a run syncs its files once at its end, so the time is
# mostly the runs' own work, not one disk flush per file.
#   bench/replay-writes.sh REPLAY [N] [FOLDER]
# REPLAY: the noctivisora-replay to time; N: the runs (default 200); FOLDER:
# where the runs write (default: a new folder in the current directory),
# which must be on a disk, not a tmpfs, where syncing costs nothing.
set -euo pipefail

replay=${1:?usage: bench/replay-writes.sh REPLAY [N] [FOLDER]}
runs=${2:-200}
parent=${3:-.}
[ -x "$replay" ] || { echo "replay-writes: $replay is not an executable" >&2; exit 2; }
case $runs in '' | *[!0-9]*) echo "replay-writes: N must be a whole number: $runs" >&2; exit 2 ;; esac
kind=$(stat -f -c %T "$parent")
if [ "$kind" = tmpfs ] || [ "$kind" = ramfs ]; then
  echo "replay-writes: $parent is on a $kind; give a folder on a disk" >&2
  exit 2
fi
work=$(mktemp -d "$parent/nv-replay-writes-XXXXXX")
trap 'rm -rf "$work"' EXIT

# One script a run: the first page, a date of its own in Madrid, the chart
# and the menu, four snapshots (each a .png, a .txt and an .objects.csv)
# besides the final one and the log.
for ((i = 0; i < runs; i++)); do
  day=$((i % 28 + 1))
  month=$((i / 28 % 12 + 1))
  year=$((1900 + i % 200))
  cat >"$work/$i.keys" <<KEYS
SNAP title
WAIT 2500 SNAP firstpage SPACE
"$day" ENTER "$month" ENTER "$year" ENTER
"21" ENTER "30" ENTER
"40" ENTER "25" ENTER
"3" ENTER "41" ENTER
SNAP chart
"M" WAIT 50 SNAP menu
KEYS
done

start=$(date +%s.%N)
for ((i = 0; i < runs; i++)); do
  "$replay" "$work/$i.keys" --out "$work/out-$i" >/dev/null ||
    { echo "replay-writes: run $i failed" >&2; exit 1; }
done
end=$(date +%s.%N)
files=$(find "$work" -path "$work/out-*" -type f | wc -l)
printf '%d replay runs, %d files written on %s: %.1f s\n' "$runs" "$files" "$kind" \
  "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
