// The sky in words: exact texts for a northern and a southern night, every
// described object checked against the exporter's CSV of the same chart,
// and the directions' and heights' boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chart/SkyDescription.h"
#include "support/ChartCommandRun.h"
#include "text/SpanishCase.h"

namespace nv::test {
namespace {

// Checks the Spanish description of a chart at three levels: whole texts for two fixed nights,
// agreement with the CSV of the same chart, and the wording functions at their limits. The
// agreement test builds the expected phrases from CSV numbers with directionInWords and
// heightInWords, so it proves that the description and the CSV place objects alike, not that the
// wording is right. The wording is pinned by the exact texts and the boundary tables. Charts are
// argument lists that with extends by the wanted output.
const std::vector<std::string> kMadrid = {"--date", "1988-03-05", "--time", "21:30",
                                          "--lat",  "40:25",      "--lon",  "-3:41"};
const std::vector<std::string> kSydney = {"--date", "2025-07-15", "--time", "20:10",
                                          "--lat",  "-33:52",     "--lon",  "151:12"};

// Takes the list by value, so the shared constants stay as they are and one chart can be run with
// different outputs.
std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
}

// Exact comparison fixes what the other tests leave open: the order of lines, the eight brightest
// stars from the brightest down, the singular "1 grado", and the treatment of bodies that are
// down. The Moon gets a line even below the horizon, as at Sydney, whereas a planet that is down
// is left out.
TEST(SkyDescription, theTypicalNightAndASouthernOneInWords) {
    const CommandRun madrid = chartCommand(with(kMadrid, {"--describe", "-"}));
    ASSERT_EQ(madrid.status, 0) << madrid.err;
    EXPECT_EQ(madrid.out,
              "La Luna, llena, al sudeste, a 17 grados sobre el horizonte.\n"
              "Venus, al oeste, a 1 grado sobre el horizonte.\n"
              "Júpiter, al oeste, rozando el horizonte.\n"
              "Las estrellas más brillantes:\n"
              "Sirio (Can Mayor), al sudoeste, a 28 grados sobre el horizonte.\n"
              "Arturo (Boyero), al este, a 14 grados sobre el horizonte.\n"
              "Capella (Cochero), al noroeste, a 55 grados sobre el horizonte.\n"
              "Rigel (Orión), al sudoeste, a 24 grados sobre el horizonte.\n"
              "Proción (Can Menor), al sur, a 53 grados sobre el horizonte.\n"
              "Betelgeuse (Orión), al sudoeste, a 43 grados sobre el horizonte.\n"
              "Aldebarán (Tauro), al oeste, a 35 grados sobre el horizonte.\n"
              "Espiga (Virgo), al este, a 4 grados sobre el horizonte.\n"
              "En total, 60 estrellas sobre el horizonte.\n");
    const CommandRun sydney = chartCommand(with(kSydney, {"--describe", "-"}));
    ASSERT_EQ(sydney.status, 0) << sydney.err;
    EXPECT_EQ(sydney.out,
              "La Luna está bajo el horizonte.\n"
              "Marte, al oeste, a 14 grados sobre el horizonte.\n"
              "Las estrellas más brillantes:\n"
              "Canopo (Quilla), al sudoeste, a 3 grados sobre el horizonte.\n"
              "Arturo (Boyero), al noroeste, a 33 grados sobre el horizonte.\n"
              "Rigil Kent (Centauro), al sur, a 61 grados sobre el horizonte.\n"
              "Vega (Lira), al nordeste, a 7 grados sobre el horizonte.\n"
              "Achernar (Erídano), al sur, a 5 grados sobre el horizonte.\n"
              "Hadar (Centauro), al sudoeste, a 59 grados sobre el horizonte.\n"
              "Altair (Águila), al nordeste, a 18 grados sobre el horizonte.\n"
              "Acrux (Cruz del Sur), al sudoeste, a 48 grados sobre el horizonte.\n"
              "En total, 58 estrellas sobre el horizonte.\n");
}

// Each place said is the CSV's, rounded as the words round it, and the count
// is the CSV's stars, in both skies and by day (the Sun last of the bodies).
TEST(SkyDescription, agreesWithTheCsvOfTheSameChart) {
    // The charts cover night in both hemispheres, the precise sky, noon, and the midsummer Sun at
    // 89 N, which is up at 00:30 too. Each list starts with date, time and latitude in that order,
    // because the trace below picks elements 1, 3 and 5.
    const std::vector<std::vector<std::string>> charts = {
        kMadrid, kSydney, with(kMadrid, {"--precise"}),
        {"--date", "2027-06-21", "--time", "12:00", "--lat", "40:25", "--lon", "-3:41"},
        {"--date", "2027-06-21", "--time", "00:30", "--lat", "89:00", "--lon", "0:00"}};
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart[1] + " " + chart[3] + " " + chart[5]);
        const CommandRun csv = chartCommand(with(chart, {"--csv", "-"}));
        const CommandRun words = chartCommand(with(chart, {"--describe", "-"}));
        ASSERT_EQ(csv.status, 0) << csv.err;
        ASSERT_EQ(words.status, 0) << words.err;
        std::map<std::string, std::string> placeOf;  // the CSV's name -> its place in words
        int stars = 0;
        bool moonUp = false, sunUp = false;
        for (const auto& row : csvRows(csv.out)) {
            const double altitude = std::stod(row[5]);
            const double azimuth = std::stod(row[6]);
            // Near the zenith a direction means little, so the words give the height alone;
            // elsewhere the direction comes first, as in "al sur, a 53 grados sobre el horizonte".
            placeOf[row[1]] = nearZenith(altitude) ? heightInWords(altitude)
                                             : std::string(directionInWords(azimuth)) + ", " +
                                                   heightInWords(altitude);
            // A filled third column marks a row as a star; the Sun, Moon and planets leave it
            // empty and so stay out of the count.
            stars += row[2].empty() ? 0 : 1;
            moonUp = moonUp || row[1] == "LUNA";
            sunUp = sunUp || row[1] == "SOL";
        }
        const std::string& text = words.out;
        // The search stops before the plural ending, so that a count of one would match as well.
        EXPECT_NE(text.find("En total, " + std::to_string(stars) + " estrella"), std::string::npos);
        // Both sides are truth values: the sentence must be missing exactly when the CSV lists the
        // Moon.
        EXPECT_EQ(text.find("La Luna está bajo el horizonte.") == std::string::npos, moonUp);
        if (moonUp) {
            // The Moon's name is not part of the search, because its phase stands between name and
            // place: "La Luna, llena, al sudeste".
            EXPECT_NE(text.find(", " + placeOf["LUNA"] + ".\n"), std::string::npos);
        }
        // If the Sun is not in the CSV, indexing the map yields an empty place, and the sentence
        // built from it must not be found.
        EXPECT_EQ(text.find("\nEl Sol, " + placeOf["SOL"] + ": es de día.\n") != std::string::npos, sunUp);
        for (const auto& [planet, said] : std::map<std::string, std::string>{
                 {"VENUS", "Venus"}, {"MARTE", "Marte"}, {"JUPITER", "Júpiter"}, {"SATURNO", "Saturno"}}) {
            // Uses count because indexing would add the planet to the map and make it look as if
            // it were up.
            const bool up = placeOf.count(planet) != 0;
            EXPECT_EQ(text.find("\n" + said + ", ") != std::string::npos, up) << planet;
            if (up) {
                // The newline in front ties the name to the start of a line. It is there even for
                // the first planet, since the Moon's line comes before it.
                EXPECT_NE(text.find("\n" + said + ", " + placeOf[planet] + ".\n"), std::string::npos);
            }
        }
    }
    // Sirio as the CSV places it, under its designation there.
    const CommandRun csv = chartCommand(with(kMadrid, {"--csv", "-"}));
    const CommandRun words = chartCommand(with(kMadrid, {"--describe", "-"}));
    for (const auto& row : csvRows(csv.out)) {
        // The CSV lists Sirius by designation and the description by its Spanish name, so stars
        // cannot be matched by name as the planets are.
        if (row[1] != "A CMA") continue;
        EXPECT_NE(words.out.find("Sirio (Can Mayor), " + std::string(directionInWords(std::stod(row[6]))) +
                                 ", " + heightInWords(std::stod(row[5])) + ".\n"),
                  std::string::npos);
    }
}

TEST(SkyDescription, theEightDirectionsAndTheHeights) {
    // Eight sectors of 45 degrees, each centred on its direction, with the lower edge included:
    // north ends below 22.5, and 202.5 already belongs to the southwest. Azimuths outside 0 to 360
    // wrap round, so -90 is 270, west, and 450 is 90, east.
    const std::pair<double, const char*> directions[] = {
        {0, "al norte"},          {22.49, "al norte"},      {22.5, "al nordeste"},
        {67.49, "al nordeste"},   {67.5, "al este"},        {112.5, "al sudeste"},
        {157.5, "al sur"},        {202.49, "al sur"},       {202.5, "al sudoeste"},
        {247.5, "al oeste"},      {292.5, "al noroeste"},   {337.49, "al noroeste"},
        {337.5, "al norte"},      {359.99, "al norte"},     {360, "al norte"},
        {-10, "al norte"},        {-90, "al oeste"},        {450, "al este"}};
    for (const auto& [azimuth, words] : directions) {
        EXPECT_EQ(directionInWords(azimuth), words) << azimuth;
    }
    // Heights are rounded to whole degrees before the words are chosen, with halves going up. 79.5
    // becomes 80 and counts as near the zenith, 79.49 stays 79; 0.5 becomes 1 in the singular,
    // while 0.49 and -0.4 become 0 and graze the horizon.
    const std::pair<double, const char*> heights[] = {
        {90, "cerca del cenit"},
        {80, "cerca del cenit"},
        {79.5, "cerca del cenit"},
        {79.49, "a 79 grados sobre el horizonte"},
        {35.4, "a 35 grados sobre el horizonte"},
        {1.49, "a 1 grado sobre el horizonte"},
        {0.5, "a 1 grado sobre el horizonte"},
        {0.49, "rozando el horizonte"},
        {0, "rozando el horizonte"},
        {-0.4, "rozando el horizonte"}};
    for (const auto& [altitude, words] : heights) {
        EXPECT_EQ(heightInWords(altitude), words) << altitude;
    }
    // Accented letters and the ñ take more than one byte in UTF-8, so changing case byte by byte
    // as for ASCII would leave them behind. Title case starts afresh after a space and lowers
    // accented capitals inside a word.
    EXPECT_EQ(spanishCapitals("Águila, Cáncer y Ñandú"), "ÁGUILA, CÁNCER Y ÑANDÚ");
    EXPECT_EQ(spanishTitleCase("RIGIL KENT"), "Rigil Kent");
    EXPECT_EQ(spanishTitleCase("CÁNCER"), "Cáncer");
}

// A planisphere is made for a latitude, without date or time, so there is no single sky to put in
// words. The SVG output is valid by itself and goes to /dev/null; the error has to name --describe
// as the option refused.
TEST(SkyDescription, theCardHasNoSkyToDescribe) {
    const CommandRun kit =
        chartCommand({"--planisphere", "--lat", "40:25", "--svg", "/dev/null", "--describe", "-"});
    EXPECT_EQ(kit.status, 2);
    EXPECT_NE(kit.err.find("--describe"), std::string::npos) << kit.err;
}

}  // namespace
}  // namespace nv::test
