// The stars of a precise chart placed on it straight from their catalogue
// unit vectors, four at a time (two without AVX2): one turn into the horizon
// frame, one square root for the length, one for the part across the
// vertical, one polynomial arctangent and the rounding to chart units.
#include "ephemeris/PreciseStars.h"

#include "base/Numeric.h"
#include "ephemeris/FastTrig.h"

// As in FastTrig.h: the 32-byte vectors never cross a function boundary.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace nv::precise {

namespace {

using fasttrig::Pair;

// The lanes' chart coordinates before the horizon test, already rounded to
// whole chart units, and the height above the horizon.
template <class V>
struct StarLanes {
    V x, y, up;
};

// The work of every width, without a branch: (north, east, up) = M u + a,
// across = |(north, east)|, the zenith distance z of the vector scaled to unit
// length, and the point at 10000 z / PI from the centre along (east, north),
// east mirrored to the left. One division gives both 1 / length and 1 /
// across. At the zenith (across 0) the scale is taken as 0: the centre.
template <class V>
NV_FAST_INLINE StarLanes<V> starLanes(const Site& site, V ux, V uy, V uz) {
    using fasttrig::broadcast;
    constexpr double kRoundingBias = 6755399441055744.0;  // 1.5 x 2^52: adding it rounds to an integer
    const Matrix3& m = site.icrsToHorizon;
    const Vector3& a = site.aberrationHorizon;
    const V north = m[0][0] * ux + m[0][1] * uy + m[0][2] * uz + a[0];
    const V east = m[1][0] * ux + m[1][1] * uy + m[1][2] * uz + a[1];
    const V up = m[2][0] * ux + m[2][1] * uy + m[2][2] * uz + a[2];
    const V acrossSquared = north * north + east * east;
    const V across = fasttrig::squareRoot(acrossSquared);
    const V length = fasttrig::squareRoot(acrossSquared + up * up);
    const V reciprocal = 1.0 / (across * length);
    const V z = fasttrig::zenithAngle(up * (across * reciprocal), across * (across * reciprocal));
    const V scale = across > 0 ? z * (10000 / PI) * (length * reciprocal) : broadcast<V>(0);
    const V x = (fasttrig::magnitude(east) * scale + 5000 + kRoundingBias) - kRoundingBias;
    const V y = (north * scale + 5000 + kRoundingBias) - kRoundingBias;
    return {east > 0 ? 10000 - x : x, y, up};
}

// One lane into its job: below the horizon (or not a number) chartX says so
// and chartY stays.
NV_FAST_INLINE void placeLane(double x, double y, double up, ProjectionJob& job) {
    const bool above = up >= 0;
    const int keptY = job.chartY;
    job.chartX = above ? static_cast<int>(x) : kNotOnChart;
    job.chartY = above ? static_cast<int>(y) : keptY;
}

}  // namespace

namespace {

// The stars V::lanes at a time; the last few one by one.
template <class V>
NV_FAST_INLINE void projectInLanes(const Site& site, const Vector3* u, ProjectionJob* jobs,
                                   std::size_t count) {
    constexpr std::size_t kLanes = sizeof(V) / sizeof(double);
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        V ux, uy, uz;
        for (std::size_t k = 0; k < kLanes; ++k) {
            ux[k] = u[i + k][0];
            uy[k] = u[i + k][1];
            uz[k] = u[i + k][2];
        }
        const StarLanes<V> l = starLanes<V>(site, ux, uy, uz);
        for (std::size_t k = 0; k < kLanes; ++k) placeLane(l.x[k], l.y[k], l.up[k], jobs[i + k]);
    }
    for (; i < count; ++i) {
        const StarLanes<double> l = starLanes<double>(site, u[i][0], u[i][1], u[i][2]);
        placeLane(l.x, l.y, l.up, jobs[i]);
    }
}

#if NV_QUAD_BATCH
// Built for AVX2 without FMA, as the chart's batch: the same roundings as the pairs.
__attribute__((target("avx2"))) void projectInQuads(const Site& site, const Vector3* u,
                                                    ProjectionJob* jobs, std::size_t count) {
    projectInLanes<fasttrig::Quad>(site, u, jobs, count);
}
#endif

}  // namespace

void projectStars(const Site& site, const Vector3* u, ProjectionJob* jobs, std::size_t count) {
#if NV_QUAD_BATCH
    if (quadBatchAvailable()) {
        projectInQuads(site, u, jobs, count);
        return;
    }
#endif
    projectInLanes<Pair>(site, u, jobs, count);
}

}  // namespace nv::precise
