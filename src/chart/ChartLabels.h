// The words of the printed chart: the names of the Sun, the Moon, the
// planets and the bright named stars beside their symbols, the
// constellations' names, N, E, S and O on the horizon, a magnitude legend and
// a title line with the date, the solar time and the place; placed so that no
// two overlap and none covers a symbol, the fainter left out where there is
// no room.
#pragma once

#include <string>
#include <vector>

#include "state/Program.h"

namespace nv {

// A symbol drawn on the page: the object, its centre and the radius it covers.
struct ChartSymbol {
    int index = 0;
    double x = 0, y = 0, radius = 0;
};

// Where the chart lies on the page, in page units.
struct ChartPageLayout {
    double width = 0, height = 0;
    double centreX = 0, centreY = 0, radius = 0;  // the horizon circle
    double panelLeft = 0;                         // the panel's text starts here

    // The page point of a chart position: chart units 0..10000 with the
    // zenith at 5000, 5000 and north up, onto the horizon circle.
    double pageX(double chartX) const { return centreX + (chartX - 5000) * radius / 5000; }
    double pageY(double chartY) const { return centreY - (chartY - 5000) * radius / 5000; }
};

// "40° 25′ N" for an angle in degrees, rounded to the minute.
std::string degreesMinutesText(double degrees, const char* positive, const char* negative);

// The SVG elements of the words, to go over the drawn chart. Each name is a
// text of class "label" with the object's number in data-for (constellations:
// class "constellation-name"). starRadius gives a star's dot for the legend.
std::string chartAnnotationsSvg(const Program& program, const std::vector<ChartSymbol>& symbols,
                                const ChartPageLayout& page, const std::string& ink,
                                const std::string& soft, double (*starRadius)(int magnitude));

// The labels' font size, page units.
inline constexpr double kChartLabelSize = 13;

}  // namespace nv
