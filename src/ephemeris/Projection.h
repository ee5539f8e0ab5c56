// The chart projection: an object's right ascension and declination with
// the sidereal angle and the latitude to its chart position, one at a time
// or in batches; and a chart position to its pixel.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"

namespace nv {

// The angles in radians. Sets chartX to kNotOnChart when the object is below
// the horizon (chartY untouched); otherwise sets chartX and chartY in 0..10000.
void projectObject(double rightAscension, double declination, double siderealAngle,
                   double latitudeRad, int& chartX, int& chartY);

// The observer's side of the projection, the same for every object of a
// pass: the sidereal angle (radians) and the sine and cosine of the latitude.
struct ProjectionSite {
    double siderealAngle = 0;
    double latitude = 0;
    double sinLatitude = 0;
    double cosLatitude = 1;
};
ProjectionSite projectionSite(double siderealAngle, double latitudeRad);

// A declination (radians) with its sine and cosine, worked out again only
// when the declination changes. The defaults are those of 0.
struct DeclinationTrig {
    double declination = 0;
    double sinDeclination = 0;
    double cosDeclination = 1;
};
inline const DeclinationTrig& refresh(DeclinationTrig& trig, double declination);

// The same projection from the parts above; gives exactly the result of the
// form with the declination and the latitude.
void projectObject(const ProjectionSite& site, double rightAscension, const DeclinationTrig& dec,
                   int& chartX, int& chartY);

// One object of a batch. In: the right ascension (radians), the declination
// with its sines, and chartY as it stands (kept when the object is below the
// horizon). Out: chartX, chartY as projectObject leaves them. No defaults, so
// that a pass's array of them costs nothing to set up.
struct ProjectionJob {
    double rightAscension;
    const DeclinationTrig* declination;
    int chartX;
    int chartY;
};
// Projects every job to exactly the result of projectObjectExactly, several
// at a time in vector registers with a polynomial cosine and arctangent; an
// object whose result those could change (near the horizon, the zenith, the
// meridian, the pole, or a coordinate near a half) takes the exact path.
// Returns how many did. The vectors hold four objects where the processor
// has AVX2 (quadBatchAvailable) and two otherwise, or two when asked; the
// results are the same.
enum class BatchWidth { widest, pairs };
bool quadBatchAvailable();
std::size_t projectObjects(const ProjectionSite& site, ProjectionJob* jobs, std::size_t count,
                           BatchWidth width = BatchWidth::widest);
// One object by the library's cos and atan, the reference of the batch.
void projectObjectExactly(const ProjectionSite& site, double rightAscension,
                          const DeclinationTrig& dec, int& chartX, int& chartY);

struct ScreenPoint {
    double x = 0, y = 0;
};
// Pixel position of a chart position. In: chart units and the pixels per chart
// unit across. Out: x = horizontalScale x X, y = 190 - 0.019 x Y (floats).
// Inline: the chart pass calls it for every object it draws.
inline ScreenPoint toScreen(double chartX, double chartY, double horizontalScale) {
    return ScreenPoint{horizontalScale * chartX, 190 - verticalScale * chartY};
}

NV_ALWAYS_INLINE const DeclinationTrig& refresh(DeclinationTrig& trig, double declination) {
    // Compared bit for bit: one test, and -0 and 0 keep their own sines.
    std::uint64_t kept;
    std::uint64_t next;
    std::memcpy(&kept, &trig.declination, sizeof kept);
    std::memcpy(&next, &declination, sizeof next);
    if (kept != next) {
        trig.declination = declination;
        trig.sinDeclination = std::sin(declination);
        trig.cosDeclination = std::cos(declination);
    }
    return trig;
}

}  // namespace nv
