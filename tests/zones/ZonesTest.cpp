// Clock times in the zones of the tz database: the moment of each reading,
// the hours skipped and doubled, the offsets told, the earliest readings, and
// what a zone's clocks show at a moment.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ephemeris/SolarTime.h"
#include "zones/Zones.h"

namespace nv::test {
namespace {

using zones::ClockProblem;
using zones::ClockTime;

// A moment in seconds since 1970 as "YYYY-MM-DDTHH:MM:SSZ", by the program's
// own calendar (not the zone library's).
std::string utcText(std::int64_t seconds) {
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const std::int64_t rest = seconds - days * 86400;
    std::int64_t year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), month, day, static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest % 3600 / 60), static_cast<long long>(rest % 60));
    return text;
}

std::int64_t utcSeconds(std::int64_t year, int month, int day, int hour, int minute, int second) {
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(Zones, ClockTimesToTheirMoments) {
    struct Case {
        const char* zone;
        ClockTime clock;
        std::optional<int> offset;
        const char* universal;
    };
    const Case cases[] = {
        // Summer time starts at 01:00 UT on the last Sunday of March.
        {"Europe/Madrid", {2027, 3, 28, 1, 59, 59}, {}, "2027-03-28T00:59:59Z"},
        {"Europe/Madrid", {2027, 3, 28, 3, 0, 0}, {}, "2027-03-28T01:00:00Z"},
        {"Europe/Madrid", {2027, 3, 28, 3, 30, 0}, {}, "2027-03-28T01:30:00Z"},
        // It ends at 01:00 UT on the last Sunday of October: 02:00 to 02:59:59 twice.
        {"Europe/Madrid", {2027, 10, 31, 2, 30, 0}, 7200, "2027-10-31T00:30:00Z"},
        {"Europe/Madrid", {2027, 10, 31, 2, 30, 0}, 3600, "2027-10-31T01:30:00Z"},
        {"Europe/Madrid", {2027, 10, 31, 1, 59, 59}, {}, "2027-10-30T23:59:59Z"},
        {"Europe/Madrid", {2027, 10, 31, 3, 0, 0}, {}, "2027-10-31T02:00:00Z"},
        // A told offset that is the only reading is taken too.
        {"Europe/Madrid", {2027, 7, 1, 23, 0, 0}, 7200, "2027-07-01T21:00:00Z"},
        {"Europe/Madrid", {2027, 1, 15, 21, 0, 0}, {}, "2027-01-15T20:00:00Z"},
        // The Canaries, an hour behind the peninsula all year.
        {"Atlantic/Canary", {2027, 1, 15, 21, 0, 0}, {}, "2027-01-15T21:00:00Z"},
        {"Atlantic/Canary", {2027, 7, 15, 21, 0, 0}, {}, "2027-07-15T20:00:00Z"},
        // Southern summer time in January, standard time in July.
        {"America/Santiago", {2027, 1, 15, 21, 0, 0}, {}, "2027-01-16T00:00:00Z"},
        {"America/Santiago", {2027, 7, 15, 21, 0, 0}, {}, "2027-07-16T01:00:00Z"},
        {"Australia/Adelaide", {2027, 1, 15, 21, 0, 0}, {}, "2027-01-15T10:30:00Z"},
        {"Australia/Adelaide", {2027, 7, 15, 21, 0, 0}, {}, "2027-07-15T11:30:00Z"},
        {"Asia/Kathmandu", {2027, 1, 15, 21, 0, 0}, {}, "2027-01-15T15:15:00Z"},
        {"America/Argentina/Buenos_Aires", {2027, 1, 15, 21, 0, 0}, {}, "2027-01-16T00:00:00Z"},
        // No summer time in Mexico since the end of October 2022.
        {"America/Mexico_City", {2023, 7, 15, 21, 0, 0}, {}, "2023-07-16T03:00:00Z"},
        {"America/Mexico_City", {2022, 7, 15, 21, 0, 0}, {}, "2022-07-16T02:00:00Z"},
        // Madrid in 1930 kept Western European Time, Greenwich's, all summer.
        {"Europe/Madrid", {1930, 7, 1, 12, 0, 0}, {}, "1930-07-01T12:00:00Z"},
        // Before 1901 the database gives Madrid's local mean time, -0:14:44.
        {"Europe/Madrid", {1850, 7, 1, 12, 0, 0}, {}, "1850-07-01T12:14:44Z"},
        {"Europe/Madrid", {1900, 12, 31, 23, 45, 15}, {}, "1900-12-31T23:59:59Z"},
        {"Europe/Madrid", {1901, 1, 1, 0, 0, 0}, {}, "1901-01-01T00:00:00Z"},
        {"Europe/Madrid", {-500, 3, 1, 0, 0, 0}, -884, "-500-03-01T00:14:44Z"},
        // The last year the database's files hold changes for.
        {"Europe/Madrid", {2037, 7, 1, 12, 0, 0}, {}, "2037-07-01T10:00:00Z"},
        {"UTC", {2037, 12, 31, 23, 59, 59}, {}, "2037-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        const zones::ResolvedClock r = zones::resolveClock(c.zone, c.clock, c.offset);
        const std::string what = std::string(c.zone) + " " + std::to_string(c.clock.year) + "-" +
                                 std::to_string(c.clock.month) + "-" + std::to_string(c.clock.day) +
                                 " " + zones::clockText(c.clock.hour, c.clock.minute, c.clock.second);
        ASSERT_TRUE(r.unixSeconds) << what << ": " << r.message;
        EXPECT_EQ(r.problem, ClockProblem::None) << what;
        EXPECT_EQ(utcText(*r.unixSeconds), c.universal) << what;
    }
    // The moment itself, not only its text, for one case.
    EXPECT_EQ(zones::resolveClock("Asia/Kathmandu", {2027, 1, 15, 21, 0, 0}).unixSeconds,
              utcSeconds(2027, 1, 15, 15, 15, 0));
}

TEST(Zones, ClockTimesWithoutAMoment) {
    struct Case {
        const char* zone;
        ClockTime clock;
        std::optional<int> offset;
        ClockProblem problem;
        const char* message;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {"Europe/Madrid", {2027, 3, 28, 2, 30, 0}, {}, ClockProblem::Skipped,
         "02:30 does not exist in Europe/Madrid on 2027-03-28: the clocks go from 02:00 to 03:00", {}},
        {"Europe/Madrid", {2027, 3, 28, 2, 0, 0}, {}, ClockProblem::Skipped,
         "02:00 does not exist in Europe/Madrid on 2027-03-28: the clocks go from 02:00 to 03:00", {}},
        // A told offset does not make a skipped time exist.
        {"Europe/Madrid", {2027, 3, 28, 2, 59, 59}, 3600, ClockProblem::Skipped,
         "02:59:59 does not exist in Europe/Madrid on 2027-03-28: the clocks go from 02:00 to 03:00", {}},
        {"Europe/Madrid", {2027, 10, 31, 2, 30, 0}, {}, ClockProblem::Twice,
         "02:30 happens twice in Europe/Madrid on 2027-10-31: at +02:00 and at +01:00", {7200, 3600}},
        {"Europe/Madrid", {2027, 10, 31, 2, 0, 0}, {}, ClockProblem::Twice,
         "02:00 happens twice in Europe/Madrid on 2027-10-31: at +02:00 and at +01:00", {7200, 3600}},
        {"Europe/Madrid", {2027, 10, 31, 2, 30, 0}, 10800, ClockProblem::WrongOffset,
         "02:30+03:00 is no reading of Europe/Madrid on 2027-10-31: 02:30 there is at +02:00 or at "
         "+01:00", {7200, 3600}},
        {"Europe/Madrid", {2027, 7, 1, 23, 0, 0}, 3600, ClockProblem::WrongOffset,
         "23:00+01:00 is no reading of Europe/Madrid on 2027-07-01: 23:00 there is at +02:00", {7200}},
        // Southern summer time ends on the first Sunday of April, starts on the first of September.
        {"America/Santiago", {2027, 4, 3, 23, 30, 0}, {}, ClockProblem::Twice,
         "23:30 happens twice in America/Santiago on 2027-04-03: at -03:00 and at -04:00", {-10800, -14400}},
        {"America/Santiago", {2027, 9, 5, 0, 30, 0}, {}, ClockProblem::Skipped,
         "00:30 does not exist in America/Santiago on 2027-09-05: the clocks go from 00:00 to 01:00", {}},
        {"Australia/Adelaide", {2027, 10, 3, 2, 15, 0}, {}, ClockProblem::Skipped,
         "02:15 does not exist in Australia/Adelaide on 2027-10-03: the clocks go from 02:00 to 03:00", {}},
        // The end of local mean time: Madrid's clocks moved 14 min 44 s forward.
        {"Europe/Madrid", {1900, 12, 31, 23, 50, 0}, {}, ClockProblem::Skipped,
         "23:50 does not exist in Europe/Madrid on 1900-12-31: the clocks go from 23:45:16 to 00:00", {}},
        {"Europe/Madrid", {1850, 7, 1, 12, 0, 0}, 0, ClockProblem::WrongOffset,
         "12:00+00:00 is no reading of Europe/Madrid on 1850-07-01: 12:00 there is at -00:14:44", {-884}},
        {"Europe/Madird", {2027, 7, 1, 23, 0, 0}, {}, ClockProblem::UnknownZone,
         "no zone of that name in the tz database", {}},
        {"europe/madrid", {2027, 7, 1, 23, 0, 0}, {}, ClockProblem::UnknownZone,
         "no zone of that name in the tz database", {}},
        {"Europe/Madrid", {2038, 1, 1, 0, 0, 0}, {}, ClockProblem::OutOfRange,
         "the zone rules of the tz database cover the years -9999 to 2037 (later changes of the "
         "clocks are not in them)", {}},
        {"Europe/Madrid", {-10000, 12, 31, 0, 0, 0}, {}, ClockProblem::OutOfRange,
         "the zone rules of the tz database cover the years -9999 to 2037 (later changes of the "
         "clocks are not in them)", {}},
        {"Europe/Madrid", {2027, 2, 29, 12, 0, 0}, {}, ClockProblem::Invalid,
         "not a date and time of a clock", {}},
        {"Europe/Madrid", {2027, 13, 1, 12, 0, 0}, {}, ClockProblem::Invalid,
         "not a date and time of a clock", {}},
        {"Europe/Madrid", {2027, 7, 1, 24, 0, 0}, {}, ClockProblem::Invalid,
         "not a date and time of a clock", {}},
        {"Europe/Madrid", {2027, 7, 1, 12, 0, 60}, {}, ClockProblem::Invalid,
         "not a date and time of a clock", {}},
        {"Europe/Madrid", {2027, 7, 1, 12, 0, 0}, 86400, ClockProblem::Invalid,
         "not a date and time of a clock", {}},
    };
    for (const Case& c : cases) {
        const zones::ResolvedClock r = zones::resolveClock(c.zone, c.clock, c.offset);
        EXPECT_FALSE(r.unixSeconds) << c.message;
        EXPECT_EQ(r.problem, c.problem) << c.message;
        EXPECT_EQ(r.message, c.message);
        if (c.problem == ClockProblem::Twice || c.problem == ClockProblem::WrongOffset) {
            EXPECT_EQ(r.offsets, c.offsets) << c.message;
        }
    }
}

TEST(Zones, WhatTheClocksReadAtAMoment) {
    struct Case {
        const char* zone;
        std::int64_t unixSeconds;
        ClockTime local;
        int offset;
        const char* abbreviation;
        bool summer;
    };
    const Case cases[] = {
        {"Europe/Madrid", utcSeconds(2027, 7, 1, 21, 0, 0), {2027, 7, 1, 23, 0, 0}, 7200, "CEST", true},
        {"Europe/Madrid", utcSeconds(2027, 1, 15, 20, 0, 0), {2027, 1, 15, 21, 0, 0}, 3600, "CET", false},
        // Both sides of the end of summer time.
        {"Europe/Madrid", utcSeconds(2027, 10, 31, 0, 59, 59), {2027, 10, 31, 2, 59, 59}, 7200, "CEST", true},
        {"Europe/Madrid", utcSeconds(2027, 10, 31, 1, 0, 0), {2027, 10, 31, 2, 0, 0}, 3600, "CET", false},
        {"Atlantic/Canary", utcSeconds(2027, 7, 15, 20, 0, 0), {2027, 7, 15, 21, 0, 0}, 3600, "WEST", true},
        {"America/Argentina/Buenos_Aires", utcSeconds(2027, 1, 16, 0, 0, 0), {2027, 1, 15, 21, 0, 0},
         -10800, "-03", false},
        {"America/Santiago", utcSeconds(2027, 1, 16, 0, 0, 0), {2027, 1, 15, 21, 0, 0}, -10800, "-03", true},
        {"America/Santiago", utcSeconds(2027, 7, 16, 1, 0, 0), {2027, 7, 15, 21, 0, 0}, -14400, "-04", false},
        {"Australia/Adelaide", utcSeconds(2027, 1, 15, 10, 30, 0), {2027, 1, 15, 21, 0, 0}, 37800, "ACDT", true},
        {"Australia/Adelaide", utcSeconds(2027, 7, 15, 11, 30, 0), {2027, 7, 15, 21, 0, 0}, 34200, "ACST", false},
        {"Asia/Kathmandu", utcSeconds(2027, 1, 15, 15, 15, 0), {2027, 1, 15, 21, 0, 0}, 20700, "+0545", false},
        {"America/Mexico_City", utcSeconds(2023, 7, 16, 3, 0, 0), {2023, 7, 15, 21, 0, 0}, -21600, "CST", false},
        {"Europe/Madrid", utcSeconds(1930, 7, 1, 12, 0, 0), {1930, 7, 1, 12, 0, 0}, 0, "WET", false},
        {"Europe/Madrid", utcSeconds(1850, 7, 1, 12, 14, 44), {1850, 7, 1, 12, 0, 0}, -884, "LMT", false},
        // Across the year's end westward.
        {"America/Mexico_City", utcSeconds(2024, 1, 1, 3, 0, 0), {2023, 12, 31, 21, 0, 0}, -21600, "CST", false},
    };
    for (const Case& c : cases) {
        const std::optional<zones::ZoneTime> t = zones::zoneTimeAt(c.zone, c.unixSeconds);
        ASSERT_TRUE(t) << c.zone << " " << utcText(c.unixSeconds);
        const std::string what = std::string(c.zone) + " at " + utcText(c.unixSeconds);
        EXPECT_EQ(t->local.year, c.local.year) << what;
        EXPECT_EQ(t->local.month, c.local.month) << what;
        EXPECT_EQ(t->local.day, c.local.day) << what;
        EXPECT_EQ(t->local.hour, c.local.hour) << what;
        EXPECT_EQ(t->local.minute, c.local.minute) << what;
        EXPECT_EQ(t->local.second, c.local.second) << what;
        EXPECT_EQ(t->offset, c.offset) << what;
        EXPECT_EQ(t->abbreviation, c.abbreviation) << what;
        EXPECT_EQ(t->summer, c.summer) << what;
        // And back: the reading gives the moment (with its offset where it happens twice).
        const zones::ResolvedClock back = zones::resolveClock(c.zone, t->local, t->offset);
        EXPECT_EQ(back.unixSeconds, c.unixSeconds) << what << ": " << back.message;
    }
    // No reading in a zone unknown, nor after the years the rules cover.
    EXPECT_FALSE(zones::zoneTimeAt("Europe/Madird", utcSeconds(2027, 7, 1, 0, 0, 0)));
    EXPECT_FALSE(zones::zoneTimeAt("Europe/Madrid", utcSeconds(2038, 1, 1, 0, 0, 0)));
    EXPECT_TRUE(zones::zoneTimeAt("Europe/Madrid", utcSeconds(2037, 12, 31, 22, 59, 59)));
    EXPECT_FALSE(zones::zoneTimeAt("Europe/Madrid", utcSeconds(2037, 12, 31, 23, 0, 0)));
    EXPECT_FALSE(zones::zoneTimeAt("UTC", INT64_MAX));
    EXPECT_FALSE(zones::zoneTimeAt("UTC", INT64_MIN));
}

TEST(Zones, KnownZonesAndTheirTexts) {
    for (const char* name : {"Europe/Madrid", "Atlantic/Canary", "America/Argentina/Buenos_Aires",
                             "UTC", "US/Eastern", "Etc/GMT+3"}) {
        EXPECT_TRUE(zones::knownZone(name)) << name;
    }
    for (const char* name : {"", "europe/madrid", "Europe/Madird", "Madrid", "../../etc/passwd",
                             "/etc/passwd", "zone.tab", "posixrules", "Europe/"}) {
        EXPECT_FALSE(zones::knownZone(name)) << name;
    }
    EXPECT_EQ(zones::offsetText(7200), "+02:00");
    EXPECT_EQ(zones::offsetText(0), "+00:00");
    EXPECT_EQ(zones::offsetText(-10800), "-03:00");
    EXPECT_EQ(zones::offsetText(20700), "+05:45");
    EXPECT_EQ(zones::offsetText(-884), "-00:14:44");
    EXPECT_EQ(zones::offsetText(-9000), "-02:30");
    EXPECT_EQ(zones::clockText(2, 30, 0), "02:30");
    EXPECT_EQ(zones::clockText(23, 45, 16), "23:45:16");
}

}  // namespace
}  // namespace nv::test
