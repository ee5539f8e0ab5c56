// The printed chart's words, placed by the greedy labeller.
#include "chart/ChartLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/Labels.h"
#include "chart/SvgText.h"
#include "chart/Planisphere.h"

namespace nv {

namespace {

std::string n2(double v) { return svgNumber(v); }

LabelBox textBox(double x, double y, const std::string& text, double size, bool centred) {
    const double w = labelWidth(text, size);
    const double left = centred ? x - w / 2 : x;
    return LabelBox{left, y - 0.75 * size, left + w, y + 0.25 * size};
}

std::string textAt(double x, double y, const std::string& text, double size,
                   const std::string& attributes) {
    return "<text x=\"" + n2(x) + "\" y=\"" + n2(y) + "\" font-size=\"" + n2(size) + "\" " +
           attributes + ">" + svgEscaped(text) + "</text>\n";
}

}  // namespace

std::string degreesMinutesText(double degrees, const char* positive, const char* negative) {
    const double total = std::round(std::fabs(degrees) * 60);
    const int d = static_cast<int>(total / 60);
    const int m = static_cast<int>(total - d * 60.0);
    return std::to_string(d) + "\xC2\xB0 " + std::to_string(m) + "\xE2\x80\xB2 " +
           (degrees < 0 ? negative : positive);
}

std::string chartAnnotationsSvg(const Program& program, const std::vector<ChartSymbol>& symbols,
                                const ChartPageLayout& page, const std::string& ink,
                                const std::string& soft, double (*starRadius)(int magnitude)) {
    const Tables& tables = program.tables;
    const Observation& obs = program.observation;
    std::string out = "<g class=\"words\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
    std::vector<LabelBox> taken;  // what no label may cover
    for (const ChartSymbol& s : symbols) {
        taken.push_back(LabelBox{s.x - s.radius, s.y - s.radius, s.x + s.radius, s.y + s.radius});
    }

    // N, E, S, O just outside the horizon: north up, east on the left.
    const double size = kChartLabelSize;
    const double cx = page.centreX;
    const double cy = page.centreY;
    const double r = page.radius;
    const struct {
        const char* letter;
        double x, y;
    } cardinal[] = {{"N", cx, cy - r - 6},
                    {"S", cx, cy + r + 6 + 0.75 * 15},
                    {"E", cx - r - 10, cy + 0.375 * 15},
                    {"O", cx + r + 10, cy + 0.375 * 15}};
    for (const auto& c : cardinal) {
        out += textAt(c.x, c.y, c.letter, 15,
                      "class=\"cardinal\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" +
                          ink + "\"");
        taken.push_back(textBox(c.x, c.y, c.letter, 15, true));
    }

    // The title in the lower left corner: the date, the solar time, the place.
    char date[48];
    char time[48];
    std::snprintf(date, sizeof date, "%d-%d-%d", static_cast<int>(obs.day),
                  static_cast<int>(obs.month), static_cast<int>(std::lround(obs.year)));
    std::snprintf(time, sizeof time, "%d h %d m HORA SOLAR", static_cast<int>(obs.hour),
                  static_cast<int>(obs.minute));
    const std::string lines[] = {
        date, time,
        degreesMinutesText(obs.latitudeDegrees + obs.latitudeMinutes / 60, "N", "S") + " \xC2\xB7 " +
            degreesMinutesText(obs.longitude, "O", "E")};
    double titleY = page.height - 42;
    for (const std::string& text : lines) {
        out += textAt(8, titleY, text, 12, "class=\"title\" fill=\"" + ink + "\"");
        taken.push_back(textBox(8, titleY, text, 12, false));
        titleY += 17;
    }

    // The legend in the upper left corner: dots for magnitudes -1 to 4.
    out += textAt(8, 20, "MAGNITUD", 11, "class=\"legend\" fill=\"" + ink + "\"");
    taken.push_back(textBox(8, 20, "MAGNITUD", 11, false));
    for (int m = -1; m <= 4; ++m) {
        const double x = 14 + (m + 1) * 22;
        const double rad = starRadius(m * 100);
        out += "<circle class=\"legend\" cx=\"" + n2(x) + "\" cy=\"38\" r=\"" + n2(rad) +
               "\" fill=\"" + ink + "\"/>\n";
        out += textAt(x, 60, std::to_string(m), 11,
                      "class=\"legend\" text-anchor=\"middle\" fill=\"" + ink + "\"");
    }
    taken.push_back(LabelBox{4, 26, 8 + 6 * 22, 64});

    // Names: the Sun, the Moon, the planets, then the named stars from the
    // brightest; each beside its symbol.
    std::vector<const ChartSymbol*> order;
    for (const ChartSymbol& s : symbols) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(s.index)];
        if (s.index < kFirstStar || !o.aliasName.empty()) order.push_back(&s);
    }
    auto rank = [&](const ChartSymbol* s) {
        if (s->index == 2) return -3000;
        if (s->index == 1) return -2999;
        if (s->index < kFirstStar) return -2990 + s->index;
        return tables.astro[static_cast<std::size_t>(s->index)].magnitudeHundredths;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const ChartSymbol* a, const ChartSymbol* b) { return rank(a) < rank(b); });
    std::vector<LabelRequest> requests;
    for (const ChartSymbol* s : order) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(s->index)];
        requests.push_back(LabelRequest{s->index < kFirstStar ? o.objectName : o.aliasName, s->x,
                                        s->y, s->radius, size, false, false});
    }
    // On either side of the horizon but never across it (outside, left of
    // the panel), each name nearer its own symbol than any other.
    LabelBounds bounds;
    bounds.box = LabelBox{2, 2, page.panelLeft - 4, page.height - 2};
    bounds.circleX = cx;
    bounds.circleY = cy;
    bounds.circleRadius = r;
    bounds.outsideToo = true;
    for (const ChartSymbol& s : symbols) bounds.symbols.push_back({s.x, s.y});
    const std::vector<PlacedLabel> names = placeLabels(requests, taken, bounds, 2.5);
    // The constellations' names go inside the horizon.
    bounds.box = LabelBox{cx - r, cy - r, cx + r, cy + r};
    bounds.outsideToo = false;
    bounds.symbols.clear();
    for (const PlacedLabel& l : names) {
        out += "<text class=\"label\" data-for=\"" + std::to_string(order[l.request]->index) +
               "\" x=\"" + n2(l.x) + "\" y=\"" + n2(l.y) + "\" font-size=\"" + n2(size) +
               "\" fill=\"" + ink + "\">" + svgEscaped(requests[l.request].text) + "</text>\n";
        taken.push_back(l.box);
    }

    // The constellations at the middle of their stars above the horizon.
    std::vector<LabelRequest> areas;
    std::vector<std::string> abbreviations;
    for (int n = 1; n <= kConstellationCount; ++n) {
        const std::string& a = tables.constellations[static_cast<std::size_t>(n)];
        double sx = 0;
        double sy = 0;
        int count = 0;
        for (int i = kFirstStar; i <= kObjectCount; ++i) {
            if (!belongsToConstellation(tables.astro[static_cast<std::size_t>(i)].objectName, a)) {
                continue;
            }
            const ChartObject& o = program.chart.objects[static_cast<std::size_t>(i)];
            int x = 0;
            int y = 0;
            projectObject(o.rightAscension, o.declination, program.time.siderealAngle,
                          program.time.latitudeRad, x, y);
            if (x == kNotOnChart) continue;
            sx += page.pageX(x);
            sy += page.pageY(y);
            ++count;
        }
        if (count == 0) continue;
        areas.push_back(LabelRequest{constellationLabel(a), sx / count, sy / count, 0, 11, true,
                                     false});
        abbreviations.push_back(a);
    }
    for (const PlacedLabel& l : placeLabels(areas, taken, bounds, 1)) {
        out += "<text class=\"constellation-name\" data-constellation=\"" +
               abbreviations[l.request] + "\" x=\"" + n2(l.x) + "\" y=\"" + n2(l.y) +
               "\" font-size=\"11\" font-style=\"italic\" fill=\"" + soft + "\">" +
               svgEscaped(areas[l.request].text) + "</text>\n";
    }
    out += "</g>\n";
    return out;
}

}  // namespace nv
