// Rising, transit, setting and twilight against the reference table made once
// from Astronomy Engine 2.1.19's searches (bench/peer/make-reference.js):
// every event within a minute, none missing, none extra.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/Events.h"
#include "ephemeris/PreciseSky.h"
#include "ephemeris/PreciseTime.h"

namespace nv::test {
namespace {

using namespace nv::precise;

const char* const kBodies[] = {"", "LUNA", "SOL", "MERCURIO", "VENUS", "MARTE", "JUPITER", "SATURNO"};

struct Night {
    double year = 0, month = 0, day = 0, latitude = 0, longitudeWest = 0;
    std::multimap<std::string, double> events;  // "SOL rise" -> JD
};

std::map<int, Night> readNights() {
    std::ifstream in(std::string(NV_SKY_TABLES_DIR) + "/reference-events.csv");
    std::map<int, Night> nights;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, ',')) f.push_back(field);
        if (f.size() != 9) continue;
        Night& n = nights[std::stoi(f[0])];
        n.year = std::stod(f[1]);
        n.month = std::stod(f[2]);
        n.day = std::stod(f[3]);
        n.latitude = std::stod(f[4]);
        n.longitudeWest = std::stod(f[5]);
        n.events.emplace(f[6] + " " + f[7], std::stod(f[8]));
    }
    return nights;
}

TEST(PreciseEvents, withinAMinuteOfTheReferenceSearches) {
    const auto nights = readNights();
    ASSERT_EQ(nights.size(), 60u);
    double worstMinutes = 0;
    std::string worstWhere;
    int matched = 0;
    for (const auto& [number, night] : nights) {
        const double start =
            universalFromSolar(julianDayOfDate(night.year, night.month, night.day), 12,
                               night.longitudeWest);
        std::multimap<std::string, double> ours;
        for (int body = 1; body <= 7; ++body) {
            for (const SkyEvent& e :
                 bodyEvents(body, start, night.latitude * kDegree, night.longitudeWest)) {
                if (e.kind == EventKind::alwaysUp || e.kind == EventKind::neverUp) continue;
                ours.emplace(std::string(kBodies[body]) + " " + eventName(e.kind), e.julianDayUt);
            }
        }
        const std::string where = "night " + std::to_string(number);
        // Each reference event has one of ours within a minute ...
        for (const auto& [key, jd] : night.events) {
            double best = 1e9;
            auto [first, last] = ours.equal_range(key);
            for (auto it = first; it != last; ++it) best = std::fmin(best, std::fabs(it->second - jd) * 1440);
            EXPECT_LT(best, 1.0) << where << " " << key;
            if (best < 1e8 && best > worstMinutes) {
                worstMinutes = best;
                worstWhere = where + " " + key;
            }
            ++matched;
        }
        // ... and we find none that the reference does not, but for an event
        // within a minute of the window's ends, which either may place outside.
        for (const auto& [key, jd] : ours) {
            if (jd - start < 1.0 / 1440 || start + 1 - jd < 1.0 / 1440) continue;
            bool found = false;
            auto [first, last] = night.events.equal_range(key);
            for (auto it = first; it != last; ++it) found = found || std::fabs(it->second - jd) * 1440 < 1;
            EXPECT_TRUE(found) << where << " " << key << " at JD " << jd;
        }
    }
    EXPECT_EQ(matched, 1581);
    std::printf("%d events, the farthest %.3f minutes off (%s)\n", matched, worstMinutes,
                worstWhere.c_str());
}

TEST(PreciseEvents, polarDayAndNightAreOneEvent) {
    // 78 N at midsummer and midwinter: the Sun always up, then never up.
    const double lat = 78 * kDegree;
    for (const auto& [month, kind] : {std::pair{6.0, EventKind::alwaysUp}, std::pair{12.0, EventKind::neverUp}}) {
        const double start = universalFromSolar(julianDayOfDate(2024, month, 21), 12, -15.6);
        const auto events = bodyEvents(2, start, lat, -15.6);
        int polar = 0;
        for (const SkyEvent& e : events) {
            EXPECT_NE(e.kind, EventKind::rise);
            EXPECT_NE(e.kind, EventKind::set);
            if (e.kind == kind) ++polar;
        }
        EXPECT_EQ(polar, 1) << month;
    }
    // The Moon's events carry its illuminated fraction; the others none.
    const double start = universalFromSolar(julianDayOfDate(2024, 3, 25), 12, 3.7);
    for (const SkyEvent& e : bodyEvents(1, start, 40.4 * kDegree, 3.7)) {
        EXPECT_GT(e.illuminated, 0.95);  // full Moon on 25 March 2024
    }
    for (const SkyEvent& e : bodyEvents(4, start, 40.4 * kDegree, 3.7)) EXPECT_EQ(e.illuminated, -1);
}

// However briefly a body crosses the line, it sets and rises (or rises and
// sets) at the moments Astronomy Engine 2.1.19's altitudes give, sampled
// every second (the reference times below): a midsummer Sun under the
// horizon for three minutes at 65.739 N, and Venus above it for four minutes
// at 76 S, its transit between the two. Neither is always_up nor never_up.
TEST(PreciseEvents, aBriefDipOrRiseIsASetAndARise) {
    const struct {
        const char* name;
        int body;
        double year, month, day, latitude, longitudeWest;
        EventKind kinds[3];
        double first, second;  // the reference's crossings, JD UT
    } cases[] = {
        {"the Sun at 65.739 N", 2, 2024, 6, 21, 65.739, 0,
         {EventKind::transit, EventKind::set, EventKind::rise}, 2460483.500324, 2460483.502523},
        {"Venus at 76 S", 4, 2005, 7, 19, -76, -130,
         {EventKind::rise, EventKind::transit, EventKind::set}, 2453570.724132, 2453570.728113},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double start =
            universalFromSolar(julianDayOfDate(c.year, c.month, c.day), 12, c.longitudeWest);
        const auto events = bodyEvents(c.body, start, c.latitude * kDegree, c.longitudeWest);
        ASSERT_EQ(events.size(), 3u);
        std::vector<double> crossings;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(events[i].kind, c.kinds[i]) << i;
            if (events[i].kind != EventKind::transit) crossings.push_back(events[i].julianDayUt);
        }
        ASSERT_EQ(crossings.size(), 2u);
        EXPECT_NEAR(crossings[0], c.first, 3.0 / 86400);
        EXPECT_NEAR(crossings[1], c.second, 3.0 / 86400);
        // Between the two the upper limb is on the other side of the horizon.
        const double middle = (crossings[0] + crossings[1]) / 2;
        const Place place = bodyPlace(makeSite(middle, c.latitude * kDegree, c.longitudeWest), c.body);
        const double limb = place.horizontal.altitude - horizonAltitude(c.body, place.distanceAu);
        EXPECT_EQ(limb > 0, c.body == 4) << limb;
    }
}

}  // namespace
}  // namespace nv::test
