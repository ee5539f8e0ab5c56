// The chart plane: an azimuthal equidistant projection of the sky above the
// horizon onto 10000 x 10000 units, zenith at (5000, 5000), horizon the circle
// of radius 5000, north up and east on the left; and its mapping to pixels.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Numeric.h"
#include "ephemeris/Projection.h"
#include "ephemeris/FastTrig.h"

// As in FastTrig.h: the 32-byte vectors below never cross a function
// boundary, so the compilers' note on their passing convention does not apply.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace nv {

namespace {

using fasttrig::Pair;
using fasttrig::Quad;

constexpr double kHalfTurnQuarter = 1.5707963267948966;  // a right angle, to double precision
constexpr double kNeverRisesMargin = 1e-9;
constexpr double kNeverRises = kHalfTurnQuarter + kNeverRisesMargin;

// An object whose declination differs from the latitude by more than a right
// angle never rises: its highest sinAlt, cos(phi - delta), is below -1e-9,
// far beyond any rounding of the sum that forms it, so the answer is known
// without the hour angle.
bool neverRises(const ProjectionSite& site, double declination) {
    const double apart = std::fabs(site.latitude - declination);
    return apart > kNeverRises && apart < 3 * kHalfTurnQuarter - kNeverRisesMargin;
}

// --- how far the fast path can be from the exact one --------------------------
// Both paths run the same operations on the same values except that the fast
// one takes cos H and z from FastTrig.h; u is the unit roundoff. Each bound
// below is the largest difference between the two paths' value of one
// quantity, from the differences of its inputs and one rounding in each path,
// with sinAlt, cosAlt, k, the sines and cosines all at most 1 (to rounding),
// z at most PI/2, and, where the fast path is taken, cosAlt k sinAz >= kMinSpread
// (which keeps every relative difference below 1e-4, so the factors 1.0001 and
// 1.02 cover them). Where a difference grows as a value nears 0 it is given
// multiplied by that value: the zenith (cosAlt), the pole (k = cos phi cosAlt)
// and the meridian (sinAz). The library's cos and atan are taken to be within
// two units in the last place (glibc and musl document less than one).
constexpr double u = 0x1p-53;
constexpr double kLibraryCos = 2 * 0x1p-53;   // |cos| <= 1: one unit at most 2^-53
constexpr double kLibraryAtan = 2 * 0x1p-52;  // a result below 2
// sinAlt = (cos phi cos delta) cos H + sin phi sin delta.
constexpr double kSinAlt = fasttrig::kCosineError + kLibraryCos + 4.1 * u;
// 1 - sinAlt^2, then cosAlt = sqrt of it (times cosAlt: |sqrt a - sqrt b| <= |a - b| / sqrt a).
constexpr double kAltSquare = 2.0001 * kSinAlt + 4.02 * u;
constexpr double kCosAlt = 1.0001 * (kAltSquare + 2.01 * u);
// z, times cosAlt: the angle of (sinAlt, cosAlt) moves by at most 1.02 times
// the moves of its two sides; the exact path adds its division and atan.
constexpr double kZenith =
    fasttrig::kZenithError + kLibraryAtan + 0.5 * u + 1.02 * (kCosAlt + kSinAlt);
// k = cos phi cosAlt (times cosAlt), the numerator sin delta - sin phi sinAlt,
// cosAz (times cosAlt k), sinAz (times cosAlt k sinAz).
constexpr double kK = kCosAlt + 2.01 * u;
constexpr double kNumerator = kSinAlt + 6.02 * u;
constexpr double kCosAz = kNumerator + 1.0001 * kK + 2.01 * u;
constexpr double kSinAz = 1.0001 * (2.0002 * kCosAz + 4.01 * u) + 2.01 * u;
// A chart coordinate, 10000 (sinAz z / PI + 0.5), times cosAlt k sinAz; twice
// the sum of the bounds, to be safe. The four roundings after the product
// in each path add at most 65001 u chart units, also doubled.
constexpr double kPropagated = 2 * 10000 / PI * 1.0001 * (kZenith + 1.5708 * kSinAz);
constexpr double kRoundingSlack = 2 * 65001 * u;
constexpr double kMinSpread = 1e-9;
constexpr double kRoundingBias = 6755399441055744.0;  // 1.5 x 2^52: adding it rounds to an integer

// Hour angle into 0..2 PI (the program's PI).
double hourAngle(double siderealAngle, double rightAscension) {
    const double h = siderealAngle - rightAscension;
    return h - 2 * basicInt(h / (2 * PI)) * PI;
}

// The observer's values in every lane.
template <class V>
struct SiteLanes {
    V siderealAngle, latitude, sinLatitude, cosLatitude;
};

// The fast path's working values for a block of 64 objects, kLanes per vector.
constexpr std::size_t kBlockObjects = 64;
template <class V>
struct Block {
    static constexpr std::size_t kLanes = sizeof(V) / sizeof(double);
    static constexpr std::size_t kVectors = kBlockObjects / kLanes;
    // In: the right ascension, the declination with its sine and cosine (radians).
    V rightAscension[kVectors], declination[kVectors], sinDec[kVectors], cosDec[kVectors];
    // Between the steps; NaN marks an object left to the exact path.
    V hourAngle[kVectors], sinAlt[kVectors], cosAlt[kVectors], zenith[kVectors];
    // Out: chartX and chartY as projectObjectExactly leaves them (chartX
    // kNotOnChart below the horizon, chartY then meaningless), or NaN in both
    // when the exact path might give another answer.
    V chartX[kVectors], chartY[kVectors];
};

// Chart positions of the first `vectors` vectors of a block by the fast path:
// the spherical triangle of projectObjectExactly with FastTrig.h's cosine and
// zenith angle, and the error bounds above. Each step runs over the whole
// block before the next, so that the lanes' long chains of dependent
// operations overlap. The same operations in every width, so each lane's
// result is the same in all of them.
template <class V>
NV_FAST_INLINE void projectBlock(const SiteLanes<V>& site, Block<V>& b, std::size_t vectors) {
    using fasttrig::broadcast;
    using fasttrig::magnitude;
    using fasttrig::squareRoot;
    const V undecided = broadcast<V>(std::numeric_limits<double>::quiet_NaN());
    for (std::size_t p = 0; p < vectors; ++p) {
        // The hour angle as hourAngle forms it, with floor as the nearest
        // integer less one where that is above (exact below 2^51). Below
        // 2^40 turns the result lies within 0.002 of 0..2 PI, in the domain
        // of the cosine.
        const V h = site.siderealAngle - b.rightAscension[p];
        const V turns = h / (2 * PI);
        const V nearest = (turns + kRoundingBias) - kRoundingBias;
        const V whole = nearest - (nearest > turns ? broadcast<V>(1) : broadcast<V>(0));
        b.hourAngle[p] = magnitude(turns) < 0x1p40 ? h - 2 * whole * PI : undecided;
    }
    for (std::size_t p = 0; p < vectors; ++p) {
        b.sinAlt[p] = site.cosLatitude * b.cosDec[p] * fasttrig::cosine(b.hourAngle[p]) +
                      site.sinLatitude * b.sinDec[p];
    }
    for (std::size_t p = 0; p < vectors; ++p) {
        // Past 1 (at the zenith, by rounding) the root is NaN: left undecided.
        const V sinAlt = b.sinAlt[p];
        b.cosAlt[p] = squareRoot(1 - sinAlt * sinAlt);
        b.zenith[p] = fasttrig::zenithAngle(sinAlt, b.cosAlt[p]);
    }
    for (std::size_t p = 0; p < vectors; ++p) {
        const V sinAlt = b.sinAlt[p];
        const V cosAlt = b.cosAlt[p];
        const V k = site.cosLatitude * cosAlt;
        const V cosAz = (b.sinDec[p] - site.sinLatitude * sinAlt) / k;
        const V sinAz = squareRoot(1 - cosAz * cosAz);  // NaN past 1
        const V distance = b.zenith[p] * (1 / PI);
        const V across = (sinAz * distance + 0.5) * 10000;
        const V down = (cosAz * distance + 0.5) * 10000;
        const V roundX = (across + kRoundingBias) - kRoundingBias;
        const V roundY = (down + kRoundingBias) - kRoundingBias;
        // Both coordinates must lie further than the bound from a half,
        // where the rounding to an integer changes; spread is NaN or below
        // kMinSpread near the zenith, the pole and the meridian.
        const V spread = cosAlt * k * sinAz;
        const V bound = kRoundingSlack * spread + kPropagated;
        const V offset = fasttrig::larger(magnitude(across - roundX), magnitude(down - roundY));
        const auto placed = (sinAlt > kSinAlt) & (spread >= kMinSpread) &
                                ((0.5 - offset) * spread > bound);
        // Below the horizon by sinAlt, or by neverRises (which also holds
        // declinations beyond a right angle, where sinAlt may be positive).
        const V apart = magnitude(site.latitude - b.declination[p]);
        const auto below = (sinAlt < -kSinAlt) |
                               ((apart > kNeverRises) &
                                (apart < 3 * kHalfTurnQuarter - kNeverRisesMargin));
        const V x = b.hourAngle[p] > PI ? 10000 - roundX : roundX;  // east: left half
        b.chartX[p] = below ? broadcast<V>(kNotOnChart) : (placed ? x : undecided);
        b.chartY[p] = placed ? roundY : undecided;
    }
}

}  // namespace

// Chart position of an object for the given sidereal angle and latitude.
// In: right ascension and declination of the object, the local sidereal angle
// and the latitude (radians). Out: chartX, chartY in 0..10000, at a distance of
// 10000 z / PI from (5000, 5000) for the zenith distance z; an object below the
// horizon sets chartX to kNotOnChart and leaves chartY as it was. An object
// exactly on the horizon counts as visible.
void projectObject(double rightAscension, double declination, double siderealAngle,
                   double latitudeRad, int& chartX, int& chartY) {
    DeclinationTrig dec;
    projectObject(projectionSite(siderealAngle, latitudeRad), rightAscension,
                  refresh(dec, declination), chartX, chartY);
}

ProjectionSite projectionSite(double siderealAngle, double latitudeRad) {
    ProjectionSite site;
    site.siderealAngle = siderealAngle;
    site.latitude = latitudeRad;
    site.sinLatitude = std::sin(latitudeRad);
    site.cosLatitude = std::cos(latitudeRad);
    return site;
}

// The projection itself, with the library's cos and atan and the sines and
// cosines of the latitude (phi) and of the declination (delta) worked out by
// the caller: sinAlt = cos phi cos delta cos H + sin phi sin delta,
// z = ATN(cosAlt / sinAlt), cosAz = (sin delta - sin phi sinAlt) / (cos phi
// cosAlt), and the point at distance z from the centre in the azimuth's
// direction, mirrored to the left for H > PI.
// Reference: horizontal coordinates from the hour angle by spherical trigonometry.
void projectObjectExactly(const ProjectionSite& site, double rightAscension,
                          const DeclinationTrig& dec, int& chartX, int& chartY) {
    if (neverRises(site, dec.declination)) {
        chartX = kNotOnChart;
        return;
    }
    const double h = hourAngle(site.siderealAngle, rightAscension);
    const double sinAlt =
        site.cosLatitude * dec.cosDeclination * std::cos(h) + site.sinLatitude * dec.sinDeclination;
    if (sinAlt < 0) {
        chartX = kNotOnChart;
        return;
    }
    const double cosAlt = std::sqrt(std::fabs(1 - sinAlt * sinAlt));
    const double z = sinAlt == 0 ? PI / 2 : atn(cosAlt / sinAlt);
    double k = site.cosLatitude * cosAlt;
    if (k == 0) k = 1e-07;  // at the zenith the azimuth is undefined and z is 0
    const double cosAz = (dec.sinDeclination - site.sinLatitude * sinAlt) / k;
    const double sinAz = std::sqrt(std::fabs(1 - cosAz * cosAz));
    int x = cint((sinAz * z / PI + 0.5) * 10000);
    const int y = cint((cosAz * z / PI + 0.5) * 10000);
    if (h > PI) x = 10000 - x;  // east of the meridian: left half
    chartX = x;
    chartY = y;
}

namespace {

// The batch in vectors of V: the objects go a block at a time through
// projectBlock (a count that does not fill the last vector repeats its last
// object); an object it leaves undecided takes the exact path.
template <class V>
NV_FAST_INLINE std::size_t projectInLanes(const ProjectionSite& site, ProjectionJob* jobs,
                                          std::size_t count) {
    using fasttrig::broadcast;
    using B = Block<V>;
    const SiteLanes<V> lanes{broadcast<V>(site.siderealAngle), broadcast<V>(site.latitude),
                             broadcast<V>(site.sinLatitude), broadcast<V>(site.cosLatitude)};
    std::size_t exactly = 0;
    B block;
    for (std::size_t start = 0; start < count; start += kBlockObjects) {
        const std::size_t objects = std::min(count - start, kBlockObjects);
        const std::size_t vectors = (objects + B::kLanes - 1) / B::kLanes;
        ProjectionJob* const first = jobs + start;
        for (std::size_t i = 0; i < vectors * B::kLanes; ++i) {
            const ProjectionJob& j = first[std::min(i, objects - 1)];
            const std::size_t v = i / B::kLanes;
            const std::size_t l = i % B::kLanes;
            block.rightAscension[v][l] = j.rightAscension;
            block.declination[v][l] = j.declination->declination;
            block.sinDec[v][l] = j.declination->sinDeclination;
            block.cosDec[v][l] = j.declination->cosDeclination;
        }
        projectBlock(lanes, block, vectors);
        for (std::size_t i = 0; i < objects; ++i) {
            ProjectionJob& job = first[i];
            const double x = block.chartX[i / B::kLanes][i % B::kLanes];
            if (std::isnan(x)) {
                projectObjectExactly(site, job.rightAscension, *job.declination, job.chartX,
                                     job.chartY);
                ++exactly;
            } else {
                const double y = block.chartY[i / B::kLanes][i % B::kLanes];
                const int keptY = x < 0 ? job.chartY : static_cast<int>(y);
                job.chartX = static_cast<int>(x);
                job.chartY = keptY;
            }
        }
    }
    return exactly;
}

std::size_t projectInPairs(const ProjectionSite& site, ProjectionJob* jobs, std::size_t count) {
    return projectInLanes<Pair>(site, jobs, count);
}

#if NV_QUAD_BATCH
// The same in fours, built for AVX2 without FMA: a fused multiply-add would
// round differently from the bounds' separate steps.
__attribute__((target("avx2"))) std::size_t projectInQuads(const ProjectionSite& site,
                                                           ProjectionJob* jobs, std::size_t count) {
    return projectInLanes<Quad>(site, jobs, count);
}
#endif

}  // namespace

bool quadBatchAvailable() {
#if NV_QUAD_BATCH
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

std::size_t projectObjects(const ProjectionSite& site, ProjectionJob* jobs, std::size_t count,
                           BatchWidth width) {
#if NV_QUAD_BATCH
    if (width != BatchWidth::pairs && quadBatchAvailable()) {
        return projectInQuads(site, jobs, count);
    }
#else
    (void)width;
#endif
    return projectInPairs(site, jobs, count);
}

// One object alone takes the exact path: the fast path gains by overlapping
// many objects, and for one its chain of dependent steps is the longer.
void projectObject(const ProjectionSite& site, double rightAscension, const DeclinationTrig& dec,
                   int& chartX, int& chartY) {
    projectObjectExactly(site, rightAscension, dec, chartX, chartY);
}
}  // namespace nv
