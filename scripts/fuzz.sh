#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), all at
# once. Each starts from the shipped data files and the regression seeds in
# tests/fuzz/seeds/<target>; its corpus grows in build-fuzz/corpus/<target>.
# A crash, a hang or a sanitizer report fails the run and leaves the input in
# build-fuzz/artifacts/<target>/ (commit it as a seed once fixed).
# Each run of a target starts from the same memory, so a run of every target
# at once can go for an hour or more (scripts/fuzz.sh 3600 is the long one).
# NV_FUZZ_BUILD=DIR builds and runs in DIR instead of build-fuzz.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${NV_FUZZ_BUILD:-$root/build-fuzz}"  # another folder lets a long run go on beside a short one

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNV_FUZZ=ON -DNV_WERROR=ON \
  -DBUILD_TESTING=OFF -DNV_BENCH=OFF -DNV_WITH_SDL=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

# target: the data files that seed it
declare -A seeds=(
  [ScreenScale]="ESCL"
  [Glyphs]="ALFGR5 ANAG"
  [StarCatalogue]="ASTBRIL"
  [HelpText]="TEXTO1 TEXTO2 TEXTO3 TEXTO7 T1 T4 T9"
  [KeyScript]=""
  [ChartArguments]=""
  [Observation]=""
  [Settings]=""
  [ZoneGrid]=""
  [SkyAids]="GUIAS"
)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
pids=()
for target in "${!seeds[@]}"; do
  start="$build/seeds/$target"
  rm -rf "$start"
  mkdir -p "$start" "$build/corpus/$target" "$build/artifacts/$target"
  for f in ${seeds[$target]}; do cp "$root/data/$f" "$start/"; done
  if [ "$target" = KeyScript ]; then cp "$root"/tests/replays/*.keys "$start/"; fi
  if [ -d "$root/tests/fuzz/seeds/$target" ]; then cp "$root/tests/fuzz/seeds/$target"/* "$start/" 2>/dev/null || true; fi
  "$build/tests/fuzz/fuzz$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target/" "$build/corpus/$target" "$start" \
    >"$build/fuzz$target.log" 2>&1 &
  pids+=("$!:$target")
done

status=0
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"
  target="${entry#*:}"
  if wait "$pid"; then result=ok; else result=FAILED; status=1; fi
  log="$build/fuzz$target.log"
  execs="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  cov="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)"
  printf '%-14s %-6s %10s runs %8s exec/s  %s\n' "$target" "$result" "${runs:-?}" "${execs:-?}" "${cov:-}"
  if [ "$result" = FAILED ]; then tail -40 "$log"; fi
done
exit "$status"
