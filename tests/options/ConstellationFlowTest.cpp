// Option 4 end to end: the list and its prompt, the refused numbers, the
// members found on the whole-sky chart and on an enlarged one, the blinking
// one pixel left of each member, and the two messages when none can be shown.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "options/Constellation.h"
#include "options/Options.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

constexpr const char* kPrompt = "ESCRIBE EL NUMERO DE LA CONSTELACION ELEGIDA: ";
const std::string kQuestionOnly = std::string(62, ' ') + "QUIERES OTRA?";
const std::string kNotInZone =
    "ESA CONSTELACION NO ESTA EN ESTA ZONA DEL CIELO." + std::string(14, ' ') + "QUIERES OTRA?";
const std::string kNoBrightStar =
    "NO HAY NINGUNA ESTRELLA DE ESA CONSTELACION DE MAGNITUD < 3.5 QUIERES OTRA?";
// Row 25 while a number is typed: the prompt, the cursor, the help hint.
const std::string kPromptRow =
    std::string(kPrompt) + "_" + std::string(12, ' ') + "Esc. -  EXPLICACION";

// Snapshots every 40 ms while the members blink, from the first half-cycle on.
const std::string kBlinkSnaps =
    " WAIT 40 SNAP b0 WAIT 40 SNAP b1 WAIT 40 SNAP b2 WAIT 40 SNAP b3 WAIT 40 SNAP b4 WAIT 40 SNAP "
    "b5 ";
constexpr int kBlinkSnapCount = 6;

Observation madridSeptember() { return madridAt(5, 9, 1988, 22, 0); }

using Pixel = ChartPixel;

// The pixel one left of an object that blinks.
Pixel blinkPixel(const Program& p, int i) {
    const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
    const ScreenPoint s = toScreen(o.chartX, o.chartY, p.tables.scale.horizontalScale);
    return {cint(s.x - 1), cint(s.y)};
}

// Whether a star is above the horizon now, projected afresh.
bool risen(const Program& p, int i) {
    const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
    int x = 0, y = 0;
    projectObject(o.rightAscension, o.declination, p.time.siderealAngle, p.time.latitudeRad, x, y);
    return x != kNotOnChart;
}

// The chart area equals the saved chart except at the given pixels, which
// hold the given value.
bool chartIs(const Snapshot& s, const Program& p, const std::set<Pixel>& changed, bool value) {
    for (int y = 0; y <= 190; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool want = changed.count({x, y}) ? value : savedPixel(p, x, y) == 1;
            if (lit(s, x, y) != want) return false;
        }
    }
    return true;
}

// Every blink snapshot shows the chart with all members' left pixels either
// on or off together, and both looks occur.
void expectBlinking(Harness& h, const std::set<Pixel>& pixels) {
    const Program& p = h.program();
    bool sawOn = false, sawOff = false;
    for (int n = 0; n < kBlinkSnapCount; ++n) {
        const Snapshot& s = snap(h, "b" + std::to_string(n));
        EXPECT_EQ(s.rows[24], "ES LA QUE ESTA INTERMITENTE") << n;
        const bool on = chartIs(s, p, pixels, true);
        const bool off = chartIs(s, p, pixels, false);
        EXPECT_TRUE(on || off) << "snapshot b" << n << " is neither look";
        sawOn = sawOn || on;
        sawOff = sawOff || off;
    }
    EXPECT_TRUE(sawOn);
    EXPECT_TRUE(sawOff);
}

void expectScreenIsSavedChart(Harness& h) {
    const Program& p = h.program();
    int wrong = 0;
    for (int y = 0; y <= 190; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (h.pixel(x, y) != savedPixel(p, x, y) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " differs from the chart";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Orion's stars in the catalogue up to object 293.
const std::vector<int> kOrionCharted = {14, 17, 34, 37, 39, 64, 81};  // within 1..120
const std::vector<int> kOrionFainter = {130, 216, 253, 260};          // 121..293

TEST(ConstellationFlow, OrionBlinksOneLeftOfEveryMemberAndTheChartIsLeftAsItWas) {
    auto h = chartAndMenu("SNAP prompt \"63\" ENTER" + kBlinkSnaps + "WAIT 1000 SNAP asked \"N\"");
    const Program& p = h->program();
    for (int i : kOrionCharted)
        ASSERT_NE(p.chart.objects[static_cast<std::size_t>(i)].chartX, kNotOnChart);
    std::vector<int> fainterUp;
    for (int i : kOrionFainter) {
        ASSERT_TRUE(p.tables.astro[static_cast<std::size_t>(i)].objectName.ends_with(" ORI")) << i;
        if (risen(p, i)) fainterUp.push_back(i);
    }
    ASSERT_FALSE(fainterUp.empty());

    ASSERT_TRUE(h->run(locateConstellation));

    const Snapshot& prompt = snap(*h, "prompt");
    const std::vector<std::string> list = fileLines("TEXTO6");
    ASSERT_GE(list.size(), 23u);
    for (int r = 0; r < 23; ++r) EXPECT_EQ(prompt.rows[static_cast<std::size_t>(r)], list[r]);
    EXPECT_EQ(prompt.rows[24], kPromptRow);

    std::set<Pixel> blinking;
    for (int i : kOrionCharted) blinking.insert(blinkPixel(p, i));
    for (int i : fainterUp) {
        blinking.insert(blinkPixel(p, i));
        // The fainter members are not on the whole-sky chart and stay off it.
        const Pixel at = plottedPixel(p, i);
        EXPECT_EQ(savedPixel(p, at.x, at.y), 0) << i;
        EXPECT_EQ(h->pixel(at.x, at.y), 0) << i;
    }
    expectBlinking(*h, blinking);

    // No member has a left pixel on the whole-sky chart: the blink ends off,
    // and the screen is the chart again.
    expectScreenIsSavedChart(*h);
    EXPECT_EQ(snap(*h, "asked").rows[24], kQuestionOnly);
    EXPECT_EQ(h->count("beep"), 0);
    EXPECT_EQ(p.shared.helpTopic, 8);
}

TEST(ConstellationFlow, NumbersOutsideTheListBeepAndAskAgainOverTheTypedDigits) {
    auto h = chartAndMenu(
        "\"0\" ENTER SNAP after0 \"89\" ENTER SNAP after89 \"ORI\" ENTER SNAP afterOri "
        "\"88\" ENTER WAIT 200 SNAP vul \"N\"");
    ASSERT_TRUE(h->run(locateConstellation));
    EXPECT_EQ(h->count("beep"), 3);
    // The four blanks from column 46 take the typed text away before the
    // prompt is printed again.
    for (const char* name : {"after0", "after89", "afterOri"}) {
        EXPECT_EQ(snap(*h, name).rows[24], kPromptRow) << name;
    }
    // 88 is Vulpecula: no star of it up to magnitude 3.5.
    EXPECT_EQ(h->program().tables.constellations[88], "VUL");
    EXPECT_EQ(snap(*h, "vul").rows[24], kNoBrightStar);
    EXPECT_EQ(h->count("open I TEXTO6"), 1);  // the list is not shown again
}

TEST(ConstellationFlow, AllMembersBelowTheHorizonAndNoBrightMemberHaveTheirMessages) {
    struct Case {
        const char* typed;
        const std::string* row;
    };
    // 28 CRU never rises at Madrid; 1 AQR, whose stars all lie past the
    // whole-sky chart (objects 166 on), is below the horizon in the March
    // evening; 11 CAE has no star up to magnitude 3.5; 27.5 and 28.5 both
    // round to 28 (27 CRB and 29 CRV are up and blink).
    const Case cases[] = {{"28", &kNotInZone},
                          {"1", &kNotInZone},
                          {"11", &kNoBrightStar},
                          {"27.5", &kNotInZone},
                          {"28.5", &kNotInZone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto h = chartAndMenu(std::string("\"") + c.typed + "\" ENTER WAIT 200 SNAP asked \"N\"");
        ASSERT_TRUE(h->run(locateConstellation));
        EXPECT_EQ(snap(*h, "asked").rows[24], *c.row);
        expectScreenIsSavedChart(*h);
        EXPECT_EQ(h->count("beep"), 0);
    }
}

TEST(ConstellationFlow, FirstInTheListIsAquariusWhichBlinksOnASeptemberEvening) {
    auto h =
        chartAndMenu("\"1\" ENTER" + kBlinkSnaps + "WAIT 1000 SNAP asked \"n\"", madridSeptember());
    const Program& p = h->program();
    EXPECT_EQ(p.tables.constellations[1], "AQR");
    // Sadalsuud (166) and Sadalmelik (172), both past the whole-sky chart.
    std::vector<int> members;
    for (int i = 1; i <= kBrightStarLimit; ++i) {
        const std::string& name = p.tables.astro[static_cast<std::size_t>(i)].objectName;
        if (name.ends_with(" AQR") && risen(p, i)) {
            members.push_back(i);
        }
    }
    ASSERT_GE(members.size(), 2u);
    EXPECT_EQ(members[0], 166);
    EXPECT_EQ(members[1], 172);
    ASSERT_TRUE(h->run(locateConstellation));
    std::set<Pixel> blinking;
    for (int i : members) blinking.insert(blinkPixel(p, i));
    expectBlinking(*h, blinking);
    expectScreenIsSavedChart(*h);
    EXPECT_EQ(snap(*h, "asked").rows[24], kQuestionOnly);
}

TEST(ConstellationFlow, AnswerSShowsTheListAgainAndOtherKeysAreIgnored) {
    auto h = chartAndMenu("\"28\" ENTER \"x\" ESC ENTER \"S\" SNAP again \"11\" ENTER \"N\"");
    ASSERT_TRUE(h->run(locateConstellation));
    EXPECT_EQ(h->count("open I TEXTO6"), 2);
    EXPECT_EQ(h->count("open I T8"), 0);  // Esc at the question shows no help
    const Snapshot& again = snap(*h, "again");
    EXPECT_EQ(again.rows[0], fileLines("TEXTO6")[0]);
    EXPECT_EQ(again.rows[24], kPromptRow);
    EXPECT_EQ(h->row(25), kNoBrightStar);
}

// On the whole-sky chart the fainter stars are looked at only while at most
// 10 members are charted. Extra members are made by renaming charted stars.
TEST(ConstellationFlow, WholeSkyLooksFurtherWithTenMembersAndNotWithEleven) {
    const int renamed[] = {13, 21, 35, 42};  // Capella, Aldebaran, Elnath, Mirfak
    for (int extra : {3, 4}) {
        SCOPED_TRACE(extra);
        auto h = chartAndMenu("");
        Program& p = h->program();
        for (int n = 0; n < extra; ++n) {
            const auto index = static_cast<std::size_t>(renamed[n]);
            ASSERT_NE(p.chart.objects[index].chartX, kNotOnChart);
            p.tables.astro[index].objectName = "X ORI";
        }
        const ConstellationMembers m = collectMembers(p, "ORI");
        const int charted = 7 + extra;
        ASSERT_GE(m.foundCount, charted);
        EXPECT_TRUE(m.memberSeen);
        std::vector<int> extension;
        for (int i : kOrionFainter) {
            if (risen(p, i)) extension.push_back(i);
        }
        ASSERT_FALSE(extension.empty());
        if (charted <= 10) {
            EXPECT_EQ(m.foundCount, charted + static_cast<int>(extension.size()));
            for (std::size_t k = 0; k < extension.size(); ++k) {
                EXPECT_EQ(m.memberList[static_cast<std::size_t>(charted) + 1 + k], extension[k]);
            }
            EXPECT_NE(p.chart.objects[130].chartX, 0);  // projected
        } else {
            EXPECT_EQ(m.foundCount, charted);
            EXPECT_EQ(p.chart.objects[130].chartX, 0);  // never projected
            EXPECT_EQ(p.chart.objects[130].chartY, 0);
        }
    }
}

TEST(ConstellationFlow, EveryVisibleMemberIsKeptPastTwentyTwo) {
    auto h = chartAndMenu("");
    Program& p = h->program();
    std::vector<int> renamed;
    for (int i = 8; i <= 120 && renamed.size() < 30; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (p.chart.objects[index].chartX == kNotOnChart) continue;
        p.tables.astro[index].objectName = "X ORI";
        renamed.push_back(i);
    }
    ASSERT_EQ(renamed.size(), 30u);
    const ConstellationMembers m = collectMembers(p, "ORI");
    std::vector<int> found(m.memberList.begin() + 1, m.memberList.begin() + 1 + m.foundCount);
    std::vector<int> want;
    for (int i = 1; i <= 120; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (p.chart.objects[index].chartX != kNotOnChart &&
            p.tables.astro[index].objectName.ends_with("ORI")) {
            want.push_back(i);
        }
    }
    EXPECT_EQ(found, want);
    EXPECT_GT(m.foundCount, 30);
}

TEST(ConstellationFlow, ZoomedChartBlinksItsMembersAndGivesTheBrightOnesTheirLeftPixelBack) {
    auto h = chartAndMenu("SPACE \"0\" \"63\" ENTER" + kBlinkSnaps + "WAIT 1000 SNAP asked \"N\"");
    ASSERT_TRUE(h->run(zoomIntoZone));
    openMenu(*h);
    const Program& p = h->program();
    ASSERT_EQ(p.shared.zoomLevel, 1);
    std::vector<int> members;
    for (int i = 1; i <= p.shared.chartObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (p.tables.astro[index].objectName.ends_with("ORI") &&
            p.chart.objects[index].chartX != kNotOnChart) {
            members.push_back(i);
        }
    }
    // Rigel (0.18) and Betelgeuse (0.45) are below 1.25 and have a left
    // pixel at level 1; Bellatrix (1.64) has none.
    for (int i : {14, 17}) {
        const Pixel left = blinkPixel(p, i);
        ASSERT_EQ(savedPixel(p, left.x, left.y), 1) << i;
    }
    ASSERT_EQ(savedPixel(p, blinkPixel(p, 34).x, blinkPixel(p, 34).y), 0);
    ASSERT_GE(members.size(), 9u);

    ASSERT_TRUE(h->run(locateConstellation));
    std::set<Pixel> blinking;
    for (int i : members) blinking.insert(blinkPixel(p, i));
    expectBlinking(*h, blinking);
    expectScreenIsSavedChart(*h);
    EXPECT_EQ(snap(*h, "asked").rows[24], kQuestionOnly);
}

TEST(ConstellationFlow, FainterMembersOnAZoomedChartStandWhereTheZoomPutsThem) {
    auto h = chartAndMenu("SPACE \"0\"");
    ASSERT_TRUE(h->run(zoomIntoZone));
    Program& p = h->program();
    ASSERT_EQ(p.shared.chartObjectCount, 291);
    // Objects 292 and 293 are past the level-1 chart but within the search.
    // One is given Betelgeuse's place in the sky, the other Arcturus's,
    // which lies outside the zone.
    ASSERT_EQ(p.tables.astro[10].aliasName, "ARTURO");
    ChartObject& twin = p.chart.objects[292];
    ChartObject& away = p.chart.objects[293];
    p.tables.astro[292].objectName = "X ORI";
    twin.rightAscension = p.chart.objects[17].rightAscension;
    twin.declination = p.chart.objects[17].declination;
    p.tables.astro[293].objectName = "Y ORI";
    away.rightAscension = p.chart.objects[10].rightAscension;
    away.declination = p.chart.objects[10].declination;
    ASSERT_TRUE(risen(p, 293));

    // More than 10 members charted: an enlarged chart looks further anyway.
    const ConstellationMembers m = collectMembers(p, "ORI");
    std::vector<int> found(m.memberList.begin() + 1, m.memberList.begin() + 1 + m.foundCount);
    ASSERT_GT(m.foundCount, 10);
    EXPECT_EQ(found.back(), 292);
    EXPECT_EQ(twin.chartX, p.chart.objects[17].chartX);
    EXPECT_EQ(twin.chartY, p.chart.objects[17].chartY);
    EXPECT_EQ(away.chartX, kNotOnChart);
    for (int i : found) EXPECT_NE(i, 293);
}

}  // namespace
}  // namespace nv::test
