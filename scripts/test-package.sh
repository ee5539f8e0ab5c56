#!/usr/bin/env bash
# Builds the Debian package in a configured build folder and checks it: its
# files and control fields, the desktop entry (desktop-file-validate, not even
# a hint), lintian (no error, no warning, and nothing at --pedantic -I), and
# the installed replay and exporter run on the typical script from another
# folder (as root also after a real dpkg installation into a throw-away root).
#   scripts/test-package.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

rm -f "$build"/noctivisora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/noctivisora_*_*.deb)"
version="$(sed -n 's/^project(noctivisora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
expected=(./usr/bin/noctivisora ./usr/bin/noctivisora-replay ./usr/bin/noctivisora-chart
  ./usr/share/noctivisora/data/ASTBRIL ./usr/share/noctivisora/data/ESCL
  ./usr/share/noctivisora/data/TEXTO1 ./usr/share/noctivisora/data/LICENSE.d3-celestial
  ./usr/share/noctivisora/data/LUGARES ./usr/share/noctivisora/data/ZONAS
  ./usr/share/applications/noctivisora.desktop ./usr/share/doc/noctivisora/copyright
  ./usr/share/doc/noctivisora/changelog.gz
  ./usr/share/doc/noctivisora/examples/typical.keys ./usr/share/doc/noctivisora/examples/tour.keys
  ./usr/share/man/man1/noctivisora.1.gz ./usr/share/man/man1/noctivisora-chart.1.gz
  ./usr/share/man/man1/noctivisora-replay.1.gz)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/noctivisora.png")
done
for path in "${expected[@]}"; do
  grep -qx -- "$path" <<<"$contents" || fail "$path is not in the package"
done
grep -q 'noctivisora-icon' <<<"$contents" && fail "the icon tool is packaged"

[ "$(dpkg-deb -f "$deb" Package)" = noctivisora ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libsdl2-2.0-0 zlib1g libc6 libstdc++6 librsvg2-2 libcairo2 libdate-tz3 tzdata; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

dpkg-deb -x "$deb" "$work/x"
desktop="$work/x/usr/share/applications/noctivisora.desktop"
grep -qx 'Categories=Education;Astronomy;' "$desktop" || fail "desktop categories"
grep -q '^Name\[es\]=' "$desktop" && grep -q '^Comment\[es\]=' "$desktop" || fail "Spanish name"
# Not even a hint: desktop-file-validate prints nothing for a clean entry.
report="$(desktop-file-validate "$desktop" 2>&1)" && [ -z "$report" ] ||
  fail "desktop entry: ${report:-does not validate}"

# Debian's own checks of the package: no error and no warning (an override,
# where one is needed, carries its reason beside it).
lintian_out="$work/lintian.txt"
lintian --fail-on error,warning "$deb" >"$lintian_out" 2>&1 || {
  grep -v 'running with root privileges' "$lintian_out" >&2; fail "lintian reports errors or warnings"
}
grep -E '^[EW]: ' "$lintian_out" >&2 && fail "lintian reports errors or warnings"
# Nor a pedantic remark or a piece of information (the hardening flags, the
# sections Debian strips); each override says why it is there.
lintian --pedantic -I "$deb" >"$lintian_out" 2>&1 || true
grep -E '^[EWIPX]: ' "$lintian_out" >&2 && fail "lintian --pedantic -I has remarks"
for size in 16 256; do
  # The PNG header's width and height, big-endian at bytes 16..23.
  read -r -a wh <<<"$(od -An -tu1 -j16 -N8 "$work/x/usr/share/icons/hicolor/${size}x${size}/apps/noctivisora.png")"
  [ $((wh[2] * 256 + wh[3])) -eq "$size" ] && [ $((wh[6] * 256 + wh[7])) -eq "$size" ] ||
    fail "the ${size}x${size} icon is not $size x $size"
done
zcat "$work/x/usr/share/man/man1/noctivisora-chart.1.gz" | grep -q "^.TH NOCTIVISORA-CHART 1 .*$version" ||
  fail "man page"

# The installed programs find their data beside them, from any folder.
run_installed() {
  local prefix="$1" out="$work/run-$2"
  mkdir -p "$out" && cd "$out"
  "$prefix/usr/bin/noctivisora-replay" "$prefix/usr/share/doc/noctivisora/examples/typical.keys" --out replay >/dev/null
  grep -qx '  *5 - 3 - 1988' replay/chart.txt || fail "installed replay: no chart ($2)"
  "$prefix/usr/bin/noctivisora-chart" --date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41 \
    --csv chart.csv --svg chart.svg --png chart.png --pdf chart.pdf
  [ "$(wc -l <chart.csv)" -gt 20 ] || fail "installed exporter: short list ($2)"
  "$prefix/usr/bin/noctivisora-chart" --planisphere --lat -33:52 --svg kit.svg --pdf kit.pdf &&
    [ -s kit-soporte.svg ] && [ "$(head -c 5 kit.pdf)" = "%PDF-" ] || fail "installed kit ($2)"
  [ "$("$prefix/usr/bin/noctivisora" --version)" = "noctivisora $version" ] || fail "--version"
  cd "$root"
}
run_installed "$work/x" extracted

if [ "$(id -u)" -eq 0 ]; then
  r="$work/root"
  mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
  touch "$r/var/lib/dpkg/status" "$r/var/lib/dpkg/available"
  dpkg --root="$r" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
  dpkg --root="$r" -s noctivisora | grep -q '^Status: install ok installed' || fail "dpkg -i"
  run_installed "$r" dpkg-root
  echo "package test: $(basename "$deb") built, inspected, installed with dpkg --root and run"
else
  echo "package test: $(basename "$deb") built, inspected, extracted and run (not root: no dpkg -i)"
fi
