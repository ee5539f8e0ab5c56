// A damaged data file ends the start-up with a report naming the file, the
// record, the line and what is wrong, instead of drawing a wrong chart; the
// shipped files, and files of the same format written differently, load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/Catalogue.h"
#include "platform/Sha256.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::string shipped(const char* name) {
    // Binary mode keeps the CR LF pairs as they are on disk. The helpers below search for them and
    // cut by byte counts, so a translated line end would shift every cut.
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
    // The rest starts at the first line's own CR LF, so the new line must come without one, and
    // the later lines keep their numbers.
    return line + text.substr(text.find("\r\n"));
}

// The shipped file with its last `bytes` bytes cut off.
std::string cutShort(const char* name, std::size_t bytes) {
    std::string text = shipped(name);
    // `bytes` must not exceed the file's size, since the unsigned subtraction would wrap round.
    // With 6 on the catalogue, the end COR, quote, CR, LF goes and the last name is left open as
    // "AL; with 2 only the line end goes.
    text.resize(text.size() - bytes);
    return text;
}

// The first count lines of the shipped file, with their line ends.
std::string firstLines(const char* name, int count) {
    const std::string text = shipped(name);
    std::size_t end = 0;
    // Each pass moves `end` just past the next CR LF, so the last line kept is complete. The file
    // must have at least `count` lines, because a failed search returns npos and the addition
    // wraps to 1.
    for (int i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
    return text.substr(0, end);
}

// The shipped file with the first occurrence of `from` replaced by `to`.
std::string withReplaced(const char* name, const std::string& from, const std::string& to) {
    std::string text = shipped(name);
    const std::size_t at = text.find(from);
    // A pattern that is not there yields this sentence as the file's contents. Returning the
    // unchanged file would let a case pass without testing anything.
    if (at == std::string::npos) return "no " + from + " in " + name;
    return text.replace(at, from.size(), to);
}

std::string repeatedEnye(int n) {
    std::string out;
    // The two bytes are one UTF-8 character, so n characters take 2n bytes, which tells a limit in
    // characters from one in bytes. Beside the 5 characters of "A CMA", 17 of them make 22, one
    // over the limit of 21, and 16 make exactly 21.
    for (int i = 0; i < n; ++i) out += "\xC3\x91";
    return out;
}

// One damaged file and the exact report it must cause. The members are filled in order, so a case
// that sets `error` has to write out `keys` as well, even when it wants the default.
struct Damage {
    const char* name;
    const char* file;
    std::string contents;
    // Each text brings its own opening punctuation, a comma, a colon or a blank, because it is
    // joined directly to the folder's path.
    std::string report;  // after the file's name and folder
    const char* keys = kPastFirstPage;
    // 13 selects the "bad data" wording in the test below; another number selects "input past end
    // of file", as the two cases with 62 do, where whole lines are missing.
    int error = 13;
};

// GoogleTest finds this overload through the type's namespace and prints a failing case by its
// name. Without it the parameter would be shown as raw bytes.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// The folder receives this one file only, and the report must name that folder, which shows that
// the damaged copy is the one that was read.
TEST_P(DamagedFile, EndsTheStartUpWithAReport) {
    const Damage& c = GetParam();
    TemporaryFolder folder;
    folder.write(c.file, c.contents);
    Harness h(c.keys, {folder.path()});
    // The exit status and the text are checked apart: a run could print the right report and still
    // end as if it had succeeded.
    EXPECT_EQ(h.runWholeProgram(), 1);
    const std::string where = "\"" + std::string(c.file) + "\" in folder " + folder.path().string();
    // For the one-line TEXTO1 case this gives "Error 62: input past end of file", the quoted name
    // and the folder, and the case's own text follows.
    const std::string prefix =
        c.error == 13 ? "Error 13: bad data in " + where
                      : "Error " + std::to_string(c.error) + ": input past end of file " + where;
    // The whole text is compared, so a changed word or line number fails. A run without any error
    // text compares as "no report" instead of throwing on an empty optional.
    EXPECT_EQ(h.backend().errorText().value_or("no report"), prefix + c.report);
}

// A std::string rather than a bare literal, because the cases join it to literals with + and two
// literals cannot be added.
const std::string kBadRecord = ", record 1 (line 1): ";
const std::string kLastRecord = ", record 515 (line 515): ";
// The last record of the shipped catalogue.
const std::string kAlcor = "\"80 UMA\",3.513459,0.959722,399,\"ALCOR\"\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(
        Damage{"ScaleNotNumbers", "ESCL", "abc,def\r\n",
               " (line 1): the horizontal scale \"abc\" is not a number from 0.019 to 0.064"},
        Damage{"ScaleTooWide", "ESCL", ".47,.403\r\n",
               " (line 1): the horizontal scale \".47\" is not a number from 0.019 to 0.064"},
        Damage{"AspectMissingItsPart", "ESCL", ".047,.4x\r\n",
               " (line 1): the circle aspect \".4x\" is not a number from 0.2 to 1"},
        Damage{"ScaleCutShort", "ESCL", ".047,.4",
               " (line 1): the file ends right after the circle aspect \".4\", with no line end: "
               "it was cut short"},
        Damage{"ScaleEndMarkInsideTheLine", "ESCL", ".047,.403\x1A\r\n",
               " (line 1): the circle aspect \".403\\x1A\" is not a number from 0.2 to 1"},
        Damage{"ScaleWithAnExponentNoRealHas", "ESCL", ".047,4E-99\r\n",
               " (line 1): the circle aspect \"4E-99\" is not a number from 0.2 to 1"},
        Damage{"CatalogueWithAHeaderLine", "ASTBRIL", withFirstLine("ASTBRIL", "STARS\r\n"),
               kBadRecord +
                   "the designation \"STARS\" does not end with one of the 88 constellation "
                   "abbreviations"},
        Damage{"CatalogueWithACountLine", "ASTBRIL", withFirstLine("ASTBRIL", "515,\r\n"),
               kBadRecord + "the designation \"515\" does not end with one of the 88 constellation "
                            "abbreviations"},
        Damage{"RightAscensionInfinite", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1e999,-0.291751,-144,\"SIRIO\""),
               kBadRecord + "the right ascension \"1e999\" is not a number from 0 to 6.28319"},
        Damage{"RightAscensionInDegrees", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",101.3,-0.291751,-144,\"SIRIO\""),
               kBadRecord + "the right ascension \"101.3\" is not a number from 0 to 6.28319"},
        Damage{"DeclinationPastThePole", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-1.6,-144,\"SIRIO\""),
               kBadRecord + "the declination \"-1.6\" is not a number from -1.5708 to 1.5708"},
        // One byte changed: the point of 0.485168 became an E.
        Damage{"DeclinationPointTurnedExponent", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,0E485168,-144,\"SIRIO\""),
               kBadRecord + "the declination \"0E485168\" is not a number from -1.5708 to 1.5708"},
        Damage{"MagnitudeHuge", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,1e20,\"SIRIO\""),
               kBadRecord + "the magnitude x 100 \"1e20\" is not a number from -200 to 1500"},
        Damage{"MagnitudeMissing", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,,\"SIRIO\""),
               kBadRecord + "the magnitude x 100 \"\" is not a number from -200 to 1500"},
        Damage{"NameWithoutACodeLetter", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"ZCMA\",1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord +
                   "the designation \"ZCMA\" does not start with a digit or a Greek-letter code A "
                   "to X"},
        Damage{"NameWithALowerCaseLetter", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"a CMA\",1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord +
                   "the designation \"a CMA\" does not start with a digit or a Greek-letter code "
                   "A to X"},
        Damage{"NameWithAnUnknownConstellation", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A XYZ\",1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord +
                   "the designation \"A XYZ\" does not end with one of the 88 constellation "
                   "abbreviations"},
        Damage{"NamesTooLongForTheResultLine", "ASTBRIL",
               withFirstLine("ASTBRIL",
                             "\"A CMA\",1.767795,-0.291751,-144,\"SIRIO LA GRAN ESTRELLA\""),
               kBadRecord +
                   "the designation \"A CMA\" and the second name \"SIRIO LA GRAN ESTRELLA\" are "
                   "longer than 21 characters together"},
        // Counted in characters: 5 and 17 of two bytes each.
        Damage{"NamesTooLongInCharacters", "ASTBRIL",
               withFirstLine("ASTBRIL",
                             "\"A CMA\",1.767795,-0.291751,-144,\"" + repeatedEnye(17) + "\""),
               kBadRecord + "the designation \"A CMA\" and the second name \"" + repeatedEnye(17) +
                   "\" are longer than 21 characters together"},
        Damage{"ControlBytesShownEscaped", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"\x1B[2J\",1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord +
                   "the designation \"\\x1B[2J\" holds a character a designation cannot hold "
                   "(\\x1B)"},
        Damage{"ControlByteInsideADesignation", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A\x01 CMA\",1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord +
                   "the designation \"A\\x01 CMA\" holds a character a designation cannot hold "
                   "(\\x01)"},
        Damage{"HighByteInsideADesignation", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A\xC1 CMA\",1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord +
                   "the designation \"A\\xC1 CMA\" holds a character a designation cannot hold "
                   "(\\xC1)"},
        Damage{"LetterOutsideASCIIInADesignation", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A\xC3\xA9 CMA\",1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord +
                   "the designation \"A\xC3\xA9 CMA\" holds a character a designation cannot "
                   "hold (\xC3\xA9)"},
        // Stray continuation bytes: each is drawn as a character of its own.
        Damage{"StrayContinuationBytesInASecondName", "ASTBRIL",
               withFirstLine("ASTBRIL",
                             "\"A CMA\",1.767795,-0.291751,-144,\"\x80\x80\x80\x80\x80\x80\x80"
                             "\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\""),
               kBadRecord +
                   "the second name \"\\x80\\x80\\x80\\x80\\x80\\x80\\x80\\x80\\x80\\x80\\x80"
                   "\\x80\\x80\\x80\\x80\\x80\\x80\" holds a character a name cannot hold "
                   "(\\x80)"},
        Damage{"C1ControlInASecondName", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,-144,\"SI\xC2\x9BRIO\""),
               kBadRecord +
                   "the second name \"SI\\xC2\\x9BRIO\" holds a character a name cannot hold "
                   "(\\xC2\\x9B)"},
        Damage{"TextAfterAClosingQuote", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\"X,1.767795,-0.291751,-144,\"SIRIO\""),
               kBadRecord + "the designation \"A CMA\" has text after its closing quote: \"X\""},
        Damage{"QuoteNotClosedOnItsLine", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,-144,\"SIRIO"),
               kBadRecord + "the second name \"SIRIO\" has no closing quote before the line end"},
        Damage{"RecordWithoutItsSecondName", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,-144"),
               ", record 1 (line 2): the second name \"A CAR\" is followed by another field on "
               "its line: a record has five fields"},
        Damage{"RecordWithASixthField", "ASTBRIL",
               withFirstLine("ASTBRIL", "\"A CMA\",1.767795,-0.291751,-144,\"SIRIO\",2"),
               kBadRecord +
                   "the second name \"SIRIO\" is followed by another field on its line: a record "
                   "has five fields"},
        Damage{"CatalogueCutInsideTheLastSecondName", "ASTBRIL", cutShort("ASTBRIL", 6),
               kLastRecord +
                   "the file ends inside the second name \"AL\", before its closing quote: it was "
                   "cut short"},
        Damage{"CatalogueCutBeforeTheLastLineEnd", "ASTBRIL", cutShort("ASTBRIL", 2),
               kLastRecord +
                   "the file ends right after the second name \"ALCOR\", with no line end: it "
                   "was cut short"},
        Damage{"CatalogueCutInsideANumber", "ASTBRIL",
               cutShort("ASTBRIL", kAlcor.size() - std::string("\"80 UMA\",3.5134").size()),
               kLastRecord +
                   "the file ends right after the right ascension \"3.5134\", with no line end: "
                   "it was cut short"},
        Damage{"CatalogueCutAtARecordsEnd", "ASTBRIL", cutShort("ASTBRIL", kAlcor.size()),
               ": expected a text at line 515 after reading 2570 values", kPastFirstPage, 62},
        Damage{"GreekGlyphCellNotANumber", "ALFGR5", withFirstLine("ALFGR5", "0,0,0,0,0,0,0,o"),
               ", glyph 1, row 1, column 8 (line 1): the cell \"o\" is not a whole number from 0 "
               "to 1"},
        Damage{"GreekGlyphDigitChanged", "ALFGR5", withFirstLine("ALFGR5", "0,0,0,0,0,0,0,2"),
               ", glyph 1, row 1, column 8 (line 1): the cell \"2\" is not a whole number from 0 "
               "to 1"},
        Damage{"GreekGlyphCellWithAPoint", "ALFGR5", withFirstLine("ALFGR5", "0,0,0,0,0,0,1.0,0"),
               ", glyph 1, row 1, column 7 (line 1): the cell \"1.0\" is not a whole number from "
               "0 to 1"},
        Damage{"TitleGlyphCellHuge", "ANAG", withFirstLine("ANAG", "0,0,1e10,0,0,0,0,0"),
               ", glyph 1, row 1, column 3 (line 1): the cell \"1e10\" is not a whole number from "
               "0 to 1"},
        Damage{"TitleGlyphsCutShort", "ANAG", cutShort("ANAG", 2),
               ", glyph 22, row 8, column 8 (line 176): the file ends right after the cell \"0\", "
               "with no line end: it was cut short"},
        Damage{"FirstPageCutShort", "TEXTO1", firstLines("TEXTO1", 23) + "  SE VEN REDO",
               " (line 24): the file ends right after the line \"  SE VEN REDO\", with no line "
               "end: it was cut short"},
        Damage{"FirstPageLineTooWide", "TEXTO1", withFirstLine("TEXTO1", std::string(81, '*')),
               " (line 1): the line \"****************************************...\" is 81 "
               "characters long; a line of this page holds at most 80"},
        Damage{"FirstPageWithAnEscape", "TEXTO1",
               withFirstLine("TEXTO1", "\x1B[31m" + std::string(75, ' ')),
               " (line 1): the line \"\\x1B[31m" + std::string(35, ' ') +
                   "...\" holds a character a text page cannot show (\\x1B)"},
        Damage{"FirstPageLinesMissing", "TEXTO1", "ONE LINE\r\n",
               ": expected a line at line 2 after reading 1 line", kPastFirstPage, 62},
        Damage{"CalibrationPageLineTooWide", "T9", withFirstLine("T9", std::string(80, '-')),
               " (line 1): the line \"----------------------------------------...\" is 80 "
               "characters long; a line of this page holds at most 79",
               "WAIT 2500 ESC WAIT 50"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Files of the user's own, in the current folder or the user's folder: the
// same formats written another way, and what the formats leave free.
struct UsersFile {
    const char* name;
    const char* file;
    std::string contents;
    // False puts the file in the current folder, true in the user's folder.
    bool inUsersFolder = false;
};

// Serves the same purpose as the overload for Damage: a failure shows the case's name.
void PrintTo(const UsersFile& c, std::ostream* os) {
    *os << c.name;
}

class UsersOwnFile : public ::testing::TestWithParam<UsersFile> {};

// Both folders are always given to the program, but only one holds the file and the other stays
// empty, so each case tests a single place of the search.
TEST_P(UsersOwnFile, IsAccepted) {
    const UsersFile& c = GetParam();
    TemporaryFolder current;
    TemporaryFolder user;
    (c.inUsersFolder ? user : current).write(c.file, c.contents);
    Harness h(kPastFirstPage, {current.path()}, user.path());
    EXPECT_EQ(h.runWholeProgram(), 0);
    // Comparing the text, not just its presence, makes a failure print the report that the program
    // gave.
    EXPECT_EQ(h.backend().errorText().value_or("no report"), "no report");
    // Status 0 alone would not show that the file was looked at. The log must hold exactly one
    // opening of it, so a file passed over or opened twice fails.
    EXPECT_EQ(h.count(std::string("open I ") + c.file), 1);
}

std::string withoutCarriageReturns(const char* name) {
    std::string text;
    for (char c : shipped(name)) {
        // Every CR is dropped, which turns each CR LF into a plain LF. The result cannot go
        // through withFirstLine or firstLines, which look for CR LF.
        if (c != '\r') text += c;
    }
    return text;
}

// Several cases are the accepted neighbours of refused ones above. The byte 0x1A is allowed after
// the scale's line but not inside it, and a record may run over two lines when the break follows a
// comma, since it still has five fields. 4.03D-1 is 0.403 written with a D exponent. The
// catalogue's extra lines hold bytes that a name could not, and are harmless because reading stops
// after the last record.
INSTANTIATE_TEST_SUITE_P(
    Files, UsersOwnFile,
    ::testing::Values(
        UsersFile{"ScaleWithBlanksAndAnExponent", "ESCL", "  0.047 , 4.03D-1\n", true},
        UsersFile{"ScaleWithAByteOrderMark", "ESCL", "\xEF\xBB\xBF.043,.44\r\n"},
        UsersFile{"ScaleWithAnEndMarkAfterItsLine", "ESCL", ".047,.403\r\n\x1A"},
        UsersFile{"ScaleWithMoreLines", "ESCL", ".0384,.495\r\n.047,.403\r\n"},
        UsersFile{"CatalogueWithAnAccentedSecondName", "ASTBRIL",
                  withReplaced("ASTBRIL", "\"SIRIO\"", "\"S\xC3\x8DRIO \xC3\x91\""), true},
        // 21 characters in 37 bytes.
        UsersFile{"NamesAtTheLimitInCharacters", "ASTBRIL",
                  withFirstLine("ASTBRIL",
                                "\"A CMA\",1.767795,-0.291751,-144,\"" + repeatedEnye(16) + "\"")},
        UsersFile{"CatalogueWithLinesAfterItsLastRecord", "ASTBRIL",
                  shipped("ASTBRIL") + "\x1A\x01 not read\r\n\x80"},
        UsersFile{"CatalogueWithARecordOverTwoLines", "ASTBRIL",
                  withReplaced("ASTBRIL", "-144,\"SIRIO\"", "-144,\r\n  \"SIRIO\"")},
        UsersFile{"CatalogueWithUnixLineEnds", "ASTBRIL", withoutCarriageReturns("ASTBRIL")},
        UsersFile{"GlyphsWithUnixLineEnds", "ALFGR5", withoutCarriageReturns("ALFGR5")},
        UsersFile{"TitleGlyphsWithSignedCells", "ANAG", withReplaced("ANAG", "0,0,0", "+0,-0,0")},
        UsersFile{"FirstPageWithUnixLineEnds", "TEXTO1", withoutCarriageReturns("TEXTO1"), true},
        UsersFile{"FirstPageWithShorterLines", "TEXTO1",
                  [] {
                      std::string page;
                      // 24 lines are what the page needs, as fewer are reported as missing. Their
                      // width has only an upper limit, 80 characters, so 5 are enough.
                      for (int i = 0; i < 24; ++i) page += "LINEA\r\n";
                      return page;
                  }()}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The shipped files copied into a folder that the program takes for its data
// folder (searched after the current folder), as a build's or an
// installation's.
class ShippedCopy : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from its own full copy and
    // may damage it without touching the shipped files or another test.
    ShippedCopy() {
        for (const auto& entry : std::filesystem::directory_iterator(NV_TEST_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            data_.write(name, shipped(name.c_str()));
        }
    }
    std::string run() {
        // The order matters: the current folder is searched first, so a file there hides the one
        // of the same name in the data folder. A new Harness for each call makes the program load
        // everything again.
        Harness h(kPastFirstPage, {current_.path(), data_.path()});
        // Kept in a member because the return value already carries the report; it belongs to the
        // latest run() only.
        status_ = h.runWholeProgram();
        return h.backend().errorText().value_or("no report");
    }
    TemporaryFolder current_;
    TemporaryFolder data_;
    // -1 is neither status the tests expect, so a check made before run() fails.
    int status_ = -1;
};

// The baseline for the tests below: an unaltered copy passes the check of its contents, so a later
// report comes from the change made there and not from the copying.
TEST_F(ShippedCopy, LoadsWhole) {
    EXPECT_EQ(run(), "no report");
    EXPECT_EQ(status_, 0);
}

TEST_F(ShippedCopy, OneChangedByteIsReportedAsDamage) {
    // A changed digit that every check of the values would let pass.
    const std::string damaged = withReplaced("ASTBRIL", "1.767795", "1.767796");
    // If the replacement left the text as it was, the rest would be testing an undamaged file, so
    // the test stops here.
    ASSERT_NE(damaged, shipped("ASTBRIL"));
    data_.write("ASTBRIL", damaged);
    // Both sums are worked out from the texts at hand and shortened to 16 hex digits, that is 8 of
    // the 32 bytes. The test thus needs no edit when the shipped catalogue changes.
    EXPECT_EQ(run(), "Error 13: damaged data file \"ASTBRIL\" in folder " + data_.path().string() +
                         ": it is not the file this build installed (SHA-256 " +
                         sha256Hex(damaged).substr(0, 16) + "..., expected " +
                         sha256Hex(shipped("ASTBRIL")).substr(0, 16) + "...)");
    EXPECT_EQ(status_, 1);

    // The same file is the user's own in the current folder.
    current_.write("ASTBRIL", damaged);
    // The damaged copy is still in the data folder. The run succeeds because the one in the
    // current folder is found first and is held only to the format, not to the sum.
    EXPECT_EQ(run(), "no report");
    EXPECT_EQ(status_, 0);
}

TEST_F(ShippedCopy, EveryShippedFileIsChecked) {
    // ASTBRIL is left out because the test above covers it.
    for (const char* name : {"ESCL", "ALFGR5", "ANAG", "TEXTO1"}) {
        SCOPED_TRACE(name);
        std::string text = shipped(name);
        // Swapping the final LF for a tab keeps the size the same, so a comparison of lengths
        // alone would not notice it.
        text.back() = '\t';  // the last line end damaged
        data_.write(name, text);
        // rfind with position 0 can match only at the start, so the result is 0 when the report
        // begins with this text and npos otherwise. The part after the colon is left unchecked.
        EXPECT_EQ(run().rfind("Error 13: damaged data file \"" + std::string(name) +
                                  "\" in folder " + data_.path().string() + ": ",
                              0),
                  0u);
        // Puts the file back so that the next name is the only damaged one; otherwise its report
        // could be about this file.
        data_.write(name, shipped(name));
    }
}

TEST_F(ShippedCopy, ACalibratedScaleMayStandInTheDataFolder) {
    // Written there by a calibration that had no user's folder to write into.
    data_.write("ESCL", ".0384,.495\r\n");
    EXPECT_EQ(run(), "no report");
    data_.write("ESCL", ".0384,.5\r\n");
    // 0.5 lies within the accepted aspects, 0.2 to 1, and the same file would load from the
    // current folder. The refusal here therefore comes from the check of the data folder's files,
    // which lets the pair before it through.
    EXPECT_EQ(run().rfind("Error 13: damaged data file \"ESCL\"", 0), 0u);
}

TEST(WellFormedFiles, ShippedFilesWrittenAnotherWayLoadTheSame) {
    // Unix line ends, blanks around the fields, an unquoted name, exponents.
    std::string catalogue = shipped("ASTBRIL");
    std::string rewritten;
    for (char c : catalogue) {
        if (c == '\r') continue;
        // Blanks go round every comma, so the fields must be trimmed to read the same. A comma
        // inside a quoted name would gain blanks too and show up as a changed name below.
        rewritten += c == ',' ? std::string(" , ") : std::string(1, c);
    }
    // 7 is the length with both quotes. Neither text searched for holds a comma, so the blanks
    // added above do not hide it; both matches are the first in the file.
    rewritten.replace(rewritten.find("\"A CMA\""), 7, "A CMA");
    // 1767.795E-3 is 1.767795 again, with the point moved three places.
    rewritten.replace(rewritten.find("1.767795"), 8, "1767.795E-3");
    TemporaryFolder folder;
    folder.write("ASTBRIL", rewritten);
    folder.write("ESCL", "  0.047 , 4.03D-1\n");

    // No keys are needed, as only the tables are loaded and the program is not run. This one
    // serves as the reference and the other reads the rewritten files.
    Harness shippedFiles("");
    shippedFiles.loadTables();
    Harness others("", {folder.path()});
    others.loadTables();
    EXPECT_DOUBLE_EQ(others.program().tables.scale.horizontalScale, 0.047);
    EXPECT_DOUBLE_EQ(others.program().tables.scale.circleAspect, 0.403);
    // Objects count from 1, so slot 0 is skipped. The first seven are the Moon and the other
    // bodies, and the catalogue's stars start at 8.
    for (int i = 1; i <= kObjectCount; ++i) {
        const AstroObject& a = shippedFiles.program().tables.astro[static_cast<std::size_t>(i)];
        const AstroObject& b = others.program().tables.astro[static_cast<std::size_t>(i)];
        // An assertion, not an expectation: once the names are out of step, all the later objects
        // would differ too, and the first index is the one worth seeing.
        ASSERT_EQ(a.objectName, b.objectName) << i;
        // The comparison allows a few units in the last place, so the exponent form may round
        // slightly differently from the plain decimal.
        EXPECT_DOUBLE_EQ(a.rightAscension, b.rightAscension) << i;
        EXPECT_DOUBLE_EQ(a.declination, b.declination) << i;
        EXPECT_EQ(a.magnitudeHundredths, b.magnitudeHundredths) << i;
        EXPECT_EQ(a.aliasName, b.aliasName) << i;
    }
}

}  // namespace
}  // namespace nv::test
