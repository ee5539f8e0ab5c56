// The observation given on a command line: the answers a person would type
// at the data entry, the solar time from a clock, a place by name, and the
// argument named on a mistake.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/Gazetteer.h"
#include "ephemeris/SolarTime.h"
#include "platform/Errors.h"
#include "startup/ObservationArgs.h"

namespace nv::test {
namespace {

// Fixed sources in place of the system's time and the real gazetteer, so that the answers can be
// written down in the tests. No clock conversion and no zone lookup are set, so a --clock time
// cannot be resolved with these sources alone.
ObservationSources testSources() {
    ObservationSources sources;
    // 1988-03-05 21:45:10 UT.
    sources.unixSeconds = [] { return daysFromCivil(1988, 3, 5) * 86400 + 21 * 3600 + 45 * 60 + 10; };
    // The rows are chosen for their clashes: the two Valencias can be told apart by the country
    // code, the two San Pedros cannot, as both are in MX.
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

// The outcome of a resolution: the typed observation, or none and the message that says why.
struct Resolved {
    std::optional<TypedObservation> typed;
    std::string error;
};

// Does what a program does with its command line: take the options one after another, then resolve
// them together. It stops at the first mistake, so the message a test sees is that of the earliest
// bad argument.
Resolved resolveWith(const std::vector<std::string>& args, const ObservationSources& sources) {
    ObservationOptions options;
    Resolved r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The index goes by reference and is moved past a value given as an argument of its own;
        // the loop's own step then goes on to the next option. False means that the argument is
        // not one of the observation's options.
        if (!takeObservationOption(args, i, options, r.error)) {
            r.error = "not an observation option: " + args[i];
            return r;
        }
        // An option can be recognised and still be wrong, for instance when its value is left out,
        // so a true result is not enough and the message is looked at too.
        if (!r.error.empty()) return r;
    }
    // Options that exclude or need one another can be judged when the whole list is known, so this
    // comes after the loop.
    r.typed = resolveObservation(options, sources, r.error);
    return r;
}

// For the tests that need no zone rules: the time is fixed and the places are the six above.
Resolved resolve(const std::vector<std::string>& args) { return resolveWith(args, testSources()); }

// The test places, the native programs' clock conversion (the tz database),
// and a zone for Madrid and Sydney of the gazetteer and for one position.
ObservationSources clockSources() {
    // Starts from the same fixed time and places, so a result here can differ from that of
    // resolve() through the clock and zone hooks alone.
    ObservationSources sources = testSources();
    sources.clock = programSources("noctivisora").clock;
    sources.zoneClocks = programSources("noctivisora").zoneClocks;
    // Valencia is left without a zone on purpose, and 10 30' N, 66 45' W gets a name that is not
    // in the tz database, so both failures can be tested. Comparing the angles with == works
    // because a half and three quarters are exact in binary.
    sources.zoneFor = [](const Place* place, double latitude,
                         double longitude) -> std::optional<std::string> {
        if (place != nullptr && place->name == "Madrid") return "Europe/Madrid";
        if (place != nullptr && place->name == "Sydney") return "Australia/Sydney";
        if (place == nullptr && latitude == 10.5 && longitude == -66.75) return "Mars/Olympus";
        return std::nullopt;
    };
    return sources;
}

Resolved resolveClock(const std::vector<std::string>& args) {
    return resolveWith(args, clockSources());
}

// Writes a moment in the form used for --utc. The seconds go through %g, so 7 becomes "07" and 44
// stays "44", while a moment off by half a second would show as a fraction and fail the
// comparison.
std::string momentText(const CivilMoment& m) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld-%02d-%02dT%02d:%02d:%02gZ", static_cast<long long>(m.year),
                  m.month, m.day, m.hour, m.minute, m.second);
    return text;
}

// Puts the answers on one line with a space between them, so that a failure shows the whole set at
// once.
std::string joined(const std::vector<std::string>& answers) {
    std::string out;
    for (const std::string& a : answers) out += (out.empty() ? "" : " ") + a;
    return out;
}

// Checks the conversion from options to data entry answers. The options count east as positive and
// the data entry counts west as positive, so the longitude changes its sign: -3:41 is typed as 3
// 41, and 151:12 as -151 12.
TEST(ObservationArgs, AnswersAsAPersonTypesThem) {
    struct Case {
        std::vector<std::string> args;
        std::string answers;
    };
    // Zero degrees cannot carry a minus sign, so below one degree the sign goes to the minutes:
    // -0:30 is typed as 0 -30. The clock cases use four minutes of time for a degree: 3 41' W is
    // 14 min 44 s, and 21:45:10 less that is 21:30:26, typed as 21 30. Places are rounded to the
    // nearest minute: 0.4165 of a degree is 24.99 minutes, typed as 25.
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
        // Stops the test on a failed resolution, because the next line reads the typed
        // observation.
        ASSERT_TRUE(r.typed) << c.args[0] << ": " << r.error;
        EXPECT_EQ(joined(r.typed->answers), c.answers) << c.args[0] << " " << c.args[1];
    }
    // Each answer followed by Enter, after a key at the first page.
    const Resolved madrid = resolve(cases[0].args);
    // The answers as single key presses, in the order in which the data entry asks for them.
    const std::vector<std::string> keys = entryKeys(*madrid.typed);
    ASSERT_EQ(keys.size(), 1u + 17u + 9u);  // a key, 17 digits, 9 Enters
    EXPECT_EQ(keys[0], " ");
    EXPECT_EQ(keys[1], "5");
    EXPECT_EQ(keys[2], "\r");
    // The keys run: space, 5, Enter, 3, Enter, 1. Index 5 is thus the first digit of 1988, which
    // shows that a year is sent digit by digit.
    EXPECT_EQ(keys[5], "1");
    EXPECT_EQ(keys.back(), "\r");
}

TEST(ObservationArgs, ClockAndPlaceGiveTheExplicitObservation) {
    // Resolves two command lines and compares them field by field and by their answers. A failed
    // ASSERT leaves this lambda and not the whole test, so the later pairs are still compared.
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
    // 3 42' W is 14 min 48 s of time, so 21:45 UT is 21:30:12 by the Sun, and the minute is 30.
    same({"--utc", "1988-03-05T21:45Z", "--place", "Madrid"},
         {"--date", "1988-03-05", "--time", "21:30", "--lat", "40:25", "--lon", "-3:42"});
    // 151 12' E is 10 h 4 min 48 s ahead: 10:05 UT becomes 20:09:48, which is rounded up to 20:10.
    // Cutting off the seconds would give 20:09.
    same({"--utc", "2025-07-15T10:05Z", "--place", "Sydney"},
         {"--date", "2025-07-15", "--time", "20:10", "--lat", "-33:52", "--lon", "151:12"});
    // Across the year's end at the dateline's west.
    same({"--utc", "2024-01-01T03:00Z", "--lat", "10:00", "--lon", "-180"},
         {"--date", "2023-12-31", "--time", "15:00", "--lat", "10", "--lon", "-180:00"});
}

// A time on the clock in a zone types the answers of the moment of UT it is,
// and keeps that moment with its seconds.
TEST(ObservationArgs, ClockInAZoneGivesTheSameAsItsUniversalTime) {
    // One moment given in two ways, by a clock in a zone and by UT, with the moment and the
    // answers that both must give.
    struct Case {
        std::vector<std::string> clock;
        std::vector<std::string> utc;
        std::string universal;
        std::string answers;
    };
    // 58 23' W is 3 h 53 min 32 s behind UT, the figure behind the solar times of the first two
    // cases.
    const std::vector<std::string> buenosAires = {"--lat", "-34:36", "--lon", "-58:23"};
    // Takes the arguments by value, so that the position can be appended to a copy while the
    // shared list stays as it is.
    auto at = [](std::vector<std::string> args, const std::vector<std::string>& place) {
        args.insert(args.end(), place.begin(), place.end());
        return args;
    };
    // Half a minute decides the second case: 20:06:28 is rounded to 20:06 and 20:06:58 to 20:07,
    // while the moment keeps its 30 seconds. On 31 October 2027 the clock in Madrid shows 02:30
    // twice, and the offset picks the reading: +02:00 is 00:30 UT and +01:00 is 01:30 UT. The
    // Sydney case crosses a year's end: 13:10 UT plus 10 h 4 min 48 s is 23:14:48, still 31
    // December.
    const Case cases[] = {
        // -03:00 all year: 21:00 is midnight UT, 20:06:28 solar at 58 23' W.
        {at({"--date", "2027-01-15", "--clock", "21:00", "--zone", "America/Argentina/Buenos_Aires"},
            buenosAires),
         at({"--utc", "2027-01-16T00:00Z"}, buenosAires), "2027-01-16T00:00:00Z",
         "15 1 2027 20 6 -34 36 58 23"},
        // The seconds of the clock are kept in the moment; the solar time is to the minute.
        {at({"--date", "2027-01-15", "--clock", "21:00:30", "--zone", "America/Argentina/Buenos_Aires"},
            buenosAires),
         at({"--utc", "2027-01-16T00:00:30Z"}, buenosAires), "2027-01-16T00:00:30Z",
         "15 1 2027 20 7 -34 36 58 23"},
        // Madrid in summer, its zone from the place: +02:00.
        {{"--date", "2027-07-01", "--clock", "23:00", "--place", "Madrid"},
         {"--utc", "2027-07-01T21:00Z", "--place", "Madrid"}, "2027-07-01T21:00:00Z",
         "1 7 2027 20 45 40 25 3 42"},
        {{"--date", "2027-07-01", "--clock", "23:00", "--zone", "Europe/Madrid", "--lat", "40:25",
          "--lon", "-3:42"},
         {"--utc", "2027-07-01T21:00Z", "--lat", "40:25", "--lon", "-3:42"}, "2027-07-01T21:00:00Z",
         "1 7 2027 20 45 40 25 3 42"},
        // Each reading of the hour that happens twice.
        {{"--date", "2027-10-31", "--clock", "02:30+02:00", "--place", "Madrid"},
         {"--utc", "2027-10-31T00:30Z", "--place", "Madrid"}, "2027-10-31T00:30:00Z",
         "31 10 2027 0 15 40 25 3 42"},
        {{"--date", "2027-10-31", "--clock", "02:30+01:00", "--place", "Madrid"},
         {"--utc", "2027-10-31T01:30Z", "--place", "Madrid"}, "2027-10-31T01:30:00Z",
         "31 10 2027 1 15 40 25 3 42"},
        // Ten past midnight on New Year's Day in Sydney (+11:00) is still the
        // last day of the year by the Sun there.
        {{"--date", "2027-01-01", "--clock", "0:10", "--place", "Sydney"},
         {"--utc", "2026-12-31T13:10Z", "--place", "Sydney"}, "2026-12-31T13:10:00Z",
         "31 12 2026 23 15 -33 52 -151 12"},
        // Madrid's local mean time before 1901, -00:14:44: 11:59:56 solar at 3 42' W.
        {{"--date", "1850-07-01", "--clock", "12:00", "--place", "Madrid"},
         {"--utc", "1850-07-01T12:14:44Z", "--place", "Madrid"}, "1850-07-01T12:14:44Z",
         "1 7 1850 12 0 40 25 3 42"},
    };
    for (const Case& c : cases) {
        // Both forms go through the same sources, so the place and its zone are the same and a
        // difference can come from the clock conversion alone.
        const Resolved clock = resolveClock(c.clock);
        const Resolved utc = resolveClock(c.utc);
        // The clock lists begin with --date, its value, --clock and its value, so index 3 is the
        // time that names the case in a failure. A new case has to keep that order.
        ASSERT_TRUE(clock.typed) << c.clock[3] << ": " << clock.error;
        ASSERT_TRUE(utc.typed) << c.utc[1] << ": " << utc.error;
        EXPECT_EQ(joined(clock.typed->answers), c.answers) << c.clock[3];
        EXPECT_EQ(clock.typed->answers, utc.typed->answers) << c.clock[3];
        // The moment is optional, so it is checked before the two lines below read it.
        ASSERT_TRUE(clock.typed->universal && utc.typed->universal);
        EXPECT_EQ(momentText(*clock.typed->universal), c.universal) << c.clock[3];
        EXPECT_EQ(momentText(*utc.typed->universal), c.universal) << c.utc[1];
    }
    // The moment of --now too; none for a solar time typed.
    const Resolved now = resolve({"--now", "--place", "Madrid"});
    ASSERT_TRUE(now.typed && now.typed->universal) << now.error;
    EXPECT_EQ(momentText(*now.typed->universal), "1988-03-05T21:45:10Z");
    const Resolved solar =
        resolve({"--date", "1988-03-05", "--time", "21:30", "--lat", "40:25", "--lon", "-3:41"});
    ASSERT_TRUE(solar.typed) << solar.error;
    // A solar time at a bare position carries no moment of UT, even though one could be worked out
    // from the longitude.
    EXPECT_FALSE(solar.typed->universal);
}

// The zone hook is asked with the place found, or with the position given.
TEST(ObservationArgs, ZoneAskedOfThePlaceOrThePosition) {
    // One call of the zone hook, with the place written as "name,country", or empty when the
    // position came as numbers.
    struct Asked {
        std::string place;
        double latitude = 0, longitude = 0;
    };
    // The hook holds a reference to this list, so the list has to live as long as the sources are
    // in use.
    std::vector<Asked> asked;
    ObservationSources sources = clockSources();
    sources.zoneFor = [&asked](const Place* place, double latitude,
                               double longitude) -> std::optional<std::string> {
        asked.push_back({place != nullptr ? place->name + "," + place->country : "", latitude, longitude});
        // A zone that exists, whatever is asked, so that the resolutions succeed and the arguments
        // of the call are what is tested.
        return "Europe/Madrid";
    };
    // The country matters here: the other Valencia has the same name and a different position, and
    // the hook must get the one that was chosen.
    ASSERT_TRUE(resolveWith({"--date", "2027-07-01", "--clock", "23:00", "--place", "Valencia, ES"},
                            sources).typed);
    ASSERT_TRUE(resolveWith({"--date", "2027-07-01", "--clock", "23:00", "--lat", "-33:30", "--lon",
                             "-3:45"}, sources).typed);
    // Not asked when --zone gives it.
    ASSERT_TRUE(resolveWith({"--date", "2027-07-01", "--clock", "23:00", "--zone", "UTC", "--lat",
                             "1", "--lon", "2"}, sources).typed);
    // Three resolutions and two calls: the one with --zone UTC must not have asked.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].place, "Valencia,ES");
    // The hook gets the gazetteer's own figures and not the whole minutes that are typed: 39 28'
    // would be 39.4667.
    EXPECT_DOUBLE_EQ(asked[0].latitude, 39.4697);
    EXPECT_DOUBLE_EQ(asked[0].longitude, -0.3774);
    EXPECT_EQ(asked[1].place, "");
    // The sign covers the minutes as well: -33:30 is -33.5 and not -32.5. The longitude comes with
    // east positive, as in the options, and not in the west positive form of the answers.
    EXPECT_DOUBLE_EQ(asked[1].latitude, -33.5);
    EXPECT_DOUBLE_EQ(asked[1].longitude, -3.75);
}

// The zone an observation comes with, for the panel, and its moment to the
// second: none for a solar time or a moment of UT at a bare position.
TEST(ObservationArgs, TheZoneAndMomentAnObservationComesWith) {
    // This hook knows a zone for whatever it is asked. An empty zone in the cases below therefore
    // comes from the kind of observation and not from a failed lookup.
    ObservationSources sources = clockSources();
    sources.zoneFor = [](const Place* place, double, double) -> std::optional<std::string> {
        return place != nullptr ? place->zone : "America/Argentina/Buenos_Aires";
    };
    // The same second as the fixed time of the test sources, written out again so that the --now
    // cases compare against a figure of their own.
    const std::int64_t now = daysFromCivil(1988, 3, 5) * 86400 + 21 * 3600 + 45 * 60 + 10;
    const std::int64_t july = daysFromCivil(2027, 7, 1) * 86400;
    // The zone expected for the panel, empty for none, and the moment in seconds since 1970; the
    // moment is not looked at when the zone is empty.
    struct Case {
        std::vector<std::string> args;
        std::string zone;
        std::int64_t moment;
    };
    // A degree of longitude is 240 seconds of time. Madrid's 3 42' W is 3.7 degrees or 888
    // seconds, so 21:00 solar is 21:14:48 UT; 2 degrees east is 8 minutes the other way, 20:52 UT.
    // At a bare position, --now gets the zone of the hook, while --utc and a solar time get none
    // unless --zone is given.
    const std::vector<Case> cases = {
        {{"--date", "2027-07-01", "--clock", "23:00:07", "--place", "Madrid"}, "Europe/Madrid",
         july + 21 * 3600 + 7},
        {{"--utc", "2027-07-01T21:00:29Z", "--place", "Sydney"}, "Australia/Sydney",
         july + 21 * 3600 + 29},
        // A solar time: the moment at the place's longitude (21:00 + 3.7026 / 15 h).
        {{"--date", "2027-07-01", "--time", "21:00", "--place", "Madrid"}, "Europe/Madrid",
         july + 21 * 3600 + std::llround((3 + 42.0 / 60) * 240)},
        {{"--now", "--lat", "-34:36", "--lon", "-58:23"}, "America/Argentina/Buenos_Aires", now},
        {{"--now", "--lat", "-34:36", "--lon", "-58:23", "--zone", "Asia/Kathmandu"},
         "Asia/Kathmandu", now},
        {{"--date", "2027-07-01", "--time", "21:00", "--lat", "1", "--lon", "2", "--zone", "UTC"},
         "UTC", july + 21 * 3600 - 8 * 60},
        {{"--utc", "2027-07-01T21:00Z", "--lat", "-34:36", "--lon", "-58:23"}, "", 0},
        {{"--date", "2027-07-01", "--time", "21:00", "--lat", "1", "--lon", "2"}, "", 0},
    };
    for (const Case& c : cases) {
        const Resolved r = resolveWith(c.args, sources);
        ASSERT_TRUE(r.typed) << r.error;
        const WallClock& clock = r.typed->wallClock;
        EXPECT_EQ(clock.zone, c.zone) << c.args[0];
        // The reading function and the zone's name come together: a clock with one and not the
        // other would fail here.
        EXPECT_EQ(static_cast<bool>(clock.read), !c.zone.empty());
        // Without a zone there is no clock to read, so its moment and observation are not
        // compared.
        if (c.zone.empty()) continue;
        EXPECT_EQ(clock.unixSeconds, c.moment) << c.args[0] << " " << c.zone;
        // The clock keeps the observation it was made for, and it must be the one that was
        // resolved.
        EXPECT_TRUE(sameObservation(clock.observation, r.typed->observation));
    }
}

// The messages are compared whole, since they tell the user what to type instead. They cover times
// that the clock skips or shows twice, offsets that do not fit the zone, unknown zones and options
// that exclude one another.
TEST(ObservationArgs, ClockMistakesNameTheArgument) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<std::string> madrid = {"--lat", "40:25", "--lon", "-3:41"};
    // Puts the position after the options of the case. This is why a --clock at the end of a list
    // is followed by --lat, and the message says that --lat is an option.
    auto with = [&madrid](std::vector<std::string> args) {
        args.insert(args.end(), madrid.begin(), madrid.end());
        return args;
    };
    // The common ending of the messages for a badly written time; the loop below puts the bad
    // value in front of it.
    const std::string format =
        ": write the time on the clock as HH:MM or HH:MM:SS, with the offset of its reading from "
        "UTC when it must be told, as 21:00 or 02:30+02:00";
    // A vector and not an array, because the badly written times are appended below. An unknown
    // zone is blamed on --zone when the user gave it, and on --clock with the zone in brackets
    // when the hook found it. Where 2:30:15 happens twice, the explanation writes the hour as 02,
    // but the suggested values repeat the time as it was typed.
    std::vector<Case> cases = {
        {with({"--date", "2027-03-28", "--clock", "02:30", "--zone", "Europe/Madrid"}),
         "--clock 02:30: 02:30 does not exist in Europe/Madrid on 2027-03-28: the clocks go from "
         "02:00 to 03:00"},
        {with({"--date", "2027-10-31", "--clock", "02:30", "--zone", "Europe/Madrid"}),
         "--clock 02:30: 02:30 happens twice in Europe/Madrid on 2027-10-31: at +02:00 and at "
         "+01:00; give --clock 02:30+02:00 or 02:30+01:00"},
        {with({"--date", "2027-10-31", "--clock", "2:30:15", "--zone", "Europe/Madrid"}),
         "--clock 2:30:15: 02:30:15 happens twice in Europe/Madrid on 2027-10-31: at +02:00 and at "
         "+01:00; give --clock 2:30:15+02:00 or 2:30:15+01:00"},
        {with({"--date", "2027-10-31", "--clock", "02:30+03:00", "--zone", "Europe/Madrid"}),
         "--clock 02:30+03:00: 02:30+03:00 is no reading of Europe/Madrid on 2027-10-31: 02:30 "
         "there is at +02:00 or at +01:00"},
        {with({"--date", "2027-07-01", "--clock", "21:00-03:00", "--zone", "Europe/Madrid"}),
         "--clock 21:00-03:00: 21:00-03:00 is no reading of Europe/Madrid on 2027-07-01: 21:00 "
         "there is at +02:00"},
        {with({"--date", "2027-07-01", "--clock", "21:00", "--zone", "Europe/Madird"}),
         "--zone Europe/Madird: no zone of that name in the tz database"},
        {{"--date", "2027-07-01", "--clock", "21:00", "--lat", "10:30", "--lon", "-66:45"},
         "--clock 21:00 (zone Mars/Olympus): no zone of that name in the tz database"},
        {with({"--date", "2027-07-01", "--clock", "21:00"}),
         "--clock 21:00: no time zone is known for 40:25, -3:41 (north and east positive); give "
         "the clock's zone with --zone NAME, a zone of the tz database such as Europe/Madrid"},
        {{"--date", "2027-07-01", "--clock", "21:00", "--place", "Valencia, ES"},
         "--clock 21:00: no time zone is known for 39:28, -0:23 (north and east positive); give "
         "the clock's zone with --zone NAME, a zone of the tz database such as Europe/Madrid"},
        {with({"--date", "2040-07-01", "--clock", "21:00", "--zone", "Europe/Madrid"}),
         "--date 2040-07-01: the zone rules of the tz database cover the years -9999 to 2037 "
         "(later changes of the clocks are not in them)"},
        {with({"--date", "2027-02-29", "--clock", "21:00", "--zone", "Europe/Madrid"}),
         "--date 2027-02-29: the day must be 1 to 28 in that month"},
        {with({"--clock", "21:00", "--zone", "Europe/Madrid"}),
         "--clock 21:00: give the day on the clock with --date"},
        {with({"--date", "2027-07-01", "--clock", "21:00", "--time", "21:00"}),
         "--clock goes without --time, --utc and --now"},
        {with({"--clock", "21:00", "--utc", "2027-07-01T21:00Z"}),
         "--clock goes without --time, --utc and --now"},
        {with({"--clock", "21:00", "--now"}), "--clock goes without --time, --utc and --now"},
        // A zone for the panel is checked as one for a clock.
        {with({"--date", "2027-07-01", "--time", "21:00", "--zone", "Europe/Madird"}),
         "--zone Europe/Madird: no zone of that name in the tz database"},
        {with({"--now", "--zone", "europe/madrid"}),
         "--zone europe/madrid: no zone of that name in the tz database"},
        {{"--lat", "40:25", "--lon", "-3:41", "--date", "2027-07-01", "--clock"},
         "--clock needs a value"},
        {with({"--date", "2027-07-01", "--clock"}), "--clock needs a value (--lat is an option)"},
        {with({"--date", "2027-07-01", "--clock", "21:00", "--zone="}), "--zone needs a value"},
        {with({"--date", "2027-07-01", "--clock", "--zone", "UTC"}),
         "--clock needs a value (--zone is an option)"},
    };
    // Near misses of the format: one or three digits for the minutes, an hour of 24, a 60 in the
    // minutes or seconds, an offset without its minutes or as large as a day, a Z, and blanks at
    // either end. An hour of one digit is not among them: 2:30:15 above is read as a time.
    for (const char* bad : {"21", "21:0", "21:000", "24:00", "123:00", "21:60", "21:00:60", "21:00:5",
                            "21:00+2", "21:00+02:60", "21:00+24:00", "21:00+02", "21:00Z",
                            "21:00:00:00", "+02:00", "2100", "21:00+-01:00", "21:00+", "-1:00",
                            ":30", "21:", " 21:00", "21:00 "}) {
        // A zone is given in each of these, so that a missing zone cannot be what is complained
        // of.
        cases.push_back({with({"--date", "2027-07-01", "--clock", bad, "--zone", "UTC"}),
                         std::string("--clock ") + bad + format});
    }
    for (const Case& c : cases) {
        const Resolved r = resolveClock(c.args);
        EXPECT_FALSE(r.typed) << c.error;
        // Equality and not a search, so a change of wording in one of these messages has to be
        // made here too.
        EXPECT_EQ(r.error, c.error);
    }
    // A build without the zone rules (the page) converts no clock times.
    const Resolved page = resolve(with({"--date", "2027-07-01", "--clock", "21:00", "--zone", "UTC"}));
    EXPECT_FALSE(page.typed);
    // resolve() has no clock conversion among its sources. The message must say so and name the
    // options that still work, and not blame the zone, which is a good one.
    EXPECT_EQ(page.error, "--clock 21:00: this build converts no clock times; give --time or --utc");
}

// The page's link of an observation, and back through the options.
TEST(ObservationArgs, LinkOfTheObservationOnScreen) {
    // The options of an observation and the link that it should give.
    struct Case {
        std::vector<std::string> args;
        std::string query;
    };
    // The link counts north and east as positive, like the options and unlike the answers. The
    // month and the day get two digits, so -500-1-1 becomes -500-01-01, and a sign is kept on zero
    // degrees, as in -0:30, where it would otherwise be lost.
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
        // The pairs stand in the order of the link, because the search below goes forward through
        // the text and does not return to its start.
        const std::pair<const char*, const char*> names[] = {
            {"fecha=", "--date"}, {"hora=", "--time"}, {"lat=", "--lat"}, {"lon=", "--lon"}};
        std::size_t from = 0;
        for (const auto& [key, option] : names) {
            const std::size_t at = query.find(key, from);
            ASSERT_NE(at, std::string::npos) << query;
            // The last value has no & after it, so the result is npos there, and as a length for
            // substr npos means up to the end.
            const std::size_t end = query.find('&', at);
            back.push_back(option);
            // For the first date: the key starts at 0 and is 6 characters long, the & is at 16, so
            // the value is 16 - 0 - 6 = 10 characters, 1988-03-05.
            back.push_back(query.substr(at + std::strlen(key), end == std::string::npos ? end : end - at - std::strlen(key)));
            from = at;
        }
        const Resolved again = resolve(back);
        ASSERT_TRUE(again.typed) << again.error;
        // The answers are compared and not the texts of the options, since the link may write a
        // value differently: a latitude of 90 comes back as 90:0.
        EXPECT_EQ(again.typed->answers, r.typed->answers) << query;
    }
    // A day typed with a fraction has no link.
    Observation fraction;
    // Half a day cannot be written as YEAR-MONTH-DAY, so no link could bring this observation
    // back.
    fraction.day = 5.5f;
    fraction.month = 3;
    fraction.year = 1988;
    // An empty text stands for no link, and a caller has to check for it before using the result.
    EXPECT_EQ(observationQuery(fraction), "");
}

// The messages for the options other than --clock. The beginning of each is compared, which has to
// name the argument and, where there is one, the value as it was given.
TEST(ObservationArgs, MistakesNameTheArgument) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<std::string> madrid = {"--lat", "40:25", "--lon", "-3:41"};
    // The position goes last, so the cases that test something else have a complete place and
    // cannot fail for the lack of one.
    auto with = [&madrid](std::vector<std::string> args) {
        args.insert(args.end(), madrid.begin(), madrid.end());
        return args;
    };
    // The year is checked on the solar date: 151 degrees east is 10 h 4 min ahead, so 20:00 on the
    // last day of 99999 is already 1 January 100000 there. The too long longitude is quoted with a
    // minus sign because the limit of 20 characters is on the answer to be typed, where east is
    // negative. In the escape case the expected text holds a backslash, an x and two digits in
    // place of the control character.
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
        // A country of the gazetteer without that name: the nearest names.
        {{"--now", "--place", "Valencia, AU"}, "--place Valencia, AU: no place of that name; the nearest names:\n  Valencia\tVE"},
        {{"--now", "--place", "Valencia, EP"},
         "--place Valencia, EP: no place of the gazetteer lies in the country EP (give the "
         "country's two-letter code, as ES or MX)"},
        {{"--date", "1988-02-30", "--time", "21:30", "--place", "Madrid"}, "--date 1988-02-30: the day must be 1 to 29"},
        {{"--date", "1988-03-05", "--time", "21:30", "--lat", "91", "--lon", "0"}, "--lat 91: the latitude"},
        {{"--date", "1988-03-05", "--time", "21:30.0000000000000000001", "--lat", "9", "--lon", "0"},
         "--time 21:30.0000000000000000001: 30.0000000000000000001 has more than 20 characters"},
        {{"--date", "1988-03-05", "--time", "21:30", "--lat", "9", "--lon", "0:1.00000000000000000000"},
         "--lon 0:1.00000000000000000000: -1.00000000000000000000 has more than 20 characters"},
        // Given twice: neither value is taken.
        {with({"--date", "1988-03-05", "--time", "21:30", "--lat", "-33:52"}), "--lat is given twice"},
        {{"--now", "--now", "--place", "Madrid"}, "--now is given twice"},
        {with({"--utc", "1988-03-05T21:45Z", "--utc=1988-03-06T21:45Z"}), "--utc is given twice"},
        // Digits too many for a day or a month: each blamed as what it is.
        {with({"--date", "1988-03-99999999999999999999", "--time", "21:30"}),
         "--date 1988-03-99999999999999999999: the day must be 1 to 31 in that month"},
        {with({"--date", "1988-99999999999999999999-05", "--time", "21:30"}),
         "--date 1988-99999999999999999999-05: the month must be 1 to 12"},
        // What a terminal would obey is shown escaped; a long value is cut.
        {{"--now", "--place", "Ma\x1B[31mdrid"}, "--place Ma\\x1B[31mdrid: no place of that name"},
        {{"--now", "--place", std::string(131000, 'x')},
         "--place " + std::string(40, 'x') + "\u2026: no place of that name"},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve(c.args);
        EXPECT_FALSE(r.typed) << c.named;
        // Compares as many characters as the case gives, so a case can end before the rest of a
        // long message. A message shorter than that gives a shorter text and fails without reading
        // past its end.
        EXPECT_EQ(r.error.substr(0, c.named.size()), c.named) << r.error;
    }
}

// A --place with no gazetteer to ask, or one that cannot be read, is named
// with the reason.
TEST(ObservationArgs, PlaceWithoutAGazetteerNamesWhy) {
    // The options are filled in directly, without going through the argument list, as it is the
    // lookup of the place that is tested.
    ObservationOptions options;
    options.now = true;
    options.place = "Madrid";
    std::string error;
    // Sources made empty have no place hook. That must give a message with the place's name and
    // not a call of an empty function.
    EXPECT_FALSE(resolveObservation(options, ObservationSources{}, error));
    EXPECT_EQ(error, "--place Madrid: no gazetteer");
    ObservationSources unreadable;
    // The loader fails as it would for a missing file. The exception must not come out of
    // resolveObservation, and its text becomes the reason in the message. The return type is
    // written out because a lambda that just throws would be taken to return nothing.
    unreadable.place = placesFrom([]() -> std::vector<Place> {
        throw ProgramError{kErrorFileNotFound, "Error 53: file not found \"LUGARES\""};
    });
    // Emptied so that the text compared below cannot be left over from the first call.
    error.clear();
    EXPECT_FALSE(resolveObservation(options, unreadable, error));
    EXPECT_EQ(error, "--place Madrid: Error 53: file not found \"LUGARES\"");
}

}  // namespace
}  // namespace nv::test
