// The exporter in the precise sky: its CSV against the reference places, the
// panel's mark, refraction, the tonight list against the reference events,
// and the arguments it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/Tonight.h"
#include "ephemeris/PreciseFrames.h"
#include "ephemeris/PreciseSky.h"
#include "ephemeris/SolarTime.h"
#include "startup/ChartCommand.h"
#include "startup/Startup.h"
#include "support/ChartCommandRun.h"
#include "text/PrintfNumbers.h"

namespace nv::test {
namespace {

// Runs the chart command in-process through chartCommand and compares what it writes (CSV, SVG,
// the night's list, error text, exit status) with reference tables or with values computed
// directly from the precise library. The table tests read rows with table, turn the first row of a
// case into arguments with placeArguments and angle, run the command and match output rows to
// reference rows by object name. The Madrid tests start from one argument list and append options
// with madridWith. The tests share no mutable state, so they can run in any order. Tests that loop
// over output rows usually also check a count, because a loop over no rows would pass in silence.
CommandRun run(std::vector<std::string> args) { return chartCommand(std::move(args)); }

// Reads a whole table from the directory the build names in NV_SKY_TABLES_DIR and splits it with
// csvRows. Callers convert fields to numbers from the first row on, so the rows must come without
// a header line.
std::vector<std::vector<std::string>> table(const std::string& name) {
    std::ifstream in(std::string(NV_SKY_TABLES_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return csvRows(text.str());
}

// "D:M" of a whole number of minutes of arc, with the sign in front.
std::string angle(double degrees) {
    // Rounding to whole minutes before splitting keeps the minutes below 60: 40.4167 degrees is
    // 2425 minutes, hence "40:25". The sign is put on as text because the integer division would
    // lose it for angles under a degree: -0.5 must give "-0:30".
    const long total = std::lround(std::fabs(degrees) * 60);
    return std::string(degrees < 0 ? "-" : "") + std::to_string(total / 60) + ":" +
           std::to_string(total % 60);
}

// The command-line arguments of a reference row (year, month, day, solar
// hours, latitude, longitude west at fields from `first`).
std::vector<std::string> placeArguments(const std::vector<std::string>& r, bool withTime) {
    // The command line wants two-digit months and days, so they pass through stoi and are padded:
    // month "3" becomes "03". The year is copied as the table has it.
    char date[32];
    std::snprintf(date, sizeof date, "%s-%02d-%02d", r[1].c_str(), std::stoi(r[2]), std::stoi(r[3]));
    std::vector<std::string> args = {"--date", date};
    std::size_t lat = 4;
    if (withTime) {
        // The table holds decimal hours. They are rounded as a total of minutes, so that 21.5
        // gives 1290 and "21:30", and 21.999 gives "22:00" instead of "21:60".
        const long minutes = std::lround(std::stod(r[4]) * 60);
        char time[48];
        std::snprintf(time, sizeof time, "%ld:%02ld", minutes / 60, minutes % 60);
        args.insert(args.end(), {"--time", time});
        // With a time in field 4 the latitude moves to field 5 and the longitude to 6; without one
        // they are fields 4 and 5. Callers that read the row themselves must count the same way.
        lat = 5;
    } else {
        args.insert(args.end(), {"--time", "12:00"});
    }
    // The table counts longitude positive to the west and the command line positive to the east,
    // hence the minus sign: 3.6833 west becomes "-3:41".
    args.insert(args.end(), {"--lat", angle(std::stod(r[lat])), "--lon", angle(-std::stod(r[lat + 1]))});
    return args;
}

// Runs one chart per case number 0 to 11 and compares the objects that stand in both the chart and
// the table. Each case number needs at least one row in the table, since the place and time are
// taken from its first row.
TEST(PreciseExport, csvHoldsTheReferencePlaces) {
    const auto reference = table("reference-sky.csv");
    double worst = 0;
    int compared = 0;
    for (int c = 0; c < 12; ++c) {
        std::map<std::string, std::pair<double, double>> expected;
        std::vector<std::string> first;
        for (const auto& r : reference) {
            if (std::stoi(r[0]) != c) continue;
            if (first.empty()) first = r;
            // Keyed by object name, with altitude first and azimuth second, both in degrees.
            expected[r[7]] = {std::stod(r[10]), std::stod(r[11])};
        }
        std::vector<std::string> args = placeArguments(first, true);
        args.insert(args.end(), {"--precise", "--csv", "-"});
        const CommandRun out = run(args);
        ASSERT_EQ(out.status, 0) << out.err;
        for (const auto& row : csvRows(out.out)) {
            ASSERT_EQ(row.size(), 7u);
            const auto it = expected.find(row[1]);
            // The chart may show objects the table has no place for; these are passed over and not
            // counted.
            if (it == expected.end()) continue;
            const double alt = std::stod(row[5]);
            const double dAlt = std::fabs(alt - it->second.first);
            // The remainder takes the short way round north: 359.999 against 0.001 differs by
            // 0.002, not by 359.998. The cosine of the altitude turns the azimuth difference into
            // an angle on the sky, because near the zenith a tiny shift is a large change of
            // azimuth.
            const double dAz = std::fabs(std::remainder(std::stod(row[6]) - it->second.second, 360.0)) *
                               std::cos(alt * precise::kDegree);
            EXPECT_LT(dAlt, 0.01) << "case " << c << " " << row[1];
            EXPECT_LT(dAz, 0.01) << "case " << c << " " << row[1];
            worst = std::fmax(worst, std::fmax(dAlt, dAz));
            ++compared;
        }
    }
    // Guards the comparison itself: if the names in the CSV and the table stopped matching, each
    // row would be skipped and no difference would be seen.
    EXPECT_GT(compared, 40);
    std::printf("%d objects of the exported CSV, at most %.4f degrees off\n", compared, worst);
}

// The order matters to users of this list: the time is element 3, and the eight elements end where
// appended options begin. The refraction test relies on both positions.
const std::vector<std::string> kMadrid = {"--date", "1988-03-05", "--time", "21:30",
                                          "--lat", "40:25", "--lon", "-3:41"};

std::vector<std::string> madridWith(std::initializer_list<std::string> more) {
    std::vector<std::string> args = kMadrid;
    args.insert(args.end(), more);
    return args;
}

TEST(PreciseExport, thePanelSaysWhichSkyItIs) {
    // mkdtemp writes the finished name over the six X's, so this has to be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/nv-precise-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string svg = std::string(name) + "/chart.svg";
    auto svgText = [&](bool precise) {
        std::vector<std::string> args = madridWith({"--svg", svg});
        if (precise) args.emplace_back("--precise");
        // EXPECT and not ASSERT, because the lambda returns a string and a fatal assertion can
        // only return from a void function.
        EXPECT_EQ(run(args).status, 0);
        std::ifstream in(svg);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Both runs write the same path, and each text is read back before the next run overwrites it.
    // The mark must be the whole content of an element when present, but when absent not even the
    // bare words may occur.
    EXPECT_NE(svgText(true).find(">CIELO PRECISO<"), std::string::npos);
    EXPECT_EQ(svgText(false).find("CIELO PRECISO"), std::string::npos);
    // The file goes first, since a directory can be removed only when it is empty.
    std::remove(svg.c_str());
    std::remove(name);
}

TEST(PreciseExport, refractionLiftsEachObjectBySaemundssonsAmount) {
    const auto airless = csvRows(run(madridWith({"--precise", "--csv", "-"})).out);
    const auto refracted = csvRows(run(madridWith({"--precise", "--refraction", "--csv", "-"})).out);
    std::map<std::string, double> lifted;
    // Row field 5 is the altitude. Refraction can bring in objects the airless chart lacks, so the
    // loop below walks the airless rows and looks each one up here.
    for (const auto& row : refracted) lifted[row[1]] = std::stod(row[5]);
    int compared = 0;
    for (const auto& row : airless) {
        const double alt = std::stod(row[5]);
        // The check with count has to precede the indexing below, which would quietly insert a
        // missing name with altitude 0.
        ASSERT_TRUE(lifted.count(row[1])) << row[1] << " sank";
        // precise::refraction takes the airless altitude in radians and returns radians, so the
        // degrees are converted on the way in and out.
        const double expected = alt + precise::refraction(alt * precise::kDegree) / precise::kDegree;
        // Both altitudes are read from text with three decimals. Each may be off by 0.0005 from
        // rounding, 0.001 together, and the tolerance leaves a little over that.
        EXPECT_NEAR(lifted[row[1]], expected, 0.0011) << row[1];
        ++compared;
    }
    EXPECT_GT(compared, 50);
    // Near the horizon the lift is about a quarter of a degree and more:
    // Jupiter stands 0.22 degrees up in the airless sky.
    EXPECT_GT(lifted["JUPITER"] - 0.223, 0.3);
    // Two minutes later the air lifts a setting object from below the horizon
    // into the chart.
    std::vector<std::string> later = madridWith({"--precise", "--csv", "-"});
    later[3] = "21:32";
    const std::size_t below = csvRows(run(later).out).size();
    // Position 8 is just after the longitude's value and before --precise, so this also shows that
    // --refraction may come ahead of the option it depends on.
    later.insert(later.begin() + 8, "--refraction");
    EXPECT_EQ(csvRows(run(later).out).size(), below + 1);
}

// For six nights, checks each listed event against the table to within a minute, then the order of
// objects, the columns and the solar time. The equal counts at the end catch events the list
// leaves out.
TEST(PreciseExport, tonightMatchesTheReferenceEvents) {
    const auto reference = table("reference-events.csv");
    const char* const names[] = {"SOL", "LUNA", "MERCURIO", "VENUS", "MARTE", "JUPITER", "SATURNO"};
    for (int night = 0; night < 6; ++night) {
        // A multimap, because an object can have the same event twice in one night; a plain map
        // would keep just one time and the count at the end would come out short.
        std::multimap<std::string, double> expected;
        std::vector<std::string> first;
        for (const auto& r : reference) {
            if (std::stoi(r[0]) != night) continue;
            if (first.empty()) first = r;
            expected.emplace(r[6] + " " + r[7], std::stod(r[8]));
        }
        std::vector<std::string> args = placeArguments(first, false);
        args.insert(args.end(), {"--tonight", "-"});
        const CommandRun out = run(args);
        ASSERT_EQ(out.status, 0) << out.err;
        ASSERT_EQ(out.out.substr(0, out.out.find('\n')),
                  "object,event,utc,solar_time,altitude_degrees,azimuth_degrees,illuminated,"
                  "clock_time,zone");
        const std::regex iso(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)Z)");
        std::size_t order = 0;
        std::size_t rows = 0;
        for (const auto& row : csvRows(out.out)) {
            ASSERT_EQ(row.size(), 9u);
            // No zone at a bare position with a solar time.
            EXPECT_EQ(row[7] + row[8], "");
            // The objects in the program's order.
            while (order < 7 && row[0] != names[order]) ++order;
            ASSERT_LT(order, 7u) << row[0] << " out of order";
            // The illuminated column is filled for the Moon and empty for the others, also in the
            // rows that have no time and are skipped next.
            EXPECT_EQ(row[6].empty(), row[0] != "LUNA") << row[0];
            if (row[1] == "always_up" || row[1] == "never_up") continue;
            std::smatch m;
            ASSERT_TRUE(std::regex_match(row[2], m, iso)) << row[2];
            // The Julian day of the date plus the time of day as a fraction of a day: 18:00:00
            // adds 0.75.
            const double jd = precise::julianDayOfDate(std::stod(m[1]), std::stod(m[2]), std::stod(m[3])) +
                              (std::stod(m[4]) + std::stod(m[5]) / 60 + std::stod(m[6]) / 3600) / 24;
            bool found = false;
            auto [a, b] = expected.equal_range(row[0] + " " + row[1]);
            // Days times 1440 are minutes, so an event has to lie less than one minute from a
            // reference event of the same object and kind.
            for (auto it = a; it != b; ++it) found = found || std::fabs(it->second - jd) * 1440 < 1;
            EXPECT_TRUE(found) << "night " << night << " " << row[0] << " " << row[1] << " " << row[2];
            // Solar time is UT less the longitude's four minutes a degree.
            const double solar = (std::stod(m[4]) * 60 + std::stod(m[5]) + std::stod(m[6]) / 60) -
                                 std::stod(first[5]) * 4;
            const double shown = std::stod(row[3].substr(0, 2)) * 60 + std::stod(row[3].substr(3));
            // The column shows whole minutes, so rounding alone may account for 0.5. The remainder
            // joins the two sides of midnight: -10 computed against 1430 shown is a difference of
            // 0.
            EXPECT_NEAR(std::remainder(solar - shown, 1440.0), 0, 0.51) << row[3];
            ++rows;
        }
        EXPECT_EQ(rows, expected.size()) << "night " << night;
    }
}

TEST(PreciseExport, tonightAtThePoles) {
    // 78 N: the midsummer Sun never sets, no twilight at all; at midwinter it
    // never rises.
    const CommandRun summer = run({"--date", "2024-06-21", "--time", "12:00", "--lat", "78:00",
                                   "--lon", "15:36", "--tonight", "-"});
    ASSERT_EQ(summer.status, 0);
    // Nine fields, of which the seven after the event are empty: a state that lasts all night has
    // no time, place or clock reading.
    EXPECT_NE(summer.out.find("\nSOL,always_up,,,,,,,\n"), std::string::npos) << summer.out;
    EXPECT_EQ(summer.out.find("SOL,rise"), std::string::npos);
    EXPECT_EQ(summer.out.find("dusk"), std::string::npos);
    const CommandRun winter = run({"--date", "2024-12-21", "--time", "12:00", "--lat", "78:00",
                                   "--lon", "15:36", "--tonight", "-"});
    EXPECT_NE(winter.out.find("\nSOL,never_up,,,,,,,\n"), std::string::npos) << winter.out;
}

// Venus up for four minutes at 76 S on 19 July 2005 (130 E): a rise, its
// transit and a set, not a night when it never rises.
TEST(PreciseExport, tonightKeepsABriefRising) {
    const CommandRun out = run({"--date", "2005-07-19", "--lat", "-76:00", "--lon", "130:00",
                                "--tonight", "-"});
    ASSERT_EQ(out.status, 0) << out.err;
    std::vector<std::string> venus;
    for (const auto& row : csvRows(out.out)) {
        if (row[0] == "VENUS") venus.push_back(row[1] + " " + row[2]);
    }
    // The whole list is compared, so an extra event, a missing one, another order or a time one
    // second off fails.
    EXPECT_EQ(venus, (std::vector<std::string>{"rise 2005-07-19T05:22:45Z",
                                               "transit 2005-07-19T05:24:28Z",
                                               "set 2005-07-19T05:28:28Z"}));
}

// With a zone, each event's time on its clocks: Buenos Aires at -03:00 all
// year, Madrid through the night its clocks go from 02:00 to 03:00 (28 March
// 2027, 01:00 UT). A date and a place are enough for the night.
TEST(PreciseExport, tonightInTheClocksOfTheZone) {
    struct Night {
        std::vector<std::string> args;
        std::string zone;
        std::int64_t change;  // UT seconds since 1970 the offset changes at
        int before, after;    // offsets, seconds
    };
    const Night nights[] = {
        {{"--date", "2027-01-03", "--place", "Buenos Aires"}, "America/Argentina/Buenos_Aires", 0,
         -3 * 3600, -3 * 3600},
        {{"--date", "2027-03-27", "--lat", "40:25", "--lon", "-3:41", "--zone", "Europe/Madrid"},
         "Europe/Madrid", daysFromCivil(2027, 3, 28) * 86400 + 3600, 3600, 7200},
    };
    const std::regex iso(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)Z)");
    for (const Night& n : nights) {
        std::vector<std::string> args = n.args;
        args.insert(args.end(), {"--tonight", "-"});
        const CommandRun out = run(args);
        ASSERT_EQ(out.status, 0) << out.err;
        int changed = 0, rows = 0;
        for (const auto& row : csvRows(out.out)) {
            ASSERT_EQ(row.size(), 9u);
            EXPECT_EQ(row[8], n.zone);
            if (row[1] == "always_up" || row[1] == "never_up") {
                EXPECT_EQ(row[7], "");
                continue;
            }
            std::smatch m;
            ASSERT_TRUE(std::regex_match(row[2], m, iso)) << row[2];
            const std::int64_t utc = daysFromCivil(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])) * 86400 +
                                     std::stoi(m[4]) * 3600 + std::stoi(m[5]) * 60 + std::stoi(m[6]);
            // The first instant of the change already has the new offset: in Madrid 00:59:59 UT
            // reads 01:59:59 and 01:00:00 UT reads 03:00:00. Without the test for zero, each
            // Buenos Aires event would count as later than the change.
            const bool later = n.change != 0 && utc >= n.change;
            const int offset = later ? n.after : n.before;
            changed += later ? 1 : 0;
            ZoneReading r;
            const std::int64_t local = utc + offset;
            // Division and remainder split the local seconds into day and time of day. They
            // truncate toward zero, which is right here because the dates lie after 1970.
            civilFromDays(local / 86400, r.year, r.month, r.day);
            r.hour = static_cast<int>(local % 86400 / 3600);
            r.minute = static_cast<int>(local % 3600 / 60);
            r.second = static_cast<int>(local % 60);
            r.offset = offset;
            EXPECT_EQ(row[7], isoClock(r)) << row[0] << " " << row[1];
            ++rows;
        }
        EXPECT_GT(rows, 10);
        if (n.change != 0) {
            EXPECT_GT(changed, 3) << "no event after the change";
        }
    }
    EXPECT_EQ(isoClock({2027, 1, 3, 18, 12, 4, -3 * 3600, false}), "2027-01-03T18:12:04-03:00");
    // An offset that is not a whole number of minutes keeps its seconds: 14 * 60 + 44 seconds west
    // is written -00:14:44, with a single sign in front.
    EXPECT_EQ(isoClock({1890, 1, 3, 0, 5, 0, -(14 * 60 + 44), false}), "1890-01-03T00:05:00-00:14:44");
}

// A moment of Universal Time with its seconds is the precise chart's instant
// to the second, where the solar time of the data entry holds the minute:
// 2024-03-20 12:00 UT is JD 2460390.0, and 29 seconds later the Sun at
// Madrid has moved some 0.18 degrees in azimuth.
TEST(PreciseExport, aMomentWithSecondsIsTheChartsInstant) {
    // makeSite is given the latitude in radians but the longitude in degrees, positive to the
    // west, so only the latitude is multiplied by kDegree.
    const double latitude = (40 + 25.0 / 60) * precise::kDegree;
    const double longitudeWest = 3 + 41.0 / 60;
    std::vector<double> azimuths;
    for (const auto& [utc, julianDay] : {std::pair{"2024-03-20T12:00:00Z", 2460390.0},
                                         std::pair{"2024-03-20T12:00:29Z", 2460390.0 + 29.0 / 86400}}) {
        const CommandRun out = run({"--utc", utc, "--lat", "40:25", "--lon", "-3:41", "--precise",
                                    "--csv", "-"});
        ASSERT_EQ(out.status, 0) << out.err;
        const auto rows = csvRows(out.out);
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows[0][1], "SOL");
        const precise::AltAz sun =
            precise::bodyPlace(precise::makeSite(julianDay, latitude, longitudeWest), 2).horizontal;
        // Compared as text, so the exporter has to print the same three decimals as fixedDecimals
        // gives for the place computed here.
        EXPECT_EQ(rows[0][5], fixedDecimals(sun.altitude / precise::kDegree, 3)) << utc;
        EXPECT_EQ(rows[0][6], fixedDecimals(sun.azimuth / precise::kDegree, 3)) << utc;
        azimuths.push_back(std::stod(rows[0][6]));
    }
    // In 29 seconds the sky turns 29 / 240 = 0.121 degrees. With the Sun some 49 degrees up near
    // noon, dividing by the cosine of its altitude gives about 0.185 in azimuth. The tolerance
    // covers the rounding of two printed values.
    EXPECT_NEAR(azimuths[1] - azimuths[0], 0.185, 0.0015);
}

// The window and the replay take the observation's moment from the same
// command line: to the second with --utc, none with a solar time.
TEST(PreciseExport, theWindowAndTheReplayGetTheMomentToo) {
    ObservationOptions utc;
    utc.utc = "2024-03-20T12:00:29Z";
    utc.lat = "40:25";
    utc.lon = "-3:41";
    ObservationOptions solar;
    solar.date = "2024-03-20";
    solar.time = "11:46";
    solar.lat = "40:25";
    solar.lon = "-3:41";
    std::string error;
    const auto given = keysForObservation(utc, nullptr, error);
    ASSERT_TRUE(given) << error;
    ASSERT_TRUE(given->exactMoment.julianDayUt.has_value());
    // A billionth of a day is under a tenth of a millisecond, about twice the spacing of doubles
    // at this size of Julian day.
    EXPECT_NEAR(*given->exactMoment.julianDayUt, 2460390.0 + 29.0 / 86400, 1e-9);
    // The solar time is still filled in, to the nearest minute: 3:41 west is 14 min 44 s, and
    // 12:00:29 less that is 11:45:45, which rounds to 11:46.
    EXPECT_EQ(given->exactMoment.observation.hour, 11);
    EXPECT_EQ(given->exactMoment.observation.minute, 46);
    const auto typed = keysForObservation(solar, nullptr, error);
    ASSERT_TRUE(typed) << error;
    EXPECT_FALSE(typed->exactMoment.julianDayUt.has_value());
}

// Each refusal must end with status 2 and name its reason in the error output; the messages here
// are fragments found by substring. The dates test both edges of the range: 1099-12-31 and
// 3001-01-01 are refused, while their neighbours 1100-01-01 and 3000-12-31 are accepted further
// down.
TEST(PreciseExport, argumentsItRefuses) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {madridWith({"--csv", "-", "--refraction"}), "--refraction goes with --precise"},
        {madridWith({"--csv", "-", "--precise=yes"}), "--precise takes no value"},
        {madridWith({"--csv", "-", "--tonight", "-"}), "cannot both write to standard output"},
        {madridWith({"--tonight"}), "--tonight needs a value"},
        // The precise sky and the night's list it makes serve 1100 to 3000.
        {replacing(madridWith({"--precise", "--csv", "-"}), {"--date", "1099-12-31"}),
         "--precise with --date 1099-12-31: the precise sky is measured within 0.05 degrees "
         "from 1100 to 3000 only, and outside those years its series part from the sky by more "
         "each century; the classic sky takes any year (leave out --precise)"},
        {replacing(madridWith({"--tonight", "-"}), {"--date", "3001-01-01"}),
         "--tonight with --date 3001-01-01: the night's events are found in the precise sky"},
        {{"--utc", "0900-03-05T12:00Z", "--lat", "40:25", "--lon", "-3:41", "--precise", "--csv",
          "-"},
         "--precise with --utc 0900-03-05T12:00Z: the precise sky is measured"},
    };
    for (const Case& c : cases) {
        const CommandRun out = run(c.args);
        EXPECT_EQ(out.status, 2) << c.message;
        EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
    }
    // --tonight alone is enough to write.
    EXPECT_EQ(run(madridWith({"--tonight", "-"})).status, 0);
    // The first and the last year served; the classic sky outside them.
    for (const char* date : {"1100-01-01", "3000-12-31"}) {
        EXPECT_EQ(run(replacing(madridWith({"--precise", "--csv", "-"}), {"--date", date})).status, 0)
            << date;
    }
    EXPECT_EQ(run(replacing(madridWith({"--csv", "-"}), {"--date", "0900-03-05"})).status, 0);
}

}  // namespace
}  // namespace nv::test
