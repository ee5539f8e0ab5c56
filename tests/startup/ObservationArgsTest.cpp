// The observation given on a command line: the answers a person would type
// at the data entry, the solar time from a clock, a place by name, and the
// argument named on a mistake.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/Gazetteer.h"
#include "ephemeris/SolarTime.h"
#include "platform/Errors.h"
#include "startup/ObservationArgs.h"

namespace nv::test {
namespace {

ObservationSources testSources() {
    ObservationSources sources;
    // 1988-03-05 21:45:10 UT.
    sources.unixSeconds = [] { return daysFromCivil(1988, 3, 5) * 86400 + 21 * 3600 + 45 * 60 + 10; };
    sources.place = placesFrom([] {
        return parseGazetteer(
            "Sydney\tAU\t-33.8678\t151.2073\t4627345\tAustralia/Sydney\n"
            "Madrid\tES\t40.4165\t-3.7026\t3255944\tEurope/Madrid\n"
            "Valencia\tVE\t10.162\t-68.0076\t1385083\tAmerica/Caracas\n"
            "Valencia\tES\t39.4697\t-0.3774\t814208\tEurope/Madrid\n"
            "San Pedro\tMX\t25.7580\t-100.4028\t123000\tAmerica/Monterrey\n"
            "San Pedro\tMX\t18.5000\t-92.0000\t100000\tAmerica/Mexico_City\n");
    });
    return sources;
}

struct Resolved {
    std::optional<TypedObservation> typed;
    std::string error;
};

Resolved resolve(const std::vector<std::string>& args) {
    ObservationOptions options;
    Resolved r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!takeObservationOption(args, i, options, r.error)) {
            r.error = "not an observation option: " + args[i];
            return r;
        }
        if (!r.error.empty()) return r;
    }
    r.typed = resolveObservation(options, testSources(), r.error);
    return r;
}

std::string joined(const std::vector<std::string>& answers) {
    std::string out;
    for (const std::string& a : answers) out += (out.empty() ? "" : " ") + a;
    return out;
}

TEST(ObservationArgs, AnswersAsAPersonTypesThem) {
    struct Case {
        std::vector<std::string> args;
        std::string answers;
    };
    const Case cases[] = {
        {{"--date", "1988-03-05", "--time", "21:30", "--lat", "40:25", "--lon", "-3:41"},
         "5 3 1988 21 30 40 25 3 41"},  // west typed positive
        {{"--date=2025-07-15", "--time=20:10", "--lat=-33:52", "--lon=151:12"},
         "15 7 2025 20 10 -33 52 -151 12"},  // the sign with the degrees
        {{"--date", "2000-02-29", "--time", "06:05.5", "--lat", "-0:30", "--lon", "0:30"},
         "29 2 2000 6 5.5 0 -30 0 -30"},  // less than a degree: the sign with the minutes
        {{"--date", "-500-01-01", "--time", "0:0", "--lat", "90", "--lon", "-180"},
         "1 1 -500 0 0 90 0 180 0"},
        // From a clock: UT 21:45:10 at 3 41' W is 21:30:26 solar.
        {{"--utc", "1988-03-05T21:45:10Z", "--lat", "40:25", "--lon", "-3:41"},
         "5 3 1988 21 30 40 25 3 41"},
        {{"--now", "--lat", "40:25", "--lon", "-3:41"}, "5 3 1988 21 30 40 25 3 41"},
        // Sydney, 10 h 4 m 50 s ahead: the next morning.
        {{"--now", "--place", "Sydney"}, "6 3 1988 7 50 -33 52 -151 12"},
        // A place's position in whole minutes: Madrid is 40 25' N, 3 42' W.
        {{"--date", "1988-03-05", "--time", "21:30", "--place", "madrid"},
         "5 3 1988 21 30 40 25 3 42"},
        {{"--date", "1988-03-05", "--time", "21:30", "--place", "Valencia, ES"},
         "5 3 1988 21 30 39 28 0 23"},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve(c.args);
        ASSERT_TRUE(r.typed) << c.args[0] << ": " << r.error;
        EXPECT_EQ(joined(r.typed->answers), c.answers) << c.args[0] << " " << c.args[1];
    }
    // Each answer followed by Enter, after a key at the first page.
    const Resolved madrid = resolve(cases[0].args);
    const std::vector<std::string> keys = entryKeys(*madrid.typed);
    ASSERT_EQ(keys.size(), 1u + 17u + 9u);  // a key, 17 digits, 9 Enters
    EXPECT_EQ(keys[0], " ");
    EXPECT_EQ(keys[1], "5");
    EXPECT_EQ(keys[2], "\r");
    EXPECT_EQ(keys[5], "1");
    EXPECT_EQ(keys.back(), "\r");
}

TEST(ObservationArgs, ClockAndPlaceGiveTheExplicitObservation) {
    const auto same = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        const Resolved ra = resolve(a);
        const Resolved rb = resolve(b);
        ASSERT_TRUE(ra.typed && rb.typed) << ra.error << rb.error;
        const Observation& x = ra.typed->observation;
        const Observation& y = rb.typed->observation;
        EXPECT_EQ(x.day, y.day);
        EXPECT_EQ(x.month, y.month);
        EXPECT_EQ(x.year, y.year);
        EXPECT_EQ(x.hour, y.hour);
        EXPECT_EQ(x.minute, y.minute);
        EXPECT_EQ(x.latitudeDegrees, y.latitudeDegrees);
        EXPECT_EQ(x.latitudeMinutes, y.latitudeMinutes);
        EXPECT_EQ(x.longitude, y.longitude);
        EXPECT_EQ(x.longitudeMinutes, y.longitudeMinutes);
        EXPECT_EQ(ra.typed->answers, rb.typed->answers);
    };
    same({"--utc", "1988-03-05T21:45Z", "--place", "Madrid"},
         {"--date", "1988-03-05", "--time", "21:30", "--lat", "40:25", "--lon", "-3:42"});
    same({"--utc", "2025-07-15T10:05Z", "--place", "Sydney"},
         {"--date", "2025-07-15", "--time", "20:10", "--lat", "-33:52", "--lon", "151:12"});
    // Across the year's end at the dateline's west.
    same({"--utc", "2024-01-01T03:00Z", "--lat", "10:00", "--lon", "-180"},
         {"--date", "2023-12-31", "--time", "15:00", "--lat", "10", "--lon", "-180:00"});
}

// The page's link of an observation, and back through the options.
TEST(ObservationArgs, LinkOfTheObservationOnScreen) {
    struct Case {
        std::vector<std::string> args;
        std::string query;
    };
    const Case cases[] = {
        {{"--date", "1988-03-05", "--time", "21:30", "--lat", "40:25", "--lon", "-3:41"},
         "fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41"},
        {{"--date", "2025-07-15", "--time", "20:10", "--lat", "-33:52", "--lon", "151:12"},
         "fecha=2025-07-15&hora=20:10&lat=-33:52&lon=151:12"},
        {{"--date", "2000-02-29", "--time", "6:5.5", "--lat", "-0:30", "--lon", "0:30"},
         "fecha=2000-02-29&hora=6:5.5&lat=-0:30&lon=0:30"},
        {{"--date", "-500-1-1", "--time", "0:0", "--lat", "90", "--lon", "-180"},
         "fecha=-500-01-01&hora=0:00&lat=90:0&lon=-180:0"},
        {{"--date", "1988-03-05", "--time", "23:59.9", "--lat", "0:0", "--lon", "-0:0.5"},
         "fecha=1988-03-05&hora=23:59.9&lat=0:0&lon=-0:0.5"},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve(c.args);
        ASSERT_TRUE(r.typed) << r.error;
        const std::string query = observationQuery(r.typed->observation);
        EXPECT_EQ(query, c.query);
        // The link's values given back as options type the same answers.
        std::vector<std::string> back;
        const std::pair<const char*, const char*> names[] = {
            {"fecha=", "--date"}, {"hora=", "--time"}, {"lat=", "--lat"}, {"lon=", "--lon"}};
        std::size_t from = 0;
        for (const auto& [key, option] : names) {
            const std::size_t at = query.find(key, from);
            ASSERT_NE(at, std::string::npos) << query;
            const std::size_t end = query.find('&', at);
            back.push_back(option);
            back.push_back(query.substr(at + std::strlen(key), end == std::string::npos ? end : end - at - std::strlen(key)));
            from = at;
        }
        const Resolved again = resolve(back);
        ASSERT_TRUE(again.typed) << again.error;
        EXPECT_EQ(again.typed->answers, r.typed->answers) << query;
    }
    // A day typed with a fraction has no link.
    Observation fraction;
    fraction.day = 5.5f;
    fraction.month = 3;
    fraction.year = 1988;
    EXPECT_EQ(observationQuery(fraction), "");
}

TEST(ObservationArgs, MistakesNameTheArgument) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<std::string> madrid = {"--lat", "40:25", "--lon", "-3:41"};
    auto with = [&madrid](std::vector<std::string> args) {
        args.insert(args.end(), madrid.begin(), madrid.end());
        return args;
    };
    const Case cases[] = {
        {with({"--utc", "1988-03-05 21:45"}), "--utc 1988-03-05 21:45: write the moment"},
        {with({"--utc", "1988-03-05T21:45"}), "--utc 1988-03-05T21:45: write the moment"},
        {with({"--utc", "1987-02-29T10:00Z"}), "--utc 1987-02-29T10:00Z: write the moment"},
        {with({"--utc", "1988-03-05T24:00Z"}), "--utc 1988-03-05T24:00Z: write the moment"},
        {{"--utc", "99999-12-31T20:00Z", "--lat", "0", "--lon", "151"},
         "--utc 99999-12-31T20:00Z (solar date 100000-1-1): the year must be -99999 to 99999"},
        {with({"--utc", "1988-03-05T21:45Z", "--time", "21:30"}), "--utc goes without --date and --time"},
        {with({"--now", "--date", "1988-03-05"}), "--now goes without --utc, --date and --time"},
        {with({"--now=yes"}), "--now takes no value"},
        {with({"--date", "1988-03-05"}), "--time is missing"},
        {{"--now", "--lat", "40:25"}, "--lon is missing"},
        {{"--now"}, "--lat is missing"},
        {{"--now", "--place", "Madrid", "--lat", "40:25"}, "--place goes without --lat and --lon"},
        {{"--now", "--place"}, "--place needs a value"},
        {{"--now", "--place="}, "--place needs a value"},
        {{"--now", "--place", "Atlantis"}, "--place Atlantis: no place of that name"},
        {{"--now", "--place", "Valencia"},
         "--place Valencia: more than one place matches equally well; add the country's code "
         "after a comma, as \"Valencia, VE\". The best:\n  Valencia\tVE\t10.162\t-68.0076\n"
         "  Valencia\tES\t39.4697\t-0.3774"},
        {{"--now", "--place", "San Pedro"},
         "--place San Pedro: more than one place matches equally well; give --lat and --lon "
         "instead. The best:\n  San Pedro\tMX\t25.758\t-100.4028\n  San Pedro\tMX\t18.5\t-92"},
        {{"--now", "--place", "Valencia, FR"}, "--place Valencia, FR: no place of that name; the nearest names:\n  Valencia\tVE"},
        {{"--date", "1988-02-30", "--time", "21:30", "--place", "Madrid"}, "--date 1988-02-30: the day must be 1 to 29"},
        {{"--date", "1988-03-05", "--time", "21:30", "--lat", "91", "--lon", "0"}, "--lat 91: the latitude"},
        {{"--date", "1988-03-05", "--time", "21:30.0000000000000000001", "--lat", "9", "--lon", "0"},
         "--time 21:30.0000000000000000001: 30.0000000000000000001 has more than 20 characters"},
        {{"--date", "1988-03-05", "--time", "21:30", "--lat", "9", "--lon", "0:1.00000000000000000000"},
         "--lon 0:1.00000000000000000000: -1.00000000000000000000 has more than 20 characters"},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve(c.args);
        EXPECT_FALSE(r.typed) << c.named;
        EXPECT_EQ(r.error.substr(0, c.named.size()), c.named) << r.error;
    }
}

// A --place with no gazetteer to ask, or one that cannot be read, is named
// with the reason.
TEST(ObservationArgs, PlaceWithoutAGazetteerNamesWhy) {
    ObservationOptions options;
    options.now = true;
    options.place = "Madrid";
    std::string error;
    EXPECT_FALSE(resolveObservation(options, ObservationSources{}, error));
    EXPECT_EQ(error, "--place Madrid: no gazetteer");
    ObservationSources unreadable;
    unreadable.place = placesFrom([]() -> std::vector<Place> {
        throw ProgramError{kErrorFileNotFound, "Error 53: file not found \"LUGARES\""};
    });
    error.clear();
    EXPECT_FALSE(resolveObservation(options, unreadable, error));
    EXPECT_EQ(error, "--place Madrid: Error 53: file not found \"LUGARES\"");
}

}  // namespace
}  // namespace nv::test
