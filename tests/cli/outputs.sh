#!/usr/bin/env bash
# Where the exporter's outputs go: "-" is standard output for every output
# (the same bytes as the file), a FIFO is written through and stays a FIFO, a
# full standard output fails the run with a message, the kit's two pages are
# replaced together or not at all, on a disk that fills up between them too.
# In a private mount namespace, where a test
# folder stands for /dev: /dev/null and /dev/full are written through and stay
# devices, /dev/stdout reaches standard output and stays a link, a block
# device is refused.
#   outputs.sh CHART
set -uo pipefail
chart="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

madrid=(--date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41)
set_card=(--planisphere --lat 40:25 --date 1988-03-05 --time 21:30)

outputs=(--png --svg --csv --tonight)
if "$chart" "${madrid[@]}" --pdf "$work/probe.pdf" 2>/dev/null; then
  outputs+=(--pdf)
else
  echo "this build writes no PDF: --pdf - not tried"
fi

# The same bytes, but for the moment a PDF says it was made.
same_bytes() {
  [ -s "$1" ] && cmp -s <(LC_ALL=C sed '/CreationDate (D:/d' "$1") <(LC_ALL=C sed '/CreationDate (D:/d' "$2")
}

# Every output on standard output as in its file.
for option in "${outputs[@]}"; do
  "$chart" "${madrid[@]}" "$option" "$work/file" || fail "$option FILE"
  "$chart" "${madrid[@]}" "$option" - >"$work/stdout" || fail "$option -"
  same_bytes "$work/file" "$work/stdout" ||
    fail "$option - wrote other bytes than $option FILE"
  [ ! -e ./- ] || fail "$option - wrote a file named -"
  rm -f "$work/file" "$work/stdout"
done
# The set card is one page; the kit's two cannot share standard output.
"$chart" "${set_card[@]}" --svg "$work/card.svg" || fail "set card to a file"
"$chart" "${set_card[@]}" --svg - >"$work/card-stdout.svg" || fail "set card to standard output"
cmp -s "$work/card.svg" "$work/card-stdout.svg" || fail "the set card's --svg - differs"
"$chart" --planisphere --lat 40:25 --svg - >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && [ ! -s "$work/out" ] && grep -q "two pages cannot share standard output" "$work/err" ||
  fail "the kit's --svg - : status $rc, $(cat "$work/err")"

# A FIFO is written through to its reader, which is waited for. Once the
# reader has it open (opening it for writing waits for that), the test holds
# it open until the exporter has ended, so that the reader sees its end
# then, whatever the exporter did with the name.
mkfifo "$work/pipe"
cat "$work/pipe" >"$work/from-pipe" &
reader=$!
exec 3>"$work/pipe"
"$chart" "${madrid[@]}" --csv "$work/pipe" 3>&- || fail "--csv FIFO"
exec 3>&-
wait "$reader"
"$chart" "${madrid[@]}" --csv "$work/direct.csv"
cmp -s "$work/direct.csv" "$work/from-pipe" || fail "the FIFO's reader got other bytes"
[ -p "$work/pipe" ] || fail "the FIFO was replaced by a file"

# A full standard output is a failure with a message.
if [ -c /dev/full ]; then
  "$chart" "${madrid[@]}" --csv - >/dev/full 2>"$work/err"; rc=$?
  [ $rc -eq 1 ] && grep -q "cannot write standard output: No space left on device" "$work/err" ||
    fail "--csv - on a full standard output: status $rc, $(cat "$work/err")"
else
  echo "no /dev/full: the full standard output not tried"
fi

# The kit's pages together: the holder's name taken by a folder keeps the old
# wheel too, and leaves no temporary file.
mkdir "$work/kit" "$work/kit/kit-soporte.svg"
echo "old wheel" >"$work/kit/kit.svg"
"$chart" --planisphere --lat 40:25 --svg "$work/kit/kit.svg" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q "cannot write $work/kit/kit-soporte.svg: Is a directory" "$work/err" ||
  fail "the kit with its holder's name taken: status $rc, $(cat "$work/err")"
[ "$(cat "$work/kit/kit.svg")" = "old wheel" ] || fail "the wheel was replaced without its holder"
[ "$(ls -A "$work/kit")" = "$(printf 'kit-soporte.svg\nkit.svg')" ] ||
  fail "left in the kit's folder: $(ls -A "$work/kit")"

# Devices, in a mount namespace of this test's own: a folder with a null
# device, a full device, a block device and the link to standard output is
# mounted on /dev.
# An output onto a device the exporter cannot write (status 1, the message),
# the device still of its kind (-c or -b) afterwards.
cannot_write() {
  local device="$1" kind="$2" said="$3" rc
  "$chart" "${madrid[@]}" --svg "$device" 2>"$work/err"
  rc=$?
  [ $rc -eq 1 ] && grep -q "cannot write $device: $said" "$work/err" ||
    echo "FAIL: --svg $device: status $rc, $(cat "$work/err")"
  [ "$kind" "$device" ] || echo "FAIL: $device replaced by a file"
}
devices() {
  mount --make-rprivate / && mount --bind "$work/dev" /dev || exit 3
  "$chart" "${madrid[@]}" --csv /dev/null || echo "FAIL: --csv /dev/null"
  [ -c /dev/null ] || echo "FAIL: /dev/null replaced by a file"
  cannot_write /dev/full -c "No space left on device"
  cannot_write /dev/disk -b "it is a block device"
  "$chart" "${madrid[@]}" --csv /dev/stdout >"$work/via-stdout.csv" ||
    echo "FAIL: --csv /dev/stdout"
  cmp -s "$work/direct.csv" "$work/via-stdout.csv" || echo "FAIL: --csv /dev/stdout wrote other bytes"
  [ -L /dev/stdout ] || echo "FAIL: /dev/stdout replaced by a file"
  [ "$(ls -A /dev)" = "$(printf 'disk\nfull\nnull\nstdout')" ] || echo "FAIL: left in /dev: $(ls -A /dev)"
}
mkdir "$work/dev"
if ! unshare --mount true 2>/dev/null; then
  echo "unshare --mount is not permitted here: the devices not tried"
elif ! mknod "$work/dev/null" c 1 3 2>/dev/null || ! mknod "$work/dev/full" c 1 7 2>/dev/null ||
  ! mknod "$work/dev/disk" b 7 0 2>/dev/null; then
  echo "device files cannot be made here: the devices not tried"
else
  ln -s /proc/self/fd/1 "$work/dev/stdout"
  export -f devices cannot_write
  export chart work
  export madrid_text="${madrid[*]}"
  said="$(unshare --mount bash -c 'madrid=($madrid_text); devices')"; rc=$?
  if [ $rc -eq 3 ]; then
    echo "a folder cannot be mounted on /dev here: the devices not tried"
  else
    [ -z "$said" ] || fail "$said"
  fi
fi

# The kit's pages on a disk that fills up between them, in a mount namespace
# of this test's own: a 256 KiB tmpfs with room for the wheel's page (about
# 160 KB, measured first) and 20 KiB more, but not for the holder's (about
# 53 KB) after it. Both old pages stay, and no temporary file is left.
kit_full_disk() {
  mkdir -p "$work/measured"
  "$chart" --planisphere --lat 40:25 --svg "$work/measured/kit.svg" || exit 3
  local wheel
  wheel="$(stat -c %s "$work/measured/kit.svg")"
  mount --make-rprivate / && mount -t tmpfs -o size=256k tmpfs "$work/small" || exit 3
  echo "old wheel" >"$work/small/kit.svg"
  echo "old holder" >"$work/small/kit-soporte.svg"
  local avail
  avail="$(df -B1 --output=avail "$work/small" | tail -n 1)"
  head -c $((avail - wheel - 20 * 1024)) /dev/zero >"$work/small/filler"
  "$chart" --planisphere --lat 40:25 --svg "$work/small/kit.svg" 2>"$work/err"
  local rc=$?
  [ $rc -eq 1 ] && grep -q "cannot write $work/small/kit-soporte.svg: No space left on device (any file there before is left as it was)" "$work/err" ||
    echo "FAIL: the kit on a full disk: status $rc, $(cat "$work/err")"
  [ "$(cat "$work/small/kit.svg")" = "old wheel" ] || echo "FAIL: the wheel was replaced without its holder"
  [ "$(cat "$work/small/kit-soporte.svg")" = "old holder" ] || echo "FAIL: the old holder page was lost"
  [ "$(ls -A "$work/small")" = "$(printf 'filler\nkit-soporte.svg\nkit.svg')" ] ||
    echo "FAIL: left on the full disk: $(ls -A "$work/small")"
}
mkdir "$work/small"
if ! unshare --mount true 2>/dev/null; then
  echo "unshare --mount is not permitted here: the kit on a full disk not tried"
else
  export -f kit_full_disk
  said="$(unshare --mount bash -c kit_full_disk)"; rc=$?
  if [ $rc -eq 3 ]; then
    echo "a tmpfs cannot be mounted here: the kit on a full disk not tried"
  else
    [ -z "$said" ] || fail "$said"
  fi
fi

[ $failures -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "outputs: all passed"
