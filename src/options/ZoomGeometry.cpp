// The zoom's geometry: the zone's centre under the arrow keys and the
// enlargement of chart positions.
#include "options/ZoomGeometry.h"

#include <cstddef>

#include "base/Numeric.h"

namespace nv {

// The comparisons test one pixel beyond each bound, so with whole steps a move that lands exactly
// on the bound is still an ordinary step: going right by 12, 468 becomes 480, and 469 is set to
// 480.
void moveZoneCentre(ZoneCursor& cursor, ZoneMove move) {
    const double step = cursor.zoneStep;
    switch (move) {
        case ZoneMove::Down:
            cursor.zoneY = 145 - step > cursor.zoneY ? cursor.zoneY + step : 144;
            break;
        case ZoneMove::Left:
            cursor.zoneX = step + 158 < cursor.zoneX ? cursor.zoneX - step : 159;
            break;
        case ZoneMove::Right:
            cursor.zoneX = 481 - step > cursor.zoneX ? cursor.zoneX + step : 480;
            break;
        case ZoneMove::Up:
            cursor.zoneY = step + 46 < cursor.zoneY ? cursor.zoneY - step : 47;
            break;
    }
}

// Dividing by the scale turns pixels into chart units; enlargePosition multiplies by 10000 again.
double zoneCentreFractionX(double zoneX, double horizontalScale) {
    return zoneX / (10000 * horizontalScale);
}

// Screen rows grow downwards but this fraction grows upwards: row 95 gives 0.5, row 47 about 0.75.
double zoneCentreFractionY(double zoneY) {
    return (190 - zoneY) / 190;
}

bool isOutsideEnlargedChart(int chartX, int chartY, double horizontalScale) {
    return chartX < 0 || horizontalScale * chartX > 640 || chartY < 0 || chartY > 10000;
}

bool enlargePosition(int& chartX, int& chartY, double centreX, double centreY,
                     double horizontalScale) {
    // Both results are computed before either is stored, so a refused position keeps its old
    // chartY. With centreY 0.5, a chartY of 6000 becomes 7000, while 8000 becomes 11000 and is
    // refused.
    const int x = cint(2 * (chartX - 10000 * centreX) + 320 / horizontalScale);
    const int y = cint(2 * (chartY - 10000 * centreY) + 5000);
    if (isOutsideEnlargedChart(x, y, horizontalScale)) {
        chartX = kNotOnChart;
        return false;
    }
    chartX = x;
    chartY = y;
    return true;
}

bool enlargeThroughZones(const ZoneCentreTable& centreX, const ZoneCentreTable& centreY,
                         double horizontalScale, int firstLevel, int lastLevel, int& chartX,
                         int& chartY) {
    // Levels must run in ascending order, since each centre is a fraction of the chart the level
    // before produced.
    for (int level = firstLevel; level <= lastLevel; ++level) {
        const auto k = static_cast<std::size_t>(level);
        if (!enlargePosition(chartX, chartY, centreX[k], centreY[k], horizontalScale)) {
            return false;
        }
    }
    return true;
}

}  // namespace nv
