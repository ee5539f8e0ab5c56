// The loaders on small fixtures, and the start-up's error report for a
// missing or short data file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalogue/Catalogue.h"
#include "platform/Errors.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::string starRecords(int count, int firstMagnitude) {
    std::ostringstream out;
    for (int i = 0; i < count; ++i) {
        out << "\"" << i + 1 << " ORI\"," << 0.001 * i << ",-0.5," << firstMagnitude + i << ",\"\"\r\n";
    }
    return out.str();
}

std::array<int, 64> firstGlyphOf(const char* file) {
    std::ifstream in(std::string(NV_TEST_DATA_DIR) + "/" + file, std::ios::binary);
    std::stringstream numbers;
    for (char c; in.get(c);) numbers << (c == ',' ? ' ' : c);
    std::array<int, 64> cells{};
    for (int& cell : cells) numbers >> cell;
    return cells;
}

TEST(Loaders, StarRecordsWithQuotedCommasAndSurplusIgnored) {
    TemporaryFolder folder;
    // A first record whose names hold commas and blanks, then 515 more: the
    // 516th record is surplus and must not be read.
    folder.write("ASTBRIL", "\"A, B ORI\", 1.5 , -0.25,-146,\"SIRIO, GRANDE\"\r\n" +
                                starRecords(515, 100));
    Harness h("", {folder.path()});
    loadBuiltInTables(h.program().tables);
    loadStarCatalogue(h.program().io, h.program().tables);
    const auto& astro = h.program().tables.astro;
    EXPECT_EQ(astro[8].objectName, "A, B ORI");
    EXPECT_DOUBLE_EQ(astro[8].rightAscension, 1.5);
    EXPECT_DOUBLE_EQ(astro[8].declination, -0.25);
    EXPECT_EQ(astro[8].magnitudeHundredths, -146);
    EXPECT_EQ(astro[8].aliasName, "SIRIO, GRANDE");
    EXPECT_EQ(astro[9].objectName, "1 ORI");
    EXPECT_EQ(astro[522].objectName, "514 ORI");
    EXPECT_EQ(astro[522].magnitudeHundredths, 613);
    EXPECT_EQ(astro[7].objectName, "SATURNO");  // the bodies keep their names
}

TEST(Loaders, ScreenScaleAndGlyphsFromFiles) {
    TemporaryFolder folder;
    folder.write("ESCL", ".0384,.495\r\n");
    std::string cells;
    for (int i = 0; i < 128; ++i) {
        cells += i == 0 || i == 70 ? "1" : "0";
        cells += i % 8 == 7 ? "\r\n" : ",";
    }
    folder.write("GLIFOS", cells);
    Harness h("", {folder.path()});
    loadScreenScale(h.program().io, h.program().tables);
    EXPECT_DOUBLE_EQ(h.program().tables.scale.horizontalScale, 0.0384);
    EXPECT_DOUBLE_EQ(h.program().tables.scale.circleAspect, 0.495);
    auto& glyphs = h.program().tables.glyphs;
    glyphs[3][1][1] = 7;  // beyond the count: left as it was
    loadGlyphs(h.program().io, h.program().tables, "GLIFOS", 2);
    h.io().closeAll();
    EXPECT_EQ(glyphs[1][1][1], 1);  // cell (column 1, row 1)
    EXPECT_EQ(glyphs[1][2][1], 0);
    EXPECT_EQ(glyphs[2][7][1], 1);  // number 71 = glyph 2, row 1, column 7
    EXPECT_EQ(glyphs[2][1][7], 0);  // not transposed
    EXPECT_EQ(glyphs[3][1][1], 7);
}

TEST(Loaders, AfterStartUpGlyphOneIsAlphaNotTheTitlesFirstGlyph) {
    Harness h("WAIT 2500");
    h.runWholeProgram();
    const auto& glyphs = h.program().tables.glyphs;
    const auto alpha = firstGlyphOf("ALFGR5");
    const auto title = firstGlyphOf("ANAG");
    ASSERT_NE(alpha, title);
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            EXPECT_EQ(glyphs[1][column][row], alpha[(row - 1) * 8 + column - 1]) << row << "," << column;
    EXPECT_EQ(h.program().tables.astro[522].objectName.empty(), false);
}

struct BrokenFile {
    const char* name;
    const char* file;
    std::string contents;  // empty: a folder of that name hides the file, so it is "missing"
};

class StartUpWithBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(StartUpWithBrokenFile, EndsWithAReportNamingTheFile) {
    const BrokenFile& c = GetParam();
    TemporaryFolder folder;
    folder.write(c.file, c.contents);
    Harness h("WAIT 2500 SPACE", {folder.path()});
    EXPECT_EQ(h.runWholeProgram(), 1);
    ASSERT_TRUE(h.backend().errorText().has_value());
    EXPECT_NE(h.backend().errorText()->find(c.file), std::string::npos) << *h.backend().errorText();
    EXPECT_EQ(h.count("error"), 1);
    // The report is on the screen too.
    bool shown = false;
    for (int row = 1; row <= 25; ++row) shown = shown || h.row(row).find(c.file) != std::string::npos;
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartUpWithBrokenFile,
    ::testing::Values(BrokenFile{"ShortScale", "ESCL", ".047\r\n"},
                      BrokenFile{"ShortGreekGlyphs", "ALFGR5", "0,1,0\r\n"},
                      BrokenFile{"ShortTitleGlyphs", "ANAG", "1,1\r\n"},
                      BrokenFile{"ShortCatalogue", "ASTBRIL", starRecords(514, 100)},
                      BrokenFile{"ShortFirstPage", "TEXTO1", "UNA LINEA\r\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StartUp, MissingFileReportSaysWhereItLooked) {
    TemporaryFolder empty;
    FileService files({empty.path()});
    try {
        files.openFile('I', 1, "ASTBRIL");
        FAIL() << "no error";
    } catch (const ProgramError& error) {
        EXPECT_NE(error.message.find("ASTBRIL"), std::string::npos);
        EXPECT_NE(error.message.find(empty.path().string()), std::string::npos) << error.message;
    }
}

}  // namespace
}  // namespace nv::test
