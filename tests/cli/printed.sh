#!/usr/bin/env bash
# The printed pieces as files: the planisphere kit and the assembled card on
# A4 and Letter, both hemispheres and the ends of the latitudes served, read
# by an XML parser; their PDFs with the pages and sheet sizes pdfinfo reports;
# every page rasterised by rsvg-convert with nothing drawn in its margins;
# the chart's PDF.
#   printed.sh CHART
set -uo pipefail
chart="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Nothing but white outside the 10 mm margins of a page rasterised at 100 dpi
# (10 mm is 39.4 pixels; the frame checked is the outer 39).
margins_blank() {
  local svg="$1" png="$work/page.png"
  rsvg-convert -d 100 -p 100 -b white "$svg" -o "$png" || { fail "$svg does not rasterise"; return; }
  local w h
  read -r w h < <(identify -format '%w %h' "$png")
  local least
  least="$(convert "$png" -alpha off -fill white -draw "rectangle 39,39 $((w - 40)),$((h - 40))" \
           -colorspace Gray -format '%[fx:minima]' info:)"
  [ "$least" = "1" ] || fail "$svg: something drawn in the margins (darkest $least)"
}

page_size() {  # pdfinfo's sheet of page 1, in points
  pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p'
}

# The check itself sees a dot 5 mm from the edge.
printf '%s\n' '<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" viewBox="0 0 210 297">' \
  '<circle cx="105" cy="5" r="1"/></svg>' >"$work/bad.svg"
before=$failures
margins_blank "$work/bad.svg" 2>/dev/null
[ $failures -eq $((before + 1)) ] && failures=$before || fail "the margin check misses a dot"

for paper in a4 letter; do
  case $paper in
    a4) size="595.276 841.89" ;;
    letter) size="612 792" ;;
  esac
  for lat in 40:25 -33:52 10 -85; do
    kit="$work/kit-$paper-$lat"
    "$chart" --planisphere --lat "$lat" --paper "$paper" --svg "$kit.svg" --pdf "$kit.pdf" ||
      { fail "kit $paper $lat"; continue; }
    for page in "$kit.svg" "$kit-soporte.svg"; do
      xmllint --noout "$page" || fail "$page is not well-formed XML"
      margins_blank "$page"
    done
    [ "$(xmllint --xpath 'count(//*[@id="window"])' "$kit-soporte.svg")" = 1 ] ||
      fail "$kit-soporte.svg: no window"
    [ "$(pdfinfo "$kit.pdf" | sed -n 's/^Pages: *//p')" = 2 ] || fail "$kit.pdf: not two pages"
    [ "$(page_size "$kit.pdf")" = "$size" ] || fail "$kit.pdf: sheet $(page_size "$kit.pdf")"
  done
  set="$work/set-$paper"
  "$chart" --planisphere --lat -33:52 --paper "$paper" --date 2024-07-14 --time 03:10 \
    --lon 151:13 --svg "$set.svg" --pdf "$set.pdf" --csv "$set.csv" || fail "set $paper"
  xmllint --noout "$set.svg" || fail "$set.svg is not well-formed XML"
  margins_blank "$set.svg"
  [ "$(pdfinfo "$set.pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "$set.pdf: not one page"
  [ "$(page_size "$set.pdf")" = "$size" ] || fail "$set.pdf: sheet $(page_size "$set.pdf")"
  stars=$(($(wc -l <"$set.csv") - 1))
  circles="$(xmllint --xpath 'count(//*[@id="wheel"]//*[@data-name])' "$set.svg")"
  [ "$stars" -gt 50 ] && [ "$circles" -gt "$stars" ] ||
    fail "$set: $stars stars in the window of $circles on the wheel"
done

# The chart's PDF: one page, A4 in landscape, nothing in its margins.
"$chart" --date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41 --svg "$work/chart.svg" \
  --pdf "$work/chart.pdf" || fail "chart pdf"
[ "$(pdfinfo "$work/chart.pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "chart.pdf: pages"
[ "$(page_size "$work/chart.pdf")" = "841.89 595.276" ] || fail "chart.pdf: $(page_size "$work/chart.pdf")"
margins_blank "$work/chart.svg"
"$chart" --date 1988-03-05 --time 21:30 --lat 40:25 --lon -3:41 --svg "$work/chart-letter.svg" \
  --pdf "$work/chart-letter.pdf" --paper Letter || fail "chart pdf on letter"
[ "$(page_size "$work/chart-letter.pdf")" = "792 612" ] ||
  fail "chart-letter.pdf: $(page_size "$work/chart-letter.pdf")"
margins_blank "$work/chart-letter.svg"

# The labels are placed by boxes 0.72 em a character wide and 1 em high:
# the longest names of the chart, drawn as the SVG draws them, fit theirs.
xmllint --xpath '//*[@class="label"]/text()' "$work/chart.svg" | tr -s '\n' '\n' |
  awk '{ print length($0) "\t" $0 }' | sort -rn | head -8 | cut -f2 >"$work/names"
[ "$(wc -l <"$work/names")" -eq 8 ] || fail "chart labels: $(wc -l <"$work/names") names read"
while IFS= read -r name; do
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="40"><rect width="400" height="40" fill="#fff"/><text x="10" y="30" font-size="13" font-family="DejaVu Sans, Verdana, sans-serif">%s</text></svg>\n' "$name" >"$work/name.svg"
  rsvg-convert "$work/name.svg" -o "$work/name.png" || fail "cannot draw '$name'"
  read -r w h x y < <(convert "$work/name.png" -trim -format '%w %h %X %Y' info: | tr '+' ' ')
  allowed=$(awk -v n="${#name}" 'BEGIN { printf "%d", 0.72 * 13 * n + 1 }')
  [ "$w" -le "$allowed" ] || fail "'$name' is $w pixels wide, its box $allowed"
  # From 0.75 em above the baseline (y 20.25) to 0.25 em below it (33.25).
  [ "$y" -ge 20 ] && [ $((y + h)) -le 34 ] || fail "'$name' rises or falls out of its box: $y $h"
done <"$work/names"

# A PDF that cannot be written leaves nothing behind and says so.
"$chart" --planisphere --lat 40 --pdf "$work/none/kit.pdf" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q "cannot write $work/none/kit.pdf" "$work/err" ||
  fail "unwritable pdf: $rc $(cat "$work/err")"

# A place by name stands for its latitude: the same wheel as --lat at its
# position in whole minutes (Madrid 40.4165 N is 40:25), and a holder in its
# zone's clock.
"$chart" --planisphere --place Madrid --svg "$work/place.svg" &&
  "$chart" --planisphere --lat 40:25 --svg "$work/lat.svg" &&
  cmp -s <(grep -v "4. Gira la rueda" "$work/place.svg") <(grep -v "4. Gira la rueda" "$work/lat.svg") ||
  fail "--place Madrid does not give the 40:25 wheel"
grep -q "frente a la hora del reloj" "$work/place.svg" || fail "--place Madrid: the wheel's steps speak of solar time"
grep -q "SOPORTE · HORA DE Europe/Madrid</title>" "$work/place-soporte.svg" ||
  fail "--place Madrid: the holder is not in Madrid's clock"
"$chart" --planisphere --place Quito --svg "$work/quito.svg" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q "^noctivisora-chart: --place Quito: within 10 degrees of the equator" "$work/err" ||
  fail "a place near the equator: $rc $(cat "$work/err")"

[ $failures -eq 0 ] && echo "printed pieces: all checks passed"
exit $((failures > 0))
