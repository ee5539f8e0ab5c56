#!/usr/bin/env bash
# The programs from their command lines: --help, --version and unknown
# arguments for each; the window program without a display (none named, or
# one named where no server answers) and with its
# settings file; the exporter's SVG read by an XML parser, with one element per
# object of its CSV list, and in night colours.
#   commands.sh VERSION CHART REPLAY [WINDOW]
set -uo pipefail
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
version="$1" chart="$2" replay="$3" window="${4:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

programs=("$chart" "$replay")
[ -n "$window" ] && programs+=("$window")
for p in "${programs[@]}"; do
  name="$(basename "$p")"
  out="$("$p" --help 2>&1)"; rc=$?
  [ $rc -eq 0 ] && grep -q "^usage: $name" <<<"$out" || fail "$name --help: $rc $out"
  out="$("$p" --version 2>&1)"; rc=$?
  [ $rc -eq 0 ] && [ "$out" = "$name $version" ] || fail "$name --version: $rc '$out'"
  "$p" --no-such-option >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] && grep -q -- "--no-such-option" "$work/err" || fail "$name unknown argument: $rc"
done

# Standard output that cannot be written is a failure said as such, for
# the usage and the version as for the exporter's list of places.
full_stdout() {  # full_stdout NAME ARGS...: status 1 and the reason
  local name="$1"; shift
  "$@" >/dev/full 2>"$work/err"; local rc=$?
  [ $rc -eq 1 ] && [ "$(cat "$work/err")" = "$name: cannot write standard output: No space left on device" ] ||
    fail "$* > /dev/full: exit $rc, $(cat "$work/err")"
}
for p in "${programs[@]}"; do
  full_stdout "$(basename "$p")" "$p" --help
  full_stdout "$(basename "$p")" "$p" --version
done
full_stdout "$(basename "$chart")" "$chart" --places madrid

# What would be silently left undone is refused, naming both arguments.
refused() {  # refused MESSAGE ARGS...: status 2, MESSAGE on stderr, nothing written
  local said="$1"; shift
  (cd "$work" && "$@" >"$work/out" 2>"$work/err"); local rc=$?
  [ $rc -eq 2 ] && grep -qF -- "$said" "$work/err" || fail "$*: exit $rc, $(cat "$work/err")"
  [ ! -e "$work/c.png" ] && [ ! -e "$work/--night" ] && [ ! -e "$work/k.svg" ] ||
    fail "$*: wrote $(cd "$work" && ls -d -- c.png --night k.svg 2>/dev/null)"
}
refused "--png does not go with --places" "$chart" --png c.png --places madrid
refused "--scale is given twice" "$chart" --date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41 \
  --png c.png --scale 2 --scale 3
refused "--lat is given twice" "$chart" --date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41 \
  --lat -33:52 --png c.png
refused "--date does not go with --places" "$chart" --places madrid --date 1988-03-05
refused "--precise does not go with --planisphere" \
  "$chart" --planisphere --lat 40:25 --svg k.svg --precise
printf 'SNAP chart\n' >"$work/snap.keys"
refused "--out needs a folder (--night is an option; write ./--night for a folder of that name)" \
  "$replay" "$work/snap.keys" --out --night
# A flag given twice, as an option given twice.
madrid=(--date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41)
refused "--night is given twice" "$chart" "${madrid[@]}" --png c.png --night --night
refused "--refraction is given twice" "$chart" "${madrid[@]}" --csv - --precise --refraction --refraction
refused "--planisphere is given twice" "$chart" --planisphere --lat 40:25 --planisphere --svg k.svg
refused "--precise takes no value" "$chart" "${madrid[@]}" --csv - --precise=no
refused "--night is given twice" "$replay" "$work/snap.keys" --out "$work/r" --night --night
refused "--precise is given twice" "$replay" "$work/snap.keys" --out "$work/r" --precise --precise
refused "--out is given twice" "$replay" "$work/snap.keys" --out "$work/r" --out="$work/s"
[ ! -e "$work/r" ] && [ ! -e "$work/s" ] || fail "a refused replay made its folder"
if [ -n "$window" ]; then
  refused "--precise is given twice" "$window" --precise --precise
  refused "--gpu takes no value" "$window" --gpu=yes
fi

if [ -n "$window" ]; then
  # Without a display: one line saying what was looked for, status 1, and
  # none of the drivers' own complaints (Wayland's about XDG_RUNTIME_DIR).
  offscreen="; SDL_VIDEODRIVER=offscreen runs the program without one"
  no_display() {  # no_display WHAT EXPECTED-STDERR ENV...
    local what="$1" want="$2"; shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "$@" "$window" \
      >"$work/out" 2>"$work/err"; local rc=$?
    [ $rc -eq 1 ] && [ "$(cat "$work/err")" = "$want" ] || fail "$what: exit $rc, stderr $(cat "$work/err")"
  }
  no_display "no display variable" \
    "noctivisora: no display found (DISPLAY and WAYLAND_DISPLAY are not set)$offscreen"
  # An X display number with no server behind it.
  n=91
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  no_display "DISPLAY without a server" \
    "noctivisora: no display answers at DISPLAY=:$n (no X server accepts a connection there)$offscreen" \
    DISPLAY=":$n"
  no_display "WAYLAND_DISPLAY without a compositor" \
    "noctivisora: no display answers at WAYLAND_DISPLAY=nv-none (no Wayland compositor accepts a connection there)$offscreen" \
    WAYLAND_DISPLAY=nv-none XDG_RUNTIME_DIR="$work"
  no_display "WAYLAND_DISPLAY as a path" \
    "noctivisora: no display answers at WAYLAND_DISPLAY=$work/wayland-0 (no Wayland compositor accepts a connection there)$offscreen" \
    WAYLAND_DISPLAY="$work/wayland-0"
  no_display "WAYLAND_DISPLAY without XDG_RUNTIME_DIR" \
    "noctivisora: no display answers at DISPLAY=:$n (no X server accepts a connection there) nor at WAYLAND_DISPLAY=nv-none (XDG_RUNTIME_DIR, the folder of its socket, is not set)$offscreen" \
    DISPLAY=":$n" WAYLAND_DISPLAY=nv-none
  # Asked for, the dummy driver runs it; SIGTERM ends it cleanly, and
  # nothing reaches stderr meanwhile.
  run_window "$work/out" "$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "dummy driver: exit $rc${window_problem:+ ($window_problem)}"
  [ ! -s "$work/err" ] || fail "dummy driver: stderr $(cat "$work/err")"
  "$window" --help | grep -q "Alt+N turns night colours" || fail "window --help: no Alt+N"
  # A sound settings file says nothing; a damaged one is named with its line,
  # and the program runs on.
  mkdir -p "$work/config/noctivisora"
  settings="$work/config/noctivisora/settings.ini"
  for text in "night=on" "# nothing"; do
    printf '%s\n' "$text" >"$settings"
    run_window "$work/out" "$work/err"; rc=$?
    [ $rc -eq 0 ] && [ ! -s "$work/err" ] || fail "settings '$text': exit $rc${window_problem:+ ($window_problem)}, stderr $(cat "$work/err")"
  done
  printf 'night=on\nnight=rojo\n' >"$settings"
  run_window "$work/out" "$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "damaged settings: exit $rc${window_problem:+ ($window_problem)}"
  [ "$(cat "$work/err")" = "noctivisora: settings: $settings line 2: night must be on or off, not 'rojo'" ] ||
    fail "damaged settings: stderr $(cat "$work/err")"
fi

madrid=(--date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41)
"$chart" "${madrid[@]}" --svg "$work/chart.svg" --csv "$work/chart.csv" || fail "exporter"
xmllint --noout "$work/chart.svg" || fail "the SVG is not well-formed XML"
elements="$(xmllint --xpath 'count(//*[@data-object])' "$work/chart.svg")"
objects=$(($(wc -l <"$work/chart.csv") - 1))
[ "$objects" -gt 20 ] && [ "$elements" = "$objects" ] ||
  fail "SVG has $elements object elements for $objects objects"
"$chart" "${madrid[@]}" --svg "$work/black.svg" --background black || fail "black background"
page="$(xmllint --xpath 'string(/*[local-name()="svg"]/*[local-name()="rect"]/@fill)' "$work/black.svg")"
[ "$page" = "#000000" ] || fail "black background is $page"
"$chart" --help | grep -q -- "--night" || fail "chart --help: no --night"
"$chart" "${madrid[@]}" --svg "$work/night.svg" --night || fail "night SVG"
xmllint --noout "$work/night.svg" || fail "the night SVG is not well-formed XML"
paints="$(xmllint --xpath '//@fill|//@stroke' "$work/night.svg" | tr ' ' '\n' | sed -n 's/^[a-z]*="\(.*\)"$/\1/p' | sort -u | tr '\n' ' ')"
[ "$paints" = "#000000 #ff0000 none " ] || fail "night SVG paints in: $paints"
elements="$(xmllint --xpath 'count(//*[@data-object])' "$work/night.svg")"
[ "$elements" = "$objects" ] || fail "night SVG has $elements object elements for $objects objects"
"$chart" --date 1988-02-30 --time 21:30 --lat 40:25 --lon -3:41 --csv - >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 2 ] && grep -q -- "--date 1988-02-30" "$work/err" && [ ! -s "$work/out" ] ||
  fail "bad date: exit $rc $(cat "$work/err")"

# The precise sky from each program's command line: the replay's and the
# window's charts marked on the panel, the setting kept beside night=, and the
# exporter's tonight list with its header.
printf '%s\n' 'WAIT 2500 SPACE' '"5" ENTER "3" ENTER "1988" ENTER "21" ENTER "30" ENTER' \
  '"40" ENTER "25" ENTER "3" ENTER "41" ENTER' 'SNAP chart' >"$work/precise.keys"
"$replay" "$work/precise.keys" --out "$work/precise" --precise >/dev/null 2>&1 || fail "replay --precise"
grep -q "CIELO PRECISO" "$work/precise/chart.txt" || fail "replay --precise: no mark on the panel"
"$replay" "$work/precise.keys" --out "$work/classic" >/dev/null 2>&1 || fail "replay, classic sky"
! grep -q "CIELO PRECISO" "$work/classic/chart.txt" || fail "replay: the classic chart marked precise"
cmp -s "$work/precise/chart.objects.csv" "$work/classic/chart.objects.csv" &&
  fail "replay --precise: the same objects as the classic sky"
"$chart" "${madrid[@]}" --tonight "$work/tonight.csv" || fail "exporter --tonight"
[ "$(head -1 "$work/tonight.csv")" = "object,event,utc,solar_time,altitude_degrees,azimuth_degrees,illuminated,clock_time,zone" ] ||
  fail "tonight header: $(head -1 "$work/tonight.csv")"
grep -q '^SOL,set,1988-03-05T18:1[01]:[0-9][0-9]Z,17:5[56],' "$work/tonight.csv" ||
  fail "tonight: the Sun's setting: $(grep '^SOL,set' "$work/tonight.csv")"
"$chart" "${madrid[@]}" --csv - --refraction >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q -- "--refraction goes with --precise" "$work/err" || fail "--refraction alone: $rc"
if [ -n "$window" ]; then
  "$window" --help | grep -q -- "--precise" || fail "window --help: no --precise"
  printf 'night=off\nsky=precise\n' >"$settings"
  run_window "$work/out" "$work/err"; rc=$?
  [ $rc -eq 0 ] && [ ! -s "$work/err" ] || fail "settings sky=precise: exit $rc${window_problem:+ ($window_problem)}, stderr $(cat "$work/err")"
  printf 'sky=nuevo\n' >"$settings"
  run_window "$work/out" "$work/err" --precise; rc=$?
  [ $rc -eq 0 ] && grep -q "line 1: sky must be precise or classic, not 'nuevo'" "$work/err" ||
    fail "damaged sky setting: exit $rc${window_problem:+ ($window_problem)}, stderr $(cat "$work/err")"
fi

# An installation's data folder beside a copy of the exporter: the shipped
# files load; one changed byte is a damaged file named with its folder; the
# same change in the current folder is the user's own file.
inst="$work/inst"
mkdir -p "$inst/bin" "$inst/share/noctivisora" "$work/here"
cp "$chart" "$inst/bin/"
cp -r "$(dirname "$chart")/../data" "$inst/share/noctivisora/data"
installed="$inst/bin/$(basename "$chart")"
data="$inst/share/noctivisora/data"
run_installed() { (cd "$work/here" && XDG_CONFIG_HOME="$work/nobody" "$installed" "${madrid[@]}" --csv - >"$work/out" 2>"$work/err"); }
run_installed || fail "installed copy: exit $? $(cat "$work/err")"
sed 's/1\.767795/1.767796/' "$data/ASTBRIL" >"$work/ASTBRIL" && cp "$work/ASTBRIL" "$data/ASTBRIL"
run_installed; rc=$?
[ $rc -eq 1 ] && grep -q "^$(basename "$chart"): Error 13: damaged data file \"ASTBRIL\" in folder $data: " "$work/err" ||
  fail "damaged installed file: exit $rc $(cat "$work/err")"
cp "$work/ASTBRIL" "$work/here/ASTBRIL"
run_installed || fail "the user's own ASTBRIL: exit $? $(cat "$work/err")"

[ $failures -eq 0 ] || exit 1
echo "all command-line checks passed"
