// A drawn chart written out for keeping: the list of the objects above the
// horizon with their horizontal coordinates (CSV), and the chart as vector
// graphics for printing (SVG).
#pragma once

#include <string>
#include <vector>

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

// The chart on a 960 x 720 page (the screen's 4:3 shape): the horizon as a
// true circle, one element per visible object (stars sized by magnitude, the
// Sun, the Moon with its phase, the planets; each with a data-object
// attribute and its name as a title), the compass and the panel's text as the
// screen shows them.
std::string chartSvg(const Program& program, SvgBackground background);

}  // namespace nv
