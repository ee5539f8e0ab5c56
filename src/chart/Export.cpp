// The chart's objects as a CSV list and the chart as an SVG page.
#include "chart/Export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/Numeric.h"
#include "chart/ChartLabels.h"
#include "chart/SvgText.h"
#include "screen/NightColours.h"
#include "text/CsvField.h"
#include "text/PrintfNumbers.h"
#include "text/Utf8.h"

namespace nv {

namespace {

// The page: the screen's 640 x 200 pixels at 4:3 are 1.5 x 3.6 page units,
// so the panel and the compass stand where the screen has them; the chart
// itself is a true circle.
constexpr double kPageWidth = 960;
constexpr double kPageHeight = 720;
constexpr double kUnitsPerPixelX = 1.5;
constexpr double kUnitsPerPixelY = 3.6;
constexpr double kCellWidth = 8 * kUnitsPerPixelX;
constexpr double kCellHeight = 8 * kUnitsPerPixelY;
constexpr double kChartCentreX = 356;
constexpr double kChartCentreY = 360;
constexpr double kChartRadius = 336;
constexpr ChartPageLayout kLayout{kPageWidth, kPageHeight, kChartCentreX, kChartCentreY,
                                  kChartRadius, 58 * kCellWidth};
constexpr int kLastPanelRow = 24;  // row 25 holds the prompt, not the chart

std::string n2(double v) { return fixedDecimals(v, 2); }

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The text of a screen row as (first column, characters) without its outer
// blanks; columns count characters, not bytes.
struct TextRun {
    int column = 0;
    int length = 0;
    std::string text;
};

TextRun trimmedRow(const std::string& row) {
    TextRun run;
    int column = 0;
    int first = 0;
    int last = 0;
    std::size_t firstByte = 0;
    std::size_t endByte = 0;
    for (std::size_t i = 0; i < row.size();) {
        const std::size_t n = nextCharacterOffset(row, i) - i;
        ++column;
        if (row[i] != ' ') {
            if (first == 0) {
                first = column;
                firstByte = i;
            }
            last = column;
            endByte = i + n;
        }
        i += n;
    }
    if (first == 0) return run;
    run.column = first;
    run.length = last - first + 1;
    run.text = row.substr(firstByte, endByte - firstByte);
    return run;
}

std::string hexColour(std::uint32_t rgb) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buffer;
}

double starDot(int magnitudeHundredths) {
    return std::max(1.0, 1.0 + 0.8 * (5 - magnitudeHundredths / 100.0));
}

std::string starRadius(int magnitudeHundredths) { return n2(starDot(magnitudeHundredths)); }

}  // namespace

std::vector<VisibleObject> visibleObjects(const Program& program) {
    std::vector<VisibleObject> out;
    const int count = std::clamp(program.shared.chartObjectCount, 0, kObjectCount);
    for (int i = 1; i <= count; ++i) {
        const AstroObject& o = program.tables.astro[static_cast<std::size_t>(i)];
        const ChartObject& c = program.chart.objects[static_cast<std::size_t>(i)];
        if (c.chartX == kNotOnChart) continue;
        VisibleObject v;
        v.index = i;
        v.name = o.objectName;
        v.body = i < kFirstStar;
        v.magnitudeHundredths = o.magnitudeHundredths;
        v.rightAscension = c.rightAscension;
        v.declination = c.declination;
        v.place = horizontalPlace(c.rightAscension, c.declination, program.time.siderealAngle,
                                  program.time.latitudeRad);
        v.chartX = c.chartX;
        v.chartY = c.chartY;
        out.push_back(std::move(v));
    }
    // The Sun, the Moon, the planets in their order; then the stars by magnitude.
    auto rank = [](const VisibleObject& v) {
        if (v.index == 2) return 0;
        if (v.index == 1) return 1;
        return v.body ? 2 : 3;
    };
    std::stable_sort(out.begin(), out.end(), [&](const VisibleObject& a, const VisibleObject& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (!a.body && a.magnitudeHundredths != b.magnitudeHundredths) {
            return a.magnitudeHundredths < b.magnitudeHundredths;
        }
        return a.index < b.index;
    });
    return out;
}

std::string visibleObjectsCsv(const std::vector<VisibleObject>& objects) {
    std::string out =
        "index,name,magnitude,ra_hours,dec_degrees,altitude_degrees,azimuth_degrees\n";
    for (const VisibleObject& v : objects) {
        out += std::to_string(v.index) + ',' + csvField(v.name) + ',';
        if (!v.body) out += fixedDecimals(v.magnitudeHundredths / 100.0, 2);
        out += ',' + fixedDecimals(v.rightAscension * 12 / std::numbers::pi, 4);
        out += ',' + fixedDecimals(degrees(v.declination), 3);
        out += ',' + fixedDecimals(degrees(v.place.altitude), 3);
        out += ',' + fixedDecimals(degrees(v.place.azimuth), 3) + '\n';
    }
    return out;
}

ChartSheet chartSheet(Paper paper) {
    const PaperSize portrait = paperSize(paper);
    ChartSheet sheet;
    sheet.widthMm = std::max(portrait.width, portrait.height);
    sheet.heightMm = std::min(portrait.width, portrait.height);
    // The drawing's own edge holds ink (the panel's last column, the
    // legend): a millimetre more keeps its strokes off the margins.
    const double margin = kKitMargin + 1;
    const double mmPerUnit = std::min((sheet.widthMm - 2 * margin) / kPageWidth,
                                      (sheet.heightMm - 2 * margin) / kPageHeight);
    sheet.width = sheet.widthMm / mmPerUnit;
    sheet.height = sheet.heightMm / mmPerUnit;
    sheet.left = (sheet.width - kPageWidth) / 2;
    sheet.top = (sheet.height - kPageHeight) / 2;
    return sheet;
}

std::string chartSvg(const Program& program, SvgBackground background, Paper paperKind) {
    const bool white = background == SvgBackground::White;
    std::uint32_t inkRgb = white ? 0x000000 : 0xFFFFFF;
    std::uint32_t paperRgb = white ? 0xFFFFFF : 0x000000;
    if (background == SvgBackground::Night) {
        // White on black in night colours: red on black, as the screen shows it.
        inkRgb = nightRgb(inkRgb);
        paperRgb = nightRgb(paperRgb);
    }
    const std::string ink = hexColour(inkRgb);
    const std::string paper = hexColour(paperRgb);
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const ChartSheet sheet = chartSheet(paperKind);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + svgNumber(sheet.widthMm, 1) +
           "mm\" height=\"" + svgNumber(sheet.heightMm, 1) + "mm\" viewBox=\"" + n2(-sheet.left) +
           ' ' + n2(-sheet.top) + ' ' + n2(sheet.width) + ' ' + n2(sheet.height) + "\">\n";
    out += "<title>Noctivisora</title>\n";
    out += "<rect x=\"" + n2(-sheet.left) + "\" y=\"" + n2(-sheet.top) + "\" width=\"" +
           n2(sheet.width) + "\" height=\"" + n2(sheet.height) + "\" fill=\"" + paper + "\"/>\n";
    out += "<circle class=\"horizon\" cx=\"" + n2(kChartCentreX) + "\" cy=\"" + n2(kChartCentreY) +
           "\" r=\"" + n2(kChartRadius) + "\" fill=\"none\" stroke=\"" + ink +
           "\" stroke-width=\"2\"/>\n";

    // The compass, where the screen draws it.
    if (std::fabs(program.observation.latitudeDegrees) <= 85) {
        const double cx = 547 * kUnitsPerPixelX;
        const double cy = 155 * kUnitsPerPixelY;
        out += "<g class=\"compass\" stroke=\"" + ink + "\" stroke-width=\"1.5\">";
        out += "<line x1=\"" + n2(cx) + "\" y1=\"" + n2(cy - 17 * kUnitsPerPixelY) + "\" x2=\"" +
               n2(cx) + "\" y2=\"" + n2(cy + 17 * kUnitsPerPixelY) + "\"/>";
        out += "<line x1=\"" + n2(cx - 44 * kUnitsPerPixelX) + "\" y1=\"" + n2(cy) + "\" x2=\"" +
               n2(cx + 44 * kUnitsPerPixelX) + "\" y2=\"" + n2(cy) + "\"/></g>\n";
    }

    // The panel's text and the compass letters, row by row as printed.
    out += "<g class=\"panel\" font-family=\"monospace\" font-size=\"20\" fill=\"" + ink + "\">\n";
    const VirtualScreen& screen = program.io.screen();
    for (int row = 1; row <= kLastPanelRow; ++row) {
        const TextRun run = trimmedRow(screen.textRow(row));
        if (run.length == 0) continue;
        out += "<text x=\"" + n2((run.column - 1) * kCellWidth) + "\" y=\"" +
               n2((row - 1) * kCellHeight + 21) + "\" textLength=\"" +
               n2(run.length * kCellWidth) +
               "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" +
               svgEscaped(run.text) + "</text>\n";
    }
    out += "</g>\n";

    // The objects, in the order of the chart pass.
    std::vector<VisibleObject> objects = visibleObjects(program);
    std::sort(objects.begin(), objects.end(),
              [](const VisibleObject& a, const VisibleObject& b) { return a.index < b.index; });
    out += "<g class=\"objects\" fill=\"" + ink + "\">\n";
    std::vector<ChartSymbol> symbols;
    for (const VisibleObject& v : objects) {
        const double covered = v.index == 2 ? 14.5 : v.index == 1 ? 11 : v.body ? 8.5
                                                   : starDot(v.magnitudeHundredths) + 1;
        symbols.push_back(
            ChartSymbol{v.index, kLayout.pageX(v.chartX), kLayout.pageY(v.chartY), covered});
        const std::string x = n2(kLayout.pageX(v.chartX));
        const std::string y = n2(kLayout.pageY(v.chartY));
        const std::string tag = "data-object=\"" + std::to_string(v.index) + "\"";
        const std::string title = "<title>" + svgEscaped(v.name) + "</title>";
        if (v.index == 2) {
            // The Sun: a disc with eight rays.
            out += "<g " + tag + " class=\"sun\">" + title + "<circle cx=\"" + x + "\" cy=\"" + y +
                   "\" r=\"6\"/><g stroke=\"" + ink + "\" stroke-width=\"1.5\">";
            for (int k = 0; k < 8; ++k) {
                const double a = k * PI / 4;
                const double px = kLayout.pageX(v.chartX);
                const double py = kLayout.pageY(v.chartY);
                out += "<line x1=\"" + n2(px + 9 * std::cos(a)) + "\" y1=\"" +
                       n2(py + 9 * std::sin(a)) + "\" x2=\"" + n2(px + 14 * std::cos(a)) +
                       "\" y2=\"" + n2(py + 14 * std::sin(a)) + "\"/>";
            }
            out += "</g></g>\n";
        } else if (v.index == 1) {
            // The Moon: its outline, and the part lit at its phase quarter.
            const double px = kLayout.pageX(v.chartX);
            const double py = kLayout.pageY(v.chartY);
            const int phase = program.shared.moonPhase;
            out += "<g " + tag + " class=\"moon\">" + title + "<circle cx=\"" + x + "\" cy=\"" +
                   y + "\" r=\"10\" fill=\"" + (phase == 2 ? ink : paper) + "\" stroke=\"" + ink +
                   "\" stroke-width=\"1.5\"/>";
            if (phase == 1 || phase == -1) {
                // First quarter: the right-hand half; last quarter: the left.
                out += "<path d=\"M " + n2(px) + ' ' + n2(py - 10) + " A 10 10 0 0 " +
                       (phase == 1 ? "1" : "0") + ' ' + n2(px) + ' ' + n2(py + 10) + " Z\"/>";
            }
            out += "</g>\n";
        } else if (v.body) {
            // A planet: a disc inside a ring.
            out += "<g " + tag + " class=\"planet\">" + title + "<circle cx=\"" + x + "\" cy=\"" +
                   y + "\" r=\"4\"/><circle cx=\"" + x + "\" cy=\"" + y +
                   "\" r=\"7.5\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"1.2\"/></g>\n";
        } else {
            out += "<circle " + tag + " class=\"star\" cx=\"" + x + "\" cy=\"" + y + "\" r=\"" +
                   starRadius(v.magnitudeHundredths) + "\">" + title + "</circle>\n";
        }
    }
    out += "</g>\n";
    out += chartAnnotationsSvg(program, symbols, kLayout, ink, white ? "#505050" : ink, starDot);
    out += "</svg>\n";
    return out;
}

}  // namespace nv
