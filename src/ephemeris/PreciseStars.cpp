// The stars of a precise chart placed on it straight from their catalogue
// unit vectors, two at a time: one turn into the horizon frame, one square
// root for the length, one for the part across the vertical, one polynomial
// arctangent and the rounding to chart units.
#include <cmath>

#include "base/Numeric.h"
#include "ephemeris/FastTrig.h"
#include "ephemeris/PreciseSky.h"

namespace nv::precise {

namespace {

using fasttrig::Pair;

// The lanes' horizon coordinates of the stars and the distance from the
// chart's centre per unit of the (north, east) part, in chart units.
template <class V>
struct StarLanes {
    V north, east, up, across, scale;
};

// The work shared by every width: (north, east, up) = M u + a, the zenith
// distance z from up and across = |(north, east)| after scaling the vector to
// unit length, and scale = 10000 z / (PI across) (undefined at the zenith,
// where across is 0, and below the horizon, where up is negative).
template <class V>
NV_FAST_INLINE StarLanes<V> starLanes(const Site& site, V ux, V uy, V uz) {
    const Matrix3& m = site.icrsToHorizon;
    const Vector3& a = site.aberrationHorizon;
    StarLanes<V> l;
    l.north = m[0][0] * ux + m[0][1] * uy + m[0][2] * uz + a[0];
    l.east = m[1][0] * ux + m[1][1] * uy + m[1][2] * uz + a[1];
    l.up = m[2][0] * ux + m[2][1] * uy + m[2][2] * uz + a[2];
    const V acrossSquared = l.north * l.north + l.east * l.east;
    l.across = fasttrig::squareRoot(acrossSquared);
    const V inverseLength = 1.0 / fasttrig::squareRoot(acrossSquared + l.up * l.up);
    const V z = fasttrig::zenithAngle(l.up * inverseLength, l.across * inverseLength);
    l.scale = z * (10000 / PI) / l.across;
    return l;
}

// One lane's chart position, as the projection rounds and mirrors it.
void placeLane(double north, double east, double up, double across, double scale,
               ProjectionJob& job) {
    if (up < 0) {
        job.chartX = kNotOnChart;
        return;
    }
    if (!(across > 0)) {  // the zenith
        job.chartX = 5000;
        job.chartY = 5000;
        return;
    }
    const int x = cint(std::fabs(east) * scale + 5000);
    job.chartX = east > 0 ? 10000 - x : x;  // east of the meridian: left half
    job.chartY = cint(north * scale + 5000);
}

}  // namespace

void projectStars(const Site& site, const Vector3* u, ProjectionJob* jobs, std::size_t count) {
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const Vector3& p = u[i];
        const Vector3& q = u[i + 1];
        const StarLanes<Pair> l =
            starLanes<Pair>(site, Pair{p[0], q[0]}, Pair{p[1], q[1]}, Pair{p[2], q[2]});
        for (std::size_t k = 0; k < 2; ++k) {
            placeLane(l.north[k], l.east[k], l.up[k], l.across[k], l.scale[k], jobs[i + k]);
        }
    }
    if (i < count) {
        const StarLanes<double> l = starLanes<double>(site, u[i][0], u[i][1], u[i][2]);
        placeLane(l.north, l.east, l.up, l.across, l.scale, jobs[i]);
    }
}

}  // namespace nv::precise
