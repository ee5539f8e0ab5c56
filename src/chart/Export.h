// A drawn chart written out for keeping: the list of the objects above the
// horizon with their horizontal coordinates (CSV), and the chart as vector
// graphics for printing (SVG).
#pragma once

#include <string>
#include <vector>

#include "chart/Planisphere.h"
#include "state/Program.h"

namespace nv {

// One object of the chart above the horizon.
struct VisibleObject {
    int index = 0;
    std::string name;
    bool body = false;            // the Moon, the Sun or a planet (no magnitude kept)
    int magnitudeHundredths = 0;  // stars only
    double rightAscension = 0;    // radians
    double declination = 0;       // radians
    HorizontalPlace place;
    int chartX = 0;
    int chartY = 0;
};

// The objects 1..chartObjectCount that the last chart pass put on the chart,
// the Sun, the Moon and the planets first, then the stars brightest first.
std::vector<VisibleObject> visibleObjects(const Program& program);

// "index,name,magnitude,ra_hours,dec_degrees,altitude_degrees,azimuth_degrees"
// and one line per object (azimuth from north through east; no magnitude for
// the bodies), LF-ended.
std::string visibleObjectsCsv(const std::vector<VisibleObject>& objects);

// Black ink on white, white on black, or red on black for night vision.
enum class SvgBackground { White, Black, Night };

// The chart drawn in 960 x 720 units (the screen's 4:3 shape) on a sheet of
// paper in landscape, as large as 10 mm margins allow: the horizon as a true
// circle, one element per visible object (stars sized by magnitude, the Sun,
// the Moon with its phase, the planets; each with a data-object attribute
// and its name as a title), the compass and the panel's text as the screen
// shows them. The background fills the whole sheet.
std::string chartSvg(const Program& program, SvgBackground background, Paper paper = Paper::A4);

// Where the chart's 960 x 720 units lie on a sheet: the sheet in those units
// and the drawing's offset from its corner.
struct ChartSheet {
    double widthMm = 0, heightMm = 0;  // the sheet, landscape
    double width = 0, height = 0;      // the sheet in drawing units
    double left = 0, top = 0;          // the drawing's corner from the sheet's, in units
};
ChartSheet chartSheet(Paper paper);

}  // namespace nv
