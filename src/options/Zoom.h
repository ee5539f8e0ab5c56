// Option 3, the zoom: the user moves a rectangle over the chart and the zone
// under it is drawn again at twice the scale.
#pragma once

#include "options/ZoomGeometry.h"
#include "state/Program.h"

namespace nv {

// Through the zones chosen so far.
inline bool enlargeThroughZones(const ZoomState& zoom, double horizontalScale, int firstLevel,
                                int lastLevel, int& chartX, int& chartY) {
    return enlargeThroughZones(zoom.zoneCentreX, zoom.zoneCentreY, horizontalScale, firstLevel,
                               lastLevel, chartX, chartY);
}

// The steps of the option, used by zoomIntoZone.
void toggleZone(Program& program, const ZoneCursor& cursor);
void moveZone(Program& program, ZoneCursor& cursor);
// Clears nothing: draws the enlarged chart at shared.zoomLevel over the
// screen, the objects above the previous chart's count being the new ones.
void enlargeChart(Program& program);

}  // namespace nv
