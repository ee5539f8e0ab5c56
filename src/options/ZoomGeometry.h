// The zoom's geometry, which needs no screen. A zone is a rectangle of
// 319 x 95 pixels whose centre the user picks; enlarging by it doubles the
// scale and brings the centre to pixel (320, 95).
#pragma once

#include <array>

#include "catalogue/Tables.h"

namespace nv {

// The rectangle's centre and its step while the user moves it.
struct ZoneCursor {
    double zoneX = 320;
    double zoneY = 95;
    double zoneStep = 1;
};

enum class ZoneMove { Down, Left, Right, Up };

// One arrow key: moves the centre by zoneStep, or puts it on the bound
// (159..480 across, 47..144 down) when the step would reach past it.
void moveZoneCentre(ZoneCursor& cursor, ZoneMove move);

// The zone's centre as fractions of the chart (0.5 = the middle).
double zoneCentreFractionX(double zoneX, double horizontalScale);
double zoneCentreFractionY(double zoneY);

// Whether a chart position lies off the enlarged chart.
bool isOutsideEnlargedChart(int chartX, int chartY, double horizontalScale);

// Enlarges one chart position by the zone centred at (centreX, centreY),
// fractions of the chart. Returns false, with chartX = kNotOnChart, when the
// result falls outside the chart.
bool enlargePosition(int& chartX, int& chartY, double centreX, double centreY,
                     double horizontalScale);

// One coordinate of the centre chosen at each level 1..kZoomLevels,
// fractions of the chart.
using ZoneCentreTable = std::array<double, kZoomLevels + 1>;

// Enlarges a position by the zones of levels firstLevel..lastLevel in turn,
// stopping at the first that puts it outside (chartX = kNotOnChart then).
// A whole-sky position goes through levels 1..zoomLevel to land where the
// current enlarged chart shows it.
bool enlargeThroughZones(const ZoneCentreTable& centreX, const ZoneCentreTable& centreY,
                         double horizontalScale, int firstLevel, int lastLevel, int& chartX,
                         int& chartY);

}  // namespace nv
