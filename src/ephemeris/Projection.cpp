// The chart plane: an azimuthal equidistant projection of the sky above the
// horizon onto 10000 x 10000 units, zenith at (5000, 5000), horizon the circle
// of radius 5000, north up and east on the left; and its mapping to pixels.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/FastTrig.h"

namespace nv {

namespace {

using fasttrig::Pair;
using fasttrig::PairMask;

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

// The observer's values in both lanes.
struct SitePair {
    Pair siderealAngle, latitude, sinLatitude, cosLatitude;
};

// The fast path's working values for a block of objects, two per Pair.
constexpr std::size_t kBlockPairs = 32;
struct Block {
    // In: the right ascension, the declination with its sine and cosine (radians).
    Pair rightAscension[kBlockPairs], declination[kBlockPairs], sinDec[kBlockPairs],
        cosDec[kBlockPairs];
    // Between the steps; NaN marks an object left to the exact path.
    Pair hourAngle[kBlockPairs], sinAlt[kBlockPairs], cosAlt[kBlockPairs], zenith[kBlockPairs];
    // Out: chartX and chartY as projectObjectExactly leaves them (chartX
    // kNotOnChart below the horizon, chartY then meaningless), or NaN in both
    // when the exact path might give another answer.
    Pair chartX[kBlockPairs], chartY[kBlockPairs];
};

// Chart positions of the first `pairs` pairs of a block by the fast path: the
// spherical triangle of projectObjectExactly with FastTrig.h's cosine and
// zenith angle, and the error bounds above. Each step runs over the whole
// block before the next, so that the pairs' long chains of dependent
// operations overlap.
void projectBlock(const SitePair& site, Block& b, std::size_t pairs) {
    using fasttrig::broadcast;
    using fasttrig::magnitude;
    using fasttrig::squareRoot;
    const Pair undecided = broadcast<Pair>(std::numeric_limits<double>::quiet_NaN());
    for (std::size_t p = 0; p < pairs; ++p) {
        // The hour angle as hourAngle forms it, with floor as the nearest
        // integer less one where that is above (exact below 2^51). Below
        // 2^40 turns the result lies within 0.002 of 0..2 PI, in the domain
        // of the cosine.
        const Pair h = site.siderealAngle - b.rightAscension[p];
        const Pair turns = h / (2 * PI);
        const Pair nearest = (turns + kRoundingBias) - kRoundingBias;
        const Pair whole = nearest - (nearest > turns ? broadcast<Pair>(1) : broadcast<Pair>(0));
        b.hourAngle[p] = magnitude(turns) < 0x1p40 ? h - 2 * whole * PI : undecided;
    }
    for (std::size_t p = 0; p < pairs; ++p) {
        b.sinAlt[p] = site.cosLatitude * b.cosDec[p] * fasttrig::cosine(b.hourAngle[p]) +
                      site.sinLatitude * b.sinDec[p];
    }
    for (std::size_t p = 0; p < pairs; ++p) {
        // Past 1 (at the zenith, by rounding) the root is NaN: left undecided.
        const Pair sinAlt = b.sinAlt[p];
        b.cosAlt[p] = squareRoot(1 - sinAlt * sinAlt);
        b.zenith[p] = fasttrig::zenithAngle(sinAlt, b.cosAlt[p]);
    }
    for (std::size_t p = 0; p < pairs; ++p) {
        const Pair sinAlt = b.sinAlt[p];
        const Pair cosAlt = b.cosAlt[p];
        const Pair k = site.cosLatitude * cosAlt;
        const Pair cosAz = (b.sinDec[p] - site.sinLatitude * sinAlt) / k;
        const Pair sinAz = squareRoot(1 - cosAz * cosAz);  // NaN past 1
        const Pair distance = b.zenith[p] * (1 / PI);
        const Pair across = (sinAz * distance + 0.5) * 10000;
        const Pair down = (cosAz * distance + 0.5) * 10000;
        const Pair roundX = (across + kRoundingBias) - kRoundingBias;
        const Pair roundY = (down + kRoundingBias) - kRoundingBias;
        // Both coordinates must lie further than the bound from a half,
        // where the rounding to an integer changes; spread is NaN or below
        // kMinSpread near the zenith, the pole and the meridian.
        const Pair spread = cosAlt * k * sinAz;
        const Pair bound = kRoundingSlack * spread + kPropagated;
        const Pair offset = fasttrig::larger(magnitude(across - roundX), magnitude(down - roundY));
        const PairMask placed = (sinAlt > kSinAlt) & (spread >= kMinSpread) &
                                ((0.5 - offset) * spread > bound);
        // Below the horizon by sinAlt, or by neverRises (which also holds
        // declinations beyond a right angle, where sinAlt may be positive).
        const Pair apart = magnitude(site.latitude - b.declination[p]);
        const PairMask below = (sinAlt < -kSinAlt) |
                               ((apart > kNeverRises) &
                                (apart < 3 * kHalfTurnQuarter - kNeverRisesMargin));
        const Pair x = b.hourAngle[p] > PI ? 10000 - roundX : roundX;  // east: left half
        b.chartX[p] = below ? broadcast<Pair>(kNotOnChart) : (placed ? x : undecided);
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

// The batch: the objects go two by two through projectBlock, a block at a
// time (an odd count's last pair takes the last object twice); an object it
// leaves undecided takes the exact path.
std::size_t projectObjects(const ProjectionSite& site, ProjectionJob* jobs, std::size_t count) {
    const SitePair sitePair{fasttrig::broadcast<Pair>(site.siderealAngle),
                            fasttrig::broadcast<Pair>(site.latitude),
                            fasttrig::broadcast<Pair>(site.sinLatitude),
                            fasttrig::broadcast<Pair>(site.cosLatitude)};
    std::size_t exactly = 0;
    Block block;
    for (std::size_t start = 0; start < count; start += 2 * kBlockPairs) {
        const std::size_t lanes = std::min(count - start, 2 * kBlockPairs);
        const std::size_t pairs = (lanes + 1) / 2;
        ProjectionJob* const first = jobs + start;
        for (std::size_t p = 0; p < pairs; ++p) {
            const ProjectionJob& a = first[2 * p];
            const ProjectionJob& b = first[std::min(2 * p + 1, lanes - 1)];
            block.rightAscension[p] = Pair{a.rightAscension, b.rightAscension};
            block.declination[p] = Pair{a.declination->declination, b.declination->declination};
            block.sinDec[p] = Pair{a.declination->sinDeclination, b.declination->sinDeclination};
            block.cosDec[p] = Pair{a.declination->cosDeclination, b.declination->cosDeclination};
        }
        projectBlock(sitePair, block, pairs);
        for (std::size_t l = 0; l < lanes; ++l) {
            ProjectionJob& job = first[l];
            const double x = block.chartX[l / 2][l % 2];
            if (std::isnan(x)) {
                projectObjectExactly(site, job.rightAscension, *job.declination, job.chartX,
                                     job.chartY);
                ++exactly;
            } else {
                const int y = x < 0 ? job.chartY : static_cast<int>(block.chartY[l / 2][l % 2]);
                job.chartX = static_cast<int>(x);
                job.chartY = y;
            }
        }
    }
    return exactly;
}

// One object alone takes the exact path: the fast path gains by overlapping
// many objects, and for one its chain of dependent steps is the longer.
void projectObject(const ProjectionSite& site, double rightAscension, const DeclinationTrig& dec,
                   int& chartX, int& chartY) {
    projectObjectExactly(site, rightAscension, dec, chartX, chartY);
}
}  // namespace nv
