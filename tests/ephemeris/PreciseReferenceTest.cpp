// The precise sky against the reference tables made once from Astronomy
// Engine 2.1.19 (bench/peer/make-reference.js): every body and star within
// 0.01 degree in altitude and in azimuth x cos(altitude).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/PreciseSky.h"

namespace nv::test {
namespace {

using namespace nv::precise;

std::vector<std::vector<std::string>> readCsv(const std::string& name) {
    std::ifstream in(std::string(NV_SKY_TABLES_DIR) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, ',')) fields.push_back(field);
        if (!line.empty() && line.back() == ',') fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

int bodyNumber(const std::string& name) {
    static const char* const names[] = {"LUNA", "SOL", "MERCURIO", "VENUS", "MARTE", "JUPITER", "SATURNO"};
    for (int i = 0; i < 7; ++i) {
        if (name == names[i]) return i + 1;
    }
    return 0;
}

double wrapped(double degrees) { return std::remainder(degrees, 360.0); }

struct Errors {
    double worstAltitude = 0, worstAzimuth = 0;
    std::string worstWhere;
    int count = 0;
    void add(double dAlt, double dAz, const std::string& where) {
        ++count;
        if (std::max(dAlt, dAz) > std::max(worstAltitude, worstAzimuth)) worstWhere = where;
        worstAltitude = std::max(worstAltitude, dAlt);
        worstAzimuth = std::max(worstAzimuth, dAz);
    }
};

TEST(PreciseReference, everyObjectWithinAHundredthOfADegree) {
    const auto rows = readCsv("reference-sky.csv");
    ASSERT_EQ(rows.size(), 8100u);
    Errors bodies[8];
    Errors stars;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 12u);
        const double jd0 = julianDayOfDate(std::stod(r[1]), std::stod(r[2]), std::stod(r[3]));
        const double latitude = std::stod(r[5]) * kDegree;
        const Site site = makeSite(universalFromSolar(jd0, std::stod(r[4]), std::stod(r[6])),
                                   latitude, std::stod(r[6]));
        const int body = bodyNumber(r[7]);
        const AltAz ours = body != 0 ? bodyPlace(site, body).horizontal
                                     : starAltAz(site, std::stod(r[8]), std::stod(r[9]));
        const double altitude = std::stod(r[10]);
        const double dAlt = std::fabs(ours.altitude / kDegree - altitude);
        const double dAz = std::fabs(wrapped(ours.azimuth / kDegree - std::stod(r[11]))) *
                           std::cos(altitude * kDegree);
        (body != 0 ? bodies[body] : stars).add(dAlt, dAz, "case " + r[0] + " " + r[7]);
    }
    for (int b = 1; b <= 7; ++b) {
        EXPECT_LT(bodies[b].worstAltitude, 0.01) << "body " << b << " at " << bodies[b].worstWhere;
        EXPECT_LT(bodies[b].worstAzimuth, 0.01) << "body " << b << " at " << bodies[b].worstWhere;
        EXPECT_EQ(bodies[b].count, 300);
        std::printf("body %d: altitude %.5f, azimuth x cos(alt) %.5f deg at most\n", b,
                    bodies[b].worstAltitude, bodies[b].worstAzimuth);
    }
    EXPECT_LT(stars.worstAltitude, 0.01) << stars.worstWhere;
    EXPECT_LT(stars.worstAzimuth, 0.01) << stars.worstWhere;
    EXPECT_EQ(stars.count, 6000);
    std::printf("stars: altitude %.5f, azimuth x cos(alt) %.5f deg at most\n", stars.worstAltitude,
                stars.worstAzimuth);
}

// Against JPL's DE405 through casacore (tools/jpl-reference), which shares
// no series or frame code with the precise sky: 200 seeded instants from
// 1960 to 2059 and places from 80 S to 80 N, the seven bodies above the
// horizon seen from the place, no refraction. The Sun and the planets within
// 0.01 degree. casacore's topocentric Moon stands 0.009 to 0.015 degree
// higher than both this sky's and Astronomy Engine's (its azimuth agrees
// within 0.007): a difference of the topocentric models, not of the orbits,
// so the Moon is held to 0.02 here and to 0.01 against Astronomy Engine.
TEST(PreciseReference, theBodiesAgainstJplDe405) {
    const auto rows = readCsv("jpl-sky.csv");
    ASSERT_EQ(rows.size(), 1400u);
    Errors bodies[8];
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 10u);
        const double altitude = std::stod(r[8]);
        if (altitude < 0) continue;  // not on a chart
        const double jd0 = julianDayOfDate(std::stod(r[1]), std::stod(r[2]), std::stod(r[3]));
        const double latitude = std::stod(r[5]) * kDegree;
        const Site site = makeSite(universalFromSolar(jd0, std::stod(r[4]), std::stod(r[6])),
                                   latitude, std::stod(r[6]));
        const int body = bodyNumber(r[7]);
        ASSERT_NE(body, 0) << r[7];
        const AltAz ours = bodyPlace(site, body).horizontal;
        const double dAlt = std::fabs(ours.altitude / kDegree - altitude);
        const double dAz = std::fabs(wrapped(ours.azimuth / kDegree - std::stod(r[9]))) *
                           std::cos(altitude * kDegree);
        bodies[body].add(dAlt, dAz, "case " + r[0] + " " + r[7]);
    }
    for (int b = 1; b <= 7; ++b) {
        const double bound = b == 1 ? 0.02 : 0.01;
        EXPECT_LT(bodies[b].worstAltitude, bound) << "body " << b << " at " << bodies[b].worstWhere;
        EXPECT_LT(bodies[b].worstAzimuth, bound) << "body " << b << " at " << bodies[b].worstWhere;
        EXPECT_GT(bodies[b].count, 60);
        std::printf("against DE405, body %d: altitude %.5f, azimuth x cos(alt) %.5f deg at most (%d cases)\n",
                    b, bodies[b].worstAltitude, bodies[b].worstAzimuth, bodies[b].count);
    }
}

}  // namespace
}  // namespace nv::test
