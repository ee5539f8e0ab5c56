#!/usr/bin/env bash
# Measures the window program at its prompts on a virtual display (Xvfb with
# openbox): CPU as a share of one core, wake-ups a second (context switches of
# all its threads) and peak RSS. Needs xvfb, x11-utils, openbox, xdotool (and
# imagemagick for MEASURE_SHOT=file.png, a picture of the display at the chart):
# it installs whichever is missing through scripts/deps.sh measure.
#   scripts/measure-window.sh [PROGRAM] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" measure
program="$(realpath "${1:-$root/build/src/noctivisora}")"
seconds="${2:-10}"
display=":$((90 + RANDOM % 100))"
work="$(mktemp -d)"
cleanup() {
  [ -n "${nv:-}" ] && kill "$nv" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
(cd "$work" && exec "$program") >/dev/null 2>"$work/stderr" &
nv=$!
xdotool search --sync --name Noctivisora >/dev/null

# CPU nanoseconds and context switches of every thread of the program.
sample() {
  local ns=0 switches=0 t
  for t in /proc/"$nv"/task/*; do
    read -r run _ _ <"$t/schedstat"
    ns=$((ns + run))
    switches=$((switches + $(awk '/ctxt_switches/ {s += $2} END {print s}' "$t/status")))
  done
  echo "$ns $switches"
}

measure() {
  sleep 1
  read -r ns0 sw0 <<<"$(sample)"
  sleep "$seconds"
  read -r ns1 sw1 <<<"$(sample)"
  local threads
  threads=$(ls /proc/"$nv"/task | wc -l)
  awk -v n=$((ns1 - ns0)) -v s=$((sw1 - sw0)) -v t="$seconds" -v what="$1" -v th="$threads" \
    'BEGIN { printf "%-28s CPU %5.2f %%  wake-ups %5.1f /s  threads %d\n", what, n / (t * 1e7), s / t, th }'
}

keys() { xdotool type --delay 60 "$1"; }
enter() { xdotool key Return; sleep 0.1; }

sleep 3                       # the title
measure "first-use prompt"
xdotool key space; sleep 0.5
measure "data entry (day)"
for v in 5 3 1988 21 30 40 25 3 41; do keys "$v"; enter; done
sleep 1
measure "chart, idle prompt"
grep VmHWM /proc/"$nv"/status | awk '{printf "peak RSS after the chart      %d MB\n", $2 / 1024}'
if [ -n "${MEASURE_SHOT:-}" ]; then import -window root "$MEASURE_SHOT"; fi
xdotool key F11; sleep 0.5
measure "chart, full screen"
grep VmHWM /proc/"$nv"/status | awk '{printf "peak RSS after full screen    %d MB\n", $2 / 1024}'
xdotool key F11; sleep 0.5
xdotool key m; sleep 0.5
measure "menu"
xdotool key 2; sleep 0.5
measure "identify: yes/no question"
grep VmHWM /proc/"$nv"/status | awk '{printf "peak RSS at the end           %d MB\n", $2 / 1024}'
if [ -s "$work/stderr" ]; then echo "stderr:"; cat "$work/stderr"; fi
