// The sky of a chart in words, in Spanish, as a person would read it out:
// the Moon with its phase, the planets and the Sun above the horizon, the
// brightest stars with their constellations, each with its direction and its
// height, then how many stars the chart shows.
#pragma once

#include <string>
#include <string_view>

#include "chart/Export.h"

namespace nv {

// The direction of an azimuth (degrees from north through east, any value)
// among the eight of the compass: "al norte", "al nordeste", "al este", "al
// sudeste", "al sur", "al sudoeste", "al oeste", "al noroeste"; each covers
// 45 degrees centred on its own, a boundary going to the next clockwise.
std::string_view directionInWords(double azimuthDegrees);

// Whether a height (degrees) reads as the zenith: 80 degrees to the nearest
// degree and more. There a direction means nothing and is not said.
inline bool nearZenith(double altitudeDegrees) { return altitudeDegrees >= 79.5; }

// A height above the horizon (degrees): "cerca del cenit" near the zenith,
// "rozando el horizonte" below half a degree, else "a N grados sobre el
// horizonte" to the nearest degree ("a 1 grado ...").
std::string heightInWords(double altitudeDegrees);

// The description of the chart on the screen (the objects of its last
// pass, in the sky it was drawn in), one sentence a line, LF-ended.
std::string describeSky(const Program& program);

}  // namespace nv
