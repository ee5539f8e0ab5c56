// The references of the reference sky against published worked examples.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ReferenceSky.h"

namespace nv::test {
namespace {

TEST(EphemerisSky, ReferencesReproducePublishedExamples) {
    // The Sun, 1992 October 13.0 TD: apparent RA 13 h 13 m 31.4 s, dec -7 deg 47' 6".
    const RaDec sun = referenceSun(2448908.5);
    EXPECT_NEAR(separation(sun, {raHours(13, 13, 31.4), -7.78507 * kDeg}), 0, 0.01);
    // The Moon, 1992 April 12.0 TD: geometric longitude 133.162655, latitude -3.229126.
    double lambda = 0, beta = 0;
    referenceMoonEcliptic(2448724.5, lambda, beta);
    EXPECT_NEAR(lambda - 360 * std::floor(lambda / 360), 133.162655, 0.01);
    EXPECT_NEAR(beta, -3.229126, 0.01);
    // Venus, 1992 December 20.0 TD: apparent RA 21 h 04 m 41.454 s, dec -18 deg 53' 16.8".
    const RaDec venus = referencePlanet(kVenus, 2448976.5);
    EXPECT_NEAR(separation(venus, {raHours(21, 4, 41.454), -18.88801 * kDeg}), 0, 0.03);
}

}  // namespace
}  // namespace nv::test
