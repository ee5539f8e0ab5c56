// The planisphere's aids: the shipped file against published places and the
// star catalogue, and every kind of bad line named with its line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/SkyAids.h"
#include "platform/Errors.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::string errorOf(const std::string& text) {
    try {
        parseSkyAids(text);
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.code, kErrorBadData);
        return e.message;
    }
    return "accepted";
}

// The 110 Messier lines a file must end with, M1..M110 at one place.
std::string messierLines() {
    std::string text;
    for (int n = 1; n <= kMessierCount; ++n) text += "MESSIER\t" + std::to_string(n) + "\t10\t20\t5.0\tG\n";
    return text;
}

TEST(SkyAidsFile, TheShippedAidsAreWhereTheSkyHasThem) {
    const SkyAids aids = loadSkyAids(FileService({NV_TEST_DATA_DIR}));
    EXPECT_EQ(aids.lines.size(), 150u);
    EXPECT_EQ(aids.milkyWay.size(), 110u);
    ASSERT_EQ(aids.messier.size(), 110u);
    // M31 at 0 h 42 m 44 s, +41 16' (J2000), magnitude 3.4; M42 a nebula.
    const MessierObject& andromeda = aids.messier[30];
    EXPECT_EQ(andromeda.number, 31);
    EXPECT_NEAR(andromeda.place.rightAscension, (42 + 44.0 / 60) / 4, 0.01);
    EXPECT_NEAR(andromeda.place.declination, 41 + 16.0 / 60, 0.01);
    EXPECT_DOUBLE_EQ(andromeda.magnitude, 3.4);
    EXPECT_EQ(andromeda.kind, DeepSkyKind::Galaxy);
    EXPECT_EQ(aids.messier[41].kind, DeepSkyKind::Nebula);
    EXPECT_EQ(aids.messier[12].kind, DeepSkyKind::GlobularCluster);  // M13
    EXPECT_EQ(aids.messier[44].kind, DeepSkyKind::OpenCluster);      // M45, the Pleiades
    // Orion's lines pass through Betelgeuse (5 h 55 m 10 s, +7 24' 25").
    bool betelgeuse = false;
    for (const ConstellationLine& l : aids.lines) {
        for (const SkyPoint& p : l.points) {
            betelgeuse = betelgeuse || (l.constellation == "ORI" &&
                                        std::fabs(p.rightAscension - 88.793) < 0.01 &&
                                        std::fabs(p.declination - 7.407) < 0.01);
        }
    }
    EXPECT_TRUE(betelgeuse);
    // The Milky Way's band: the faint step holds the galactic centre's
    // direction (17 h 45.6 m, -28 56') between its rings' declinations.
    double south = 90, north = -90;
    for (const MilkyWayRing& r : aids.milkyWay) {
        if (r.step != 1) continue;
        for (const SkyPoint& p : r.points) {
            south = std::min(south, p.declination);
            north = std::max(north, p.declination);
        }
    }
    EXPECT_LT(south, -60);
    EXPECT_GT(north, 60);
}

TEST(SkyAidsFile, BadLinesAreNamedWithTheirLine) {
    const std::string head = "GUIAS\t1\n";
    const std::string good = head + "LINEA\tORI\t88.79,7.41 81.28,6.35\nVIA\t1\t0,0 10,0 10,10\n" + messierLines();
    ASSERT_EQ(errorOf(good), "accepted");
    ASSERT_EQ(errorOf("\xEF\xBB\xBF" + good), "accepted");
    const std::string at = "Error 13: bad data in \"GUIAS\" (line ";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", at + "0): the file is empty: it was cut short"},
        {"GUIAS\t2\n", at + "1): the header is not GUIAS, a tab and 1"},
        {head + "LINEA\tXYZ\t1,1 2,2\n", at + "2): \"XYZ\" is none of the 88 constellations' abbreviations"},
        {head + "LINEA\tORI\t1,1\n", at + "2): a constellation's line has 1 point, not 2 or more"},
        {head + "LINEA\tORI\t1,1  2,2\n", at + "2): the point \"\" is not RA,DEC"},
        {head + "LINEA\tORI\t360,1 2,2\n",
         at + "2): the right ascension \"360\" is not a number of degrees from 0 to 360 (not 360)"},
        {head + "LINEA\tORI\t-1,1 2,2\n",
         at + "2): the right ascension \"-1\" is not a number of degrees from 0 to 360 (not 360)"},
        {head + "LINEA\tORI\t1,90.5 2,2\n",
         at + "2): the declination \"90.5\" is not a number of degrees from -90 to 90"},
        {head + "LINEA\tORI\t1,1e1 2,2\n", at + "2): the declination \"1e1\" is not a number of degrees from -90 to 90"},
        {head + "VIA\t6\t0,0 1,0 1,1\n", at + "2): the Milky Way's step \"6\" is not 1 to 5"},
        {head + "VIA\t1\t0,0 1,0\n", at + "2): a ring of the Milky Way has 2 points, not 3 or more"},
        {head + "MESSIER\t2\t10\t20\t5.0\tG\n", at + "2): the Messier number \"2\" is not the next, 1"},
        {head + "MESSIER\t1\t10\t20\t25\tG\n", at + "2): the magnitude \"25\" is not a number from -2 to 20"},
        {head + "MESSIER\t1\t10\t20\t5.0\tX\n", at + "2): the kind \"X\" is none of G, A, C, N, P, R and E"},
        {head + "MESSIER\t1\t10\t20\t5.0\n",
         at + "2): the line is none of LINEA ABR POINTS, VIA STEP POINTS and MESSIER N RA DEC MAG "
              "KIND, parted by tabs"},
        {head + "linea\tORI\t1,1 2,2\n",
         at + "2): the line is none of LINEA ABR POINTS, VIA STEP POINTS and MESSIER N RA DEC MAG "
              "KIND, parted by tabs"},
        {head + "LINEA\tORI\t1,1 2,2", at + "2): the file ends inside a line, with no line end: it was cut short"},
        {head + "LINEA\tORI\t1,1 2,2\n", at + "2): the file holds 0 Messier objects, not 110: it was cut short"},
        {head + "LINEA\tORI\t1,1 2,\x1B[2J\n", at + "2): the declination \"\\x1B[2J\" is not a number of degrees from -90 to 90"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.text), c.error) << c.text.substr(0, 60);
    }
}

TEST(SkyAidsFile, AChangedCopyInADataFolderIsDamaged) {
    std::string text = fileBytes(std::string(NV_TEST_DATA_DIR) + "/GUIAS");
    ASSERT_EQ(errorOf(text), "accepted");
    // The same aids with M110's magnitude written with a leading 0.
    const std::size_t last = text.rfind("\nMESSIER\t110\t");
    ASSERT_NE(last, std::string::npos);
    const std::size_t kindTab = text.rfind('\t');
    const std::size_t magnitudeTab = text.rfind('\t', kindTab - 1);
    ASSERT_GT(magnitudeTab, last);
    // One character by its place: GCC 12's Release build misreads the
    // insertion of a C string as overlapping.
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(magnitudeTab + 1), '0');
    SkyAids own;
    expectChangedCopyOnlyTakenAsOwn("GUIAS", text, [&](const FileService& files) { own = loadSkyAids(files); });
    EXPECT_EQ(own.messier.size(), 110u);
}

}  // namespace
}  // namespace nv::test
