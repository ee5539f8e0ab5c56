#!/usr/bin/env bash
# An observation given on the command line reaches the same chart as typed
# keys: the replay's pictures against typed scripts, pixel for pixel; --utc,
# --clock and --place against their explicit forms; --places lists; bad arguments exit
# 2 naming the argument, in each program.
#   observation.sh SOURCE_DIR CHART REPLAY [WINDOW]
set -uo pipefail
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
src="$1" chart="$2" replay="$3" window="${4:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The programs read ESCL from the current folder and the user's folder first:
# both empty here, so every program draws with the shipped calibration.
export XDG_CONFIG_HOME="$work/config"
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
same() {  # same NAME FILE FILE
  cmp -s "$2" "$3" || fail "$1: $2 and $3 differ"
}

madrid=(--date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41)
"$replay" "$src/tests/replays/typical.keys" --out "$work/typed" >/dev/null || fail "typical run"
"$replay" "${madrid[@]}" --out "$work/args" >/dev/null || fail "replay with the observation"
same "typical chart" "$work/typed/chart.png" "$work/args/final.png"
same "typical rows" "$work/typed/chart.txt" "$work/args/final.txt"
# The script goes on from the chart.
printf 'SNAP chart\n"M" WAIT 50 SNAP menu\n' >"$work/menu.keys"
"$replay" "$work/menu.keys" "${madrid[@]}" --out "$work/menu" >/dev/null || fail "observation and script"
same "chart before the script" "$work/typed/chart.png" "$work/menu/chart.png"
same "menu after the chart" "$work/typed/menu.png" "$work/menu/menu.png"

# The southern hemisphere, east of Greenwich: the typed golden run.
"$replay" "$src/tests/golden/sydney.keys" --out "$work/sydney-typed" >/dev/null || fail "sydney typed"
"$replay" --date 2025-07-15 --time 20:10 --lat -33:52 --lon 151:12 --out "$work/sydney" >/dev/null ||
  fail "sydney from arguments"
same "sydney chart" "$work/sydney-typed/chart.png" "$work/sydney/final.png"
# 20:10 solar at 151 12' E is 10:05:12 UT.
"$replay" --utc 2025-07-15T10:05:12Z --lat -33:52 --lon 151:12 --out "$work/sydney-utc" >/dev/null ||
  fail "sydney from --utc"
same "sydney --utc" "$work/sydney-typed/chart.png" "$work/sydney-utc/final.png"
# Madrid from the gazetteer is 40 25' N, 3 42' W; 21:45 UT there is 21:30 solar.
"$replay" --utc 1988-03-05T21:45Z --place Madrid --out "$work/place" >/dev/null || fail "--place"
"$replay" --date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:42 --out "$work/explicit" >/dev/null ||
  fail "Madrid explicit"
same "--utc --place" "$work/explicit/final.png" "$work/place/final.png"
cmp -s "$work/args/final.png" "$work/explicit/final.png" && fail "3 41' and 3 42' W drew the same chart"
"$chart" --place "madrid, es" --date 1988-03-05 --time 21:30 --png "$work/place.png" || fail "chart --place"
"$chart" --date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:42 --png "$work/explicit.png" || fail "chart"
same "exporter --place" "$work/explicit.png" "$work/place.png"
same "exporter and replay" "$work/explicit/final.png" "$work/place.png"

# A time on the clock in a zone reaches the chart of its moment of UT: Buenos
# Aires at -03:00, Madrid in summer at +02:00, each reading of the hour that
# happens twice when summer time ends.
baires=(--lat -34:36 --lon -58:23)
"$replay" --date 2027-01-15 --clock 21:00 --zone America/Argentina/Buenos_Aires "${baires[@]}" \
  --out "$work/baires-clock" >/dev/null || fail "replay --clock Buenos Aires"
"$replay" --utc 2027-01-16T00:00Z --zone America/Argentina/Buenos_Aires "${baires[@]}" \
  --out "$work/baires-utc" >/dev/null || fail "replay --utc Buenos Aires"
same "Buenos Aires --clock pictures" "$work/baires-utc/final.png" "$work/baires-clock/final.png"
same "Buenos Aires --clock rows" "$work/baires-utc/final.txt" "$work/baires-clock/final.txt"
"$replay" --date 2027-07-01 --clock 23:00 --zone Europe/Madrid --place Madrid \
  --out "$work/madrid-clock" >/dev/null || fail "replay --clock Madrid"
"$replay" --utc 2027-07-01T21:00Z --place Madrid --out "$work/madrid-utc" >/dev/null ||
  fail "replay --utc Madrid"
same "Madrid --clock pictures" "$work/madrid-utc/final.png" "$work/madrid-clock/final.png"
same "Madrid --clock rows" "$work/madrid-utc/final.txt" "$work/madrid-clock/final.txt"
for reading in "+02:00 2027-10-31T00:30Z" "+01:00 2027-10-31T01:30Z"; do
  offset="${reading% *}" moment="${reading#* }"
  "$chart" --date 2027-10-31 --clock "02:30$offset" --zone Europe/Madrid --place Madrid \
    --csv "$work/twice$offset.csv" || fail "chart --clock 02:30$offset"
  "$chart" --utc "$moment" --place Madrid --csv "$work/twice-utc$offset.csv" || fail "chart --utc $moment"
  same "chart --clock 02:30$offset" "$work/twice-utc$offset.csv" "$work/twice$offset.csv"
done
cmp -s "$work/twice+02:00.csv" "$work/twice+01:00.csv" && fail "the two readings of 02:30 gave one chart"
"$chart" --date 2027-01-15 --clock 21:00 --zone America/Argentina/Buenos_Aires "${baires[@]}" \
  --csv "$work/baires-clock.csv" || fail "chart --clock Buenos Aires"
"$chart" --utc 2027-01-16T00:00Z "${baires[@]}" --csv "$work/baires-utc.csv" || fail "chart --utc"
same "chart --clock Buenos Aires" "$work/baires-utc.csv" "$work/baires-clock.csv"
# Without --zone, the zone of the place, or of the position on the zone grid.
"$chart" --date 2027-01-15 --clock 21:00 --place "Buenos Aires" --csv "$work/baires-place.csv" ||
  fail "chart --clock --place Buenos Aires"
"$chart" --utc 2027-01-16T00:00Z --place "Buenos Aires" --csv "$work/baires-place-utc.csv" ||
  fail "chart --utc --place Buenos Aires"
same "the place's zone" "$work/baires-place-utc.csv" "$work/baires-place.csv"
"$chart" --date 2027-01-15 --clock 21:00 "${baires[@]}" --csv "$work/baires-grid.csv" ||
  fail "chart --clock at Buenos Aires' position"
same "the position's zone" "$work/baires-utc.csv" "$work/baires-grid.csv"
"$replay" --date 2027-07-01 --clock 23:00 --place Madrid --out "$work/madrid-own" >/dev/null ||
  fail "replay --clock --place Madrid"
same "Madrid's own zone" "$work/madrid-utc/final.png" "$work/madrid-own/final.png"
# The panel's official time: the observation's own zone when it lies outside
# Spain, Spain's for a place in Spain and on the typed path.
rows() { sed -n 7,9p "$1" | sed 's/^ *//; s/ *$//' | paste -sd '|'; }
[ "$(rows "$work/baires-clock/final.txt")" = "HORA OFICIAL DEL LUGAR|UTC-3|21 h. , 0 m." ] ||
  fail "Buenos Aires panel: $(rows "$work/baires-clock/final.txt")"
[ "$(rows "$work/madrid-clock/final.txt")" = "HORA OFICIAL EN ESPAÑA|HORARIO DE VERANO|23 h. , 0 m." ] ||
  fail "Madrid panel: $(rows "$work/madrid-clock/final.txt")"
[ "$(rows "$work/typed/chart.txt")" = "HORA OFICIAL EN ESPAÑA|HORARIO DE INVIERNO|22 h. , 45 m." ] ||
  fail "typed panel: $(rows "$work/typed/chart.txt")"
# Each way a zone comes (a place, --zone, --now at a position: its zone on
# the grid), summer time in the south, half and three-quarter hours, a year
# past the zone's tables, and a moment at a bare position: Spain's.
while IFS='|' read -r want1 want2 want3 args; do
  eval "given=($args)"
  "$replay" "${given[@]}" --out "$work/panel" >/dev/null || fail "replay $args"
  got="$(rows "$work/panel/final.txt")"
  case "$got" in "$want1|$want2|$want3"*) ;; *) fail "panel of $args: $got" ;; esac
done <<'ROWS'
HORA OFICIAL DEL LUGAR|UTC+10:30 VERANO|21 h. , 0 m.|--date 2027-01-15 --clock 21:00 --place Adelaide
HORA OFICIAL DEL LUGAR|UTC+5:45|20 h. , 44 m.|--date 2027-01-15 --time 20:40 --place Kathmandu
HORA OFICIAL DEL LUGAR|UTC-6|15 h. , 0 m.|--utc 2027-01-15T21:00Z --lat 40:25 --lon -3:41 --zone America/Mexico_City
HORA OFICIAL DEL LUGAR|UTC-3|21 h. , 1 m.|--utc 2027-01-16T00:00:30Z --place "Buenos Aires"
HORA OFICIAL DEL LUGAR|ZONA SIN DATOS||--utc 2045-01-16T00:00Z --place "Buenos Aires"
HORA OFICIAL DEL LUGAR|UTC-3||--now --lat -34:36 --lon -58:23
HORA OFICIAL EN ESPAÑA|HORARIO DE INVIERNO|22 h. , 0 m.|--utc 2027-01-15T21:00Z --lat -34:36 --lon -58:23
ROWS
# The exporter's drawing has the same rows.
"$chart" --date 2027-01-15 --clock 21:00 --place "Buenos Aires" --svg "$work/baires.svg" ||
  fail "chart --svg Buenos Aires"
for text in "HORA OFICIAL DEL LUGAR" "UTC-3" "21 h. , 0 m."; do
  grep -qF ">$text</text>" "$work/baires.svg" || fail "the SVG's panel lacks $text"
done
# A time-lapse counts the zone's clock through its change: Santiago's summer
# time ends at midnight on 3 April 2027.
printf 'SNAP chart\n"M" "0" WAIT 50 SPACE "2" ENTER WAIT 250 SNAP step1 WAIT 500 SNAP step2\n' >"$work/lapse.keys"
"$replay" "$work/lapse.keys" --date 2027-04-03 --clock 21:00 --place "Santiago, CL" --out "$work/lapse" \
  >/dev/null || fail "time-lapse in Santiago"
for step in "chart|UTC-3 VERANO|21 h. , 0 m." "step1|UTC-3 VERANO|23 h. , 0 m." "step2|UTC-4|0 h. , 0 m."; do
  [ "$(rows "$work/lapse/${step%%|*}.txt")" = "HORA OFICIAL DEL LUGAR|${step#*|}" ] ||
    fail "time-lapse ${step%%|*}: $(rows "$work/lapse/${step%%|*}.txt")"
done

# The planisphere kit set to the moment of a clock.
"$chart" --planisphere --date 2027-07-01 --clock 23:00 --zone Europe/Madrid --place Madrid \
  --svg "$work/kit-clock.svg" --csv "$work/kit-clock.csv" || fail "kit --clock"
"$chart" --planisphere --utc 2027-07-01T21:00Z --place Madrid \
  --svg "$work/kit-utc.svg" --csv "$work/kit-utc.csv" || fail "kit --utc"
same "kit --clock" "$work/kit-utc.svg" "$work/kit-clock.svg"
same "kit --clock list" "$work/kit-utc.csv" "$work/kit-clock.csv"

out="$("$chart" --places "santiago, es")"; rc=$?
[ $rc -eq 0 ] && [ "$out" = "$(printf 'Santiago de Compostela\tES\t42.8805\t-8.5457\tEurope/Madrid')" ] ||
  fail "--places santiago, es: $rc '$out'"
out="$("$chart" --places "CADIZ" | grep ES)"
[ "$out" = "$(printf 'Cádiz\tES\t36.5267\t-6.2891\tEurope/Madrid')" ] || fail "--places CADIZ: '$out'"
"$chart" --places "Xyzzyville" >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q -- "--places Xyzzyville" "$work/err" || fail "--places nothing: $rc"

# A calibration in the user's own folder is the one every program draws
# with: the exporter's picture is the replay's.
mkdir -p "$work/config/noctivisora"
printf '.052,.420\r\n' >"$work/config/noctivisora/ESCL"
"$replay" "$src/tests/replays/typical.keys" --out "$work/calibrated" >/dev/null || fail "calibrated replay"
"$chart" "${madrid[@]}" --png "$work/calibrated.png" || fail "calibrated exporter"
same "the user's calibration" "$work/calibrated/chart.png" "$work/calibrated.png"
cmp -s "$work/typed/chart.png" "$work/calibrated.png" && fail "the user's ESCL was not read"
rm "$work/config/noctivisora/ESCL"

# Bad arguments: status 2 and the argument named, in every program.
check_bad() {  # check_bad PROGRAM NAMED ARGS...
  local program="$1" named="$2"; shift 2
  local more=()
  [ "$program" = "$replay" ] && more=(--out "$work/bad")
  [ "$program" = "$chart" ] && more=(--csv "$work/bad.csv")
  # A ceiling only, for a window that takes what it should refuse and runs on.
  SDL_VIDEODRIVER=dummy timeout "${NV_TEST_CEILING:-120}" "$program" "$@" "${more[@]}" \
    >"$work/out" 2>"$work/err" </dev/null
  local rc=$?
  [ $rc -eq 2 ] && grep -qF -- "$named" "$work/err" ||
    fail "$(basename "$program") $*: exit $rc, $(head -c 300 "$work/err")"
}
programs=("$replay")
[ -n "$window" ] && programs+=("$window")
for p in "${programs[@]}"; do
  check_bad "$p" "--date 1988-02-30" --date 1988-02-30 --time 21:30 --lat 40:25 --lon -3:41
  check_bad "$p" "--lon 181" --date 1988-03-05 --time 21:30 --lat 40:25 --lon 181
  check_bad "$p" "--time is missing" --date 1988-03-05 --lat 40:25 --lon -3:41
  check_bad "$p" "--utc 1988-03-05T21:45" --utc 1988-03-05T21:45 --lat 40:25 --lon -3:41
  check_bad "$p" "--lon is missing" --now --lat 40:25
  check_bad "$p" "--place Valencia: more than one place" --now --place Valencia
  check_bad "$p" "--place Atlantisz: no place of that name" --now --place Atlantisz
done
# A time on the clock that is not one, in every program.
for p in "${programs[@]}" "$chart"; do
  check_bad "$p" "--clock 02:30: 02:30 does not exist in Europe/Madrid on 2027-03-28: the clocks go from 02:00 to 03:00" \
    --date 2027-03-28 --clock 02:30 --zone Europe/Madrid --place Madrid
  check_bad "$p" "--clock 02:30: 02:30 happens twice in Europe/Madrid on 2027-10-31: at +02:00 and at +01:00; give --clock 02:30+02:00 or 02:30+01:00" \
    --date 2027-10-31 --clock 02:30 --zone Europe/Madrid --place Madrid
  check_bad "$p" "--clock 02:30+03:00: 02:30+03:00 is no reading of Europe/Madrid" \
    --date 2027-10-31 --clock 02:30+03:00 --zone Europe/Madrid --place Madrid
  check_bad "$p" "--zone Europe/Madird: no zone of that name" \
    --date 2027-07-01 --clock 21:00 --zone Europe/Madird --place Madrid
  # Mid-Atlantic: no zone of a country.
  check_bad "$p" "--clock 21:00: no time zone is known for 30:0, -40:0" \
    --date 2027-07-01 --clock 21:00 --lat 30:00 --lon -40:00
  check_bad "$p" "--clock 21:00: give the day on the clock with --date" --clock 21:00 --place Madrid
  check_bad "$p" "--clock goes without --time, --utc and --now" \
    --date 2027-07-01 --clock 21:00 --time 21:00 --place Madrid
  check_bad "$p" "--zone Europe/Madird: no zone of that name" \
    --date 2027-07-01 --time 21:00 --zone Europe/Madird --place Madrid
  check_bad "$p" "--clock 21.00: write the time on the clock as HH:MM" \
    --date 2027-07-01 --clock 21.00 --zone Europe/Madrid --place Madrid
done
if [ -n "$window" ]; then
  # The window takes the observation and runs until it is ended.
  run_window "$work/out" "$work/err" "${madrid[@]}"; rc=$?
  [ $rc -eq 0 ] && [ ! -s "$work/err" ] || fail "window with the observation: exit $rc${window_problem:+ ($window_problem)} $(cat "$work/err")"
  run_window "$work/out" "$work/err" --date 2027-07-01 --clock 23:00 --zone Europe/Madrid --place Madrid; rc=$?
  [ $rc -eq 0 ] && [ ! -s "$work/err" ] || fail "window with --clock: exit $rc${window_problem:+ ($window_problem)} $(cat "$work/err")"
fi
"$chart" --now --place Valencia --csv - >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -qF "$(printf 'Valencia\tES\t39.4697\t-0.3774')" "$work/err" ||
  fail "chart --place Valencia: exit $rc, $(cat "$work/err")"

[ $failures -eq 0 ] || exit 1
echo "all observation checks passed"
