// Option 1 end to end on the chart of 5 March 1988 at Madrid: the name
// prompt, the Greek keys, the messages on row 25, the blinking, the help
// screens, and the search limits on the whole sky and on enlarged charts.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "options/FindStar.h"
#include "options/Options.h"
#include "support/Harness.h"
#include "support/TestNames.h"

namespace nv::test {
namespace {

const std::string kQuestion = std::string(59, ' ') + "QUIERES OTRO? (S/N):";

// The glyph's 8 x 8 cells, set and clear, at (left, top + 1)..(left + 7, top + 8).
void expectGlyph(const Snapshot& s, const Tables& t, int glyph, int left, int top) {
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 8; ++c) {
            EXPECT_EQ(lit(s, left + c - 1, top + r), t.glyphs[glyph][c][r] == 1)
                << "glyph " << glyph << " cell " << c << "," << r;
        }
    }
}

// The blink lasts 18 half-cycles of 30 ms; the snapshots after "found" fall
// in the middle of the second (off) and third (on) half-cycle.
constexpr const char* kBlinkSnaps =
    " SNAP found WAIT 45 SNAP off WAIT 30 SNAP on WAIT 700 SNAP asked ";

TEST(FindStarFlow, GreekKeyFindsSiriusAndBlinksIt) {
    auto h =
        chartAndMenu(std::string("SPACE \"a\" SNAP typed \" CMA\" ENTER") + kBlinkSnaps + "\"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    const Program& p = h->program();
    const Tables& t = p.tables;
    ASSERT_NE(p.chart.objects[8].chartX, kNotOnChart);
    const auto [x, y] = plottedPixel(p, 8);

    // The key "a" shows alpha in column 30; the typing goes on in column 31.
    const Snapshot& typed = snap(*h, "typed");
    EXPECT_EQ(typed.rows[24],
              "ESCRIBE EL NOMBRE DEL ASTRO:  _" + std::string(36, ' ') + "Esc - AYUDA");
    expectGlyph(typed, t, 1, 232, 191);

    const Snapshot& found = snap(*h, "found");
    EXPECT_EQ(found.rows[24], "  CMA ES EL QUE ESTA INTERMITENTE");
    expectGlyph(found, t, 1, 0, 191);

    // Sirius (magnitude -1.44) is two pixels; both go off and on, the
    // neighbours stay as the chart had them.
    const Snapshot& off = snap(*h, "off");
    const Snapshot& on = snap(*h, "on");
    EXPECT_FALSE(lit(off, x, y));
    EXPECT_FALSE(lit(off, x + 1, y));
    EXPECT_TRUE(lit(on, x, y));
    EXPECT_TRUE(lit(on, x + 1, y));
    for (const Snapshot* s : {&off, &on}) {
        EXPECT_EQ(lit(*s, x - 1, y), savedPixel(p, x - 1, y) == 1);
        EXPECT_EQ(lit(*s, x + 2, y), savedPixel(p, x + 2, y) == 1);
        EXPECT_EQ(lit(*s, x, y - 1), savedPixel(p, x, y - 1) == 1);
        EXPECT_EQ(lit(*s, x, y + 1), savedPixel(p, x, y + 1) == 1);
    }
    EXPECT_EQ(h->count("tone 1000 1"), 18);

    // After the blink the message is blanked and the question asked.
    EXPECT_EQ(snap(*h, "asked").rows[24], kQuestion);
    // "N": 78 blanks, which leave the question's last character in column 79;
    // Sirius as the chart shows it.
    EXPECT_EQ(h->screen().textRow(25), std::string(78, ' ') + ": ");
    EXPECT_EQ(h->pixel(x, y), 1);
    EXPECT_EQ(h->pixel(x + 1, y), 1);
    EXPECT_EQ(p.shared.helpTopic, 6);
}

TEST(FindStarFlow, PlainNameByAliasAfterAnIgnoredEnter) {
    auto h = chartAndMenu(std::string("SPACE ENTER ENTER \"SIRIO\" ENTER") + kBlinkSnaps + "\"n\"");
    ASSERT_TRUE(h->run(findStarByName));
    EXPECT_EQ(snap(*h, "found").rows[24], "SIRIO ES EL QUE ESTA INTERMITENTE");
    const Snapshot& found = snap(*h, "found");
    // No glyph: column 1 holds the letter S as text.
    EXPECT_EQ(found.rows[24].substr(0, 1), "S");
    EXPECT_EQ(h->count("tone 1000 1"), 18);
    EXPECT_EQ(snap(*h, "asked").rows[24], kQuestion);
}

TEST(FindStarFlow, GreekFiveCharacterNameIsFoundWithIndexOneAndShownAsTyped) {
    // "c LEO" is "C LEO"; the table holds ALGIEBA as "C1 LEO" (object 58).
    auto h = chartAndMenu(std::string("SPACE \"c LEO\" ENTER") + kBlinkSnaps + "\"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    const Program& p = h->program();
    ASSERT_EQ(p.tables.astro[58].objectName, "C1 LEO");
    ASSERT_NE(p.chart.objects[58].chartX, kNotOnChart);
    const Snapshot& found = snap(*h, "found");
    EXPECT_EQ(found.rows[24], "  LEO ES EL QUE ESTA INTERMITENTE");
    expectGlyph(found, p.tables, 3, 0, 191);
    const auto [x, y] = plottedPixel(p, 58);
    EXPECT_FALSE(lit(snap(*h, "off"), x, y));
    EXPECT_TRUE(lit(snap(*h, "on"), x, y));
    // Magnitude 2.01: one pixel on the chart, two while blinking, one after.
    EXPECT_TRUE(lit(snap(*h, "on"), x + 1, y));
    EXPECT_EQ(savedPixel(p, x + 1, y), 0);
    EXPECT_EQ(h->pixel(x, y), 1);
    EXPECT_EQ(h->pixel(x + 1, y), 0);
}

TEST(FindStarFlow, BodyBelowTheHorizonIsNotVisibleAndDoesNotBlink) {
    auto h = chartAndMenu("SPACE \"MARTE\" ENTER WAIT 300 SNAP asked \"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    ASSERT_EQ(h->program().chart.objects[5].chartX, kNotOnChart);
    EXPECT_EQ(snap(*h, "asked").rows[24],
              "MARTE NO ES VISIBLE AHORA." + std::string(33, ' ') + "QUIERES OTRO? (S/N):");
    EXPECT_EQ(h->count("tone 1000 1"), 0);
}

TEST(FindStarFlow, StarOfTheSearchRangeOffTheWholeSkyChartIsProjectedBlinkedAndTakenOff) {
    // ALCIONE (object 151) lies between 121 and 293: searched, not charted.
    auto h = chartAndMenu(std::string("SPACE \"ALCIONE\" ENTER") + kBlinkSnaps + "\"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    const Program& p = h->program();
    ASSERT_EQ(p.tables.astro[151].aliasName, "ALCIONE");
    ASSERT_NE(p.chart.objects[151].chartX, kNotOnChart);
    const auto [x, y] = plottedPixel(p, 151);
    ASSERT_EQ(savedPixel(p, x, y), 0);
    ASSERT_EQ(savedPixel(p, x + 1, y), 0);
    EXPECT_EQ(snap(*h, "found").rows[24], "ALCIONE ES EL QUE ESTA INTERMITENTE");
    EXPECT_TRUE(lit(snap(*h, "on"), x, y));
    EXPECT_TRUE(lit(snap(*h, "on"), x + 1, y));
    EXPECT_EQ(h->pixel(x, y), 0);
    EXPECT_EQ(h->pixel(x + 1, y), 0);
}

struct NotFoundCase {
    const char* typed;
    const char* row;  // row 25 when the question is asked
    int glyph;        // drawn in column 16, or 0
};

void PrintTo(const NotFoundCase& c, std::ostream* os) {
    *os << c.typed;
}

class FindStarNotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(FindStarNotFound, NamesTheLimitAsAMagnitude) {
    const NotFoundCase& c = GetParam();
    auto h = chartAndMenu(std::string("SPACE \"") + c.typed + "\" ENTER WAIT 300 SNAP asked \"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    const Snapshot& asked = snap(*h, "asked");
    std::string want = c.row;
    want += std::string(59 - want.size(), ' ') + "QUIERES OTRO? (S/N):";
    EXPECT_EQ(asked.rows[24], want);
    if (c.glyph != 0) expectGlyph(asked, h->program().tables, c.glyph, 120, 191);
    EXPECT_EQ(h->count("tone 1000 1"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    WholeSky, FindStarNotFound,
    ::testing::Values(
        NotFoundCase{"PEPE", "NO ENCUENTRO A PEPE ENTRE LOS ASTROS DE MAGNITUD < 3.5", 0},
        // WASAT is object 294, one past the search limit of the whole sky.
        NotFoundCase{"WASAT", "NO ENCUENTRO A WASAT ENTRE LOS ASTROS DE MAGNITUD < 3.5", 0},
        // Lower case: mu, then "arte"; no such name, also not with "1".
        NotFoundCase{"marte", "NO ENCUENTRO A  arte ENTRE LOS ASTROS DE MAGNITUD < 3.5", 13},
        // "y" is no Greek key.
        NotFoundCase{"yOTA", "NO ENCUENTRO A yOTA ENTRE LOS ASTROS DE MAGNITUD < 3.5", 0}),
    [](const auto& testCase) { return bytesName(testCase.param.typed); });

TEST(FindStarFlow, EscShowsTheHelpThenTheGreekAlphabetThenTheChartAgain) {
    auto h = chartAndMenu(
        "SPACE ESC SNAP help ESC SNAP greek SPACE SNAP back \"MARTE\" ENTER WAIT 300 \"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    const Program& p = h->program();

    const std::vector<std::string> texto3 = fileLines("TEXTO3");
    ASSERT_GE(texto3.size(), 23u);
    const Snapshot& help = snap(*h, "help");
    for (int i = 7; i <= 23; ++i) EXPECT_EQ(help.rows[i - 7], texto3[i - 1]) << "line " << i;
    for (int r = 18; r <= 25; ++r) EXPECT_EQ(help.rows[r - 1], "") << "row " << r;

    const std::vector<std::string> texto7 = fileLines("TEXTO7");
    ASSERT_GE(texto7.size(), 21u);
    const Snapshot& greek = snap(*h, "greek");
    EXPECT_EQ(greek.rows[0], "ALFABETO GRIEGO Y TECLA QUE HAY QUE PULSAR PARA OBTENER CADA LETRA:");
    EXPECT_EQ(greek.rows[1],
              "  a, b, c, d, e, q, g, h, i, k, l, m, n, j, o, p, r, s, t, v, f, x, u, w");
    for (int i = 1; i <= 21; ++i) EXPECT_EQ(greek.rows[i + 1], texto7[i - 1]) << "line " << i;
    EXPECT_EQ(greek.rows[24], std::string(19, ' ') + "PULSA UNA TECLA PARA CONTINUAR");
    for (int i = 1; i <= 24; ++i) {
        expectGlyph(greek, p.tables, p.tables.greekOrderToGlyph[i], 24 * i - 17, 7);
    }
    expectGlyph(greek, p.tables, 1, 574, 175);

    // The chart is back exactly, with the prompt below it.
    const Snapshot& back = snap(*h, "back");
    int differing = 0;
    for (int y = 0; y <= 190; ++y) {
        for (int x = 0; x < 640; ++x) differing += lit(back, x, y) != (savedPixel(p, x, y) == 1);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(back.rows[24], "ESCRIBE EL NOMBRE DEL ASTRO:" + std::string(39, ' ') + "Esc - AYUDA");
}

TEST(FindStarFlow, EscWhileTypingTheRestShowsTheSameHelpAndKeepsTheName) {
    auto h = chartAndMenu(
        std::string("SPACE \"a\" \" C\" ESC SNAP help SPACE SNAP typing \"MA\" ENTER") +
        kBlinkSnaps + "\"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    const std::vector<std::string> texto3 = fileLines("TEXTO3");
    ASSERT_GE(texto3.size(), 23u);
    const Snapshot& help = snap(*h, "help");
    for (int i = 7; i <= 23; ++i) EXPECT_EQ(help.rows[i - 7], texto3[i - 1]) << "line " << i;
    // The screen comes back with the glyph and the typed letters.
    expectGlyph(snap(*h, "typing"), h->program().tables, 1, 232, 191);
    EXPECT_EQ(snap(*h, "found").rows[24], "  CMA ES EL QUE ESTA INTERMITENTE");
}

TEST(FindStarFlow, QuestionTakesOnlySOrNAndSGoesBackToThePrompt) {
    auto h = chartAndMenu(
        "SPACE \"MARTE\" ENTER WAIT 300 \"x\" ESC ENTER \"1\" \"S\" SNAP again "
        "\"SIRIO\" ENTER WAIT 900 \"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    EXPECT_EQ(snap(*h, "again").rows[24],
              "ESCRIBE EL NOMBRE DEL ASTRO:" + std::string(39, ' ') + "Esc - AYUDA:");
    EXPECT_EQ(h->count("tone 1000 1"), 18);
    // TEXTO3 is read once per entry into the option, not per search.
    EXPECT_EQ(h->count("open I TEXTO3"), 1);
}

// Two enlargements around the centre of the chart, then option 1.
std::unique_ptr<Harness> zoomedTwice(const std::string& findKeys) {
    auto h = chartAndMenu("SPACE \"0\" WAIT 200 \"0\" WAIT 200 " + findKeys);
    auto menu = [&h] {
        h->io().getBlock(0, 0, 639, 190, h->program().shared.savedChart);
        h->io().cls();
    };
    EXPECT_TRUE(h->run(zoomIntoZone));
    menu();
    EXPECT_TRUE(h->run(zoomIntoZone));
    menu();
    EXPECT_EQ(h->program().shared.zoomLevel, 2);
    EXPECT_EQ(h->program().shared.chartObjectCount, 522);
    return h;
}

TEST(FindStarFlow, EnlargedChartNamesFourForPlainNamesAndThreeAndAHalfForGreek) {
    auto h = zoomedTwice(
        "SPACE \"PEPE\" ENTER WAIT 300 SNAP plain \"S\" \"pEPE\" ENTER WAIT 300 SNAP greek \"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    EXPECT_EQ(snap(*h, "plain").rows[24], "NO ENCUENTRO A PEPE ENTRE LOS ASTROS DE MAGNITUD < 4" +
                                              std::string(7, ' ') + "QUIERES OTRO? (S/N):");
    EXPECT_EQ(snap(*h, "greek").rows[24], "NO ENCUENTRO A  EPE ENTRE LOS ASTROS DE MAGNITUD < 3.5" +
                                              std::string(5, ' ') + "QUIERES OTRO? (S/N):");
    expectGlyph(snap(*h, "greek"), h->program().tables, 18, 120, 191);
}

TEST(FindStarFlow, EnlargedChartSearchesAllObjectsAndSaysWhenOutsideTheZone) {
    // WASAT (294) is searched from level 2 on and lies in the zone around the
    // chart's centre; SIRIO lies outside it.
    auto h = zoomedTwice(std::string("SPACE \"WASAT\" ENTER") + kBlinkSnaps +
                         "\"S\" \"SIRIO\" ENTER WAIT 300 SNAP sirius \"N\"");
    ASSERT_TRUE(h->run(findStarByName));
    const Program& p = h->program();
    ASSERT_NE(p.chart.objects[294].chartX, kNotOnChart);
    ASSERT_EQ(p.chart.objects[8].chartX, kNotOnChart);
    EXPECT_EQ(snap(*h, "found").rows[24], "WASAT ES EL QUE ESTA INTERMITENTE");
    EXPECT_EQ(snap(*h, "asked").rows[24], kQuestion);
    // Magnitude 3.50 is not below the level's limit 3.5: one pixel, blinking as two.
    const auto [x, y] = plottedPixel(p, 294);
    EXPECT_FALSE(lit(snap(*h, "off"), x, y));
    EXPECT_TRUE(lit(snap(*h, "on"), x + 1, y));
    EXPECT_EQ(h->pixel(x, y), 1);
    EXPECT_EQ(h->pixel(x + 1, y), savedPixel(p, x + 1, y));
    EXPECT_EQ(h->count("tone 1000 1"), 18);
    EXPECT_EQ(snap(*h, "sirius").rows[24],
              "SIRIO NO ES VISIBLE AHORA." + std::string(33, ' ') + "QUIERES OTRO? (S/N):");
}

TEST(FindStarFlow, BodyOnAChartEnlargedTwiceBlinksWithItsCircle) {
    // Both enlargements around Venus, which the chart shows near (460, 70).
    auto h = chartAndMenu(
        "SPACE \"+\" RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT "
        "\"-\" RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT \"+\" UP UP \"-\" UP \"0\" "
        "WAIT 200 \"0\" WAIT 200 SPACE \"VENUS\" ENTER" +
        std::string(kBlinkSnaps) + "\"N\"");
    const auto [vx, vy] = plottedPixel(h->program(), 4);
    ASSERT_EQ(vx, 460);
    ASSERT_EQ(vy, 70);
    for (int level = 1; level <= 2; ++level) {
        ASSERT_TRUE(h->run(zoomIntoZone));
        h->io().getBlock(0, 0, 639, 190, h->program().shared.savedChart);
        h->io().cls();
    }
    ASSERT_TRUE(h->run(findStarByName));
    const Program& p = h->program();
    ASSERT_EQ(p.shared.zoomLevel, 2);
    ASSERT_NE(p.chart.objects[4].chartX, kNotOnChart);
    const auto [x, y] = plottedPixel(p, 4);
    EXPECT_EQ(snap(*h, "found").rows[24], "VENUS ES EL QUE ESTA INTERMITENTE");
    const Snapshot& off = snap(*h, "off");
    const Snapshot& on = snap(*h, "on");
    int litOn = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            EXPECT_FALSE(lit(off, x + dx, y + dy)) << dx << "," << dy;
            // Lit again as the enlarged chart drew it: three pixels and the circle.
            EXPECT_EQ(lit(on, x + dx, y + dy), savedPixel(p, x + dx, y + dy) == 1)
                << dx << "," << dy;
            litOn += lit(on, x + dx, y + dy);
        }
    }
    EXPECT_TRUE(lit(on, x - 1, y) && lit(on, x, y) && lit(on, x + 1, y));
    EXPECT_TRUE(lit(on, x - 2, y) && lit(on, x + 2, y));  // the circle's ends
    EXPECT_GT(litOn, 5);
}

}  // namespace
}  // namespace nv::test
