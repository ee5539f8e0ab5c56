// A damaged data file ends the start-up with a report naming the file, the
// record, the line and what is wrong, instead of drawing a wrong chart; the
// shipped files, and files of the same format written differently, load.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/Catalogue.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::string shipped(const char* name) {
    std::ifstream in(std::string(NV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped file with its first line replaced (or, with a line end in
// `line`, with a line put before it).
std::string withFirstLine(const char* name, const std::string& line) {
    std::string text = shipped(name);
    if (line.find('\n') != std::string::npos) return line + text;
    return line + text.substr(text.find("\r\n"));
}

struct Damage {
    const char* name;
    const char* file;
    std::string contents;
    std::string report;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, EndsTheStartUpWithAReport) {
    const Damage& c = GetParam();
    TemporaryFolder folder;
    folder.write(c.file, c.contents);
    Harness h("WAIT 2500 SPACE", {folder.path()});
    EXPECT_EQ(h.runWholeProgram(), 1);
    EXPECT_EQ(h.backend().errorText().value_or("no report"), "Error 13: bad data in " + c.report);
}

const std::string kBadRecord = "record 1 (line 1): ";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(
        Damage{"ScaleNotNumbers", "ESCL", "abc,def\r\n",
               "\"ESCL\" (line 1): the horizontal scale \"abc\" is not a number from 0.019 to 0.064"},
        Damage{"ScaleTooWide", "ESCL", ".47,.403\r\n",
               "\"ESCL\" (line 1): the horizontal scale \".47\" is not a number from 0.019 to 0.064"},
        Damage{"AspectMissingItsPart", "ESCL", ".047,.4x\r\n",
               "\"ESCL\" (line 1): the circle aspect \".4x\" is not a number from 0.2 to 1"},
        Damage{"CatalogueWithAHeaderLine", "ASTBRIL", withFirstLine("ASTBRIL", "STARS\r\n"),
               "\"ASTBRIL\", " + kBadRecord +
                   "the designation \"STARS\" does not end with one of the 88 constellation "
                   "abbreviations"},
        Damage{"CatalogueWithACountLine", "ASTBRIL", withFirstLine("ASTBRIL", "515,\r\n"),
               "\"ASTBRIL\", " + kBadRecord +
                   "the designation \"515\" does not end with one of the 88 constellation "
                   "abbreviations"},
        Damage{"RightAscensionInfinite", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1e999,-0.291751,-144,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the right ascension \"1e999\" is not a number from 0 to 6.28319"},
        Damage{"RightAscensionInDegrees", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",101.3,-0.291751,-144,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the right ascension \"101.3\" is not a number from 0 to 6.28319"},
        Damage{"DeclinationPastThePole", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-1.6,-144,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the declination \"-1.6\" is not a number from -1.5708 to 1.5708"},
        Damage{"MagnitudeHuge", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,1e20,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the magnitude x 100 \"1e20\" is not a number from -200 to 1500"},
        Damage{"MagnitudeMissing", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the magnitude x 100 \"\" is not a number from -200 to 1500"},
        Damage{"NameWithoutACodeLetter", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"ZCMA\",1.767795,-0.291751,-144,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the designation \"ZCMA\" does not start with a digit or a Greek-letter code A "
                   "to X"},
        Damage{"NameWithALowerCaseLetter", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"a CMA\",1.767795,-0.291751,-144,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the designation \"a CMA\" does not start with a digit or a Greek-letter code "
                   "A to X"},
        Damage{"NameWithAnUnknownConstellation", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A XYZ\",1.767795,-0.291751,-144,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the designation \"A XYZ\" does not end with one of the 88 constellation "
                   "abbreviations"},
        Damage{"NamesTooLongForTheResultLine", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,-144,\"SIRIO LA GRAN ESTRELLA\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the designation \"A CMA\" and the second name \"SIRIO LA GRAN ESTRELLA\" are "
                   "longer than 21 characters together"},
        Damage{"ControlBytesShownEscaped", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"\x1B[2J\",1.767795,-0.291751,-144,\"SIRIO\""),
               "\"ASTBRIL\", " + kBadRecord +
                   "the designation \"\\x1B[2J\" does not end with one of the 88 constellation "
                   "abbreviations"},
        Damage{"GreekGlyphCellNotANumber", "ALFGR5", withFirstLine("ALFGR5", "0,0,0,0,0,0,0,o"),
               "\"ALFGR5\", glyph 1, row 1, column 8 (line 1): the cell \"o\" is not a number from "
               "-32768 to 32767"},
        Damage{"TitleGlyphCellHuge", "ANAG", withFirstLine("ANAG", "0,0,1e10,0,0,0,0,0"),
               "\"ANAG\", glyph 1, row 1, column 3 (line 1): the cell \"1e10\" is not a number from "
               "-32768 to 32767"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(WellFormedFiles, ShippedFilesWrittenAnotherWayLoadTheSame) {
    // Unix line ends, blanks around the fields, an unquoted name, exponents.
    std::string catalogue = shipped("ASTBRIL");
    std::string rewritten;
    for (char c : catalogue) {
        if (c == '\r') continue;
        rewritten += c == ',' ? std::string(" , ") : std::string(1, c);
    }
    rewritten.replace(rewritten.find("\"A CMA\""), 7, "A CMA");
    rewritten.replace(rewritten.find("1.767795"), 8, "1767.795E-3");
    TemporaryFolder folder;
    folder.write("ASTBRIL", rewritten);
    folder.write("ESCL", "  0.047 , 4.03D-1\n");

    Harness shippedFiles("");
    shippedFiles.loadTables();
    Harness others("", {folder.path()});
    others.loadTables();
    EXPECT_DOUBLE_EQ(others.program().tables.scale.horizontalScale, 0.047);
    EXPECT_DOUBLE_EQ(others.program().tables.scale.circleAspect, 0.403);
    for (int i = 1; i <= kObjectCount; ++i) {
        const AstroObject& a = shippedFiles.program().tables.astro[static_cast<std::size_t>(i)];
        const AstroObject& b = others.program().tables.astro[static_cast<std::size_t>(i)];
        ASSERT_EQ(a.objectName, b.objectName) << i;
        EXPECT_DOUBLE_EQ(a.rightAscension, b.rightAscension) << i;
        EXPECT_DOUBLE_EQ(a.declination, b.declination) << i;
        EXPECT_EQ(a.magnitudeHundredths, b.magnitudeHundredths) << i;
        EXPECT_EQ(a.aliasName, b.aliasName) << i;
    }
}

}  // namespace
}  // namespace nv::test
