// The search of option 1 on a small table: exact names and aliases, the
// search limit, Greek keys and the second pass for five-character names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "catalogue/Catalogue.h"
#include "options/FindStar.h"
#include "support/TestNames.h"

namespace nv {
namespace {

// Checks exact name lookup against built-in tables in which chosen entries are renamed, so the
// expected indices are known beforehand. findObjectByName gets explicit limits, findSearchLimit
// derives a limit from the shared state, and searchTypedName adds a retry to the plain search; 0
// means no match throughout. A separate parameterised fixture maps keys to glyph numbers, where 0
// likewise means none.
class FindStarSearch : public ::testing::Test {
protected:
    // The tables must be loaded before the names are set, or loading could overwrite them. Entries
    // 1 and 5 are left alone because the tests look up LUNA and MARTE there.
    void SetUp() override {
        loadBuiltInTables(tables);
        name(8, "A CMA", "SIRIO");
        name(9, "A1 CEN", "RIGIL KENT");
        name(10, "A2 CEN", "");
        name(11, "B CEN", "HADAR");
        // Written without a blank, so "ACRU" would reach it if a 1 were inserted after the first
        // letter; its length of four rules that retry out.
        name(12, "A1CRU", "ACRUX");
        name(13, "41 ARI", "HADAR");  // a second star with the same alias
        name(293, "G CMA", "");
        name(294, "D VIR", "");
        name(522, "E VIR", "");
    }
    void name(int i, const char* designation, const char* alias) {
        tables.astro[static_cast<std::size_t>(i)].objectName = designation;
        tables.astro[static_cast<std::size_t>(i)].aliasName = alias;
    }
    Tables tables;
};

// HADAR is the alias of both 11 and 13 and must give the lower index; "41 ARI" shows that 13 can
// still be reached.
TEST_F(FindStarSearch, MatchesNameOrAliasExactlyFirstInTableOrder) {
    EXPECT_EQ(findObjectByName(tables, "MARTE", 293), 5);
    EXPECT_EQ(findObjectByName(tables, "LUNA", 293), 1);
    EXPECT_EQ(findObjectByName(tables, "A CMA", 293), 8);
    EXPECT_EQ(findObjectByName(tables, "SIRIO", 293), 8);
    EXPECT_EQ(findObjectByName(tables, "HADAR", 293), 11);
    EXPECT_EQ(findObjectByName(tables, "41 ARI", 293), 13);
    // Case, length and blanks count.
    EXPECT_EQ(findObjectByName(tables, "Sirio", 293), 0);
    EXPECT_EQ(findObjectByName(tables, "SIRIO ", 293), 0);
    EXPECT_EQ(findObjectByName(tables, "SIRI", 293), 0);
    EXPECT_EQ(findObjectByName(tables, "ACMA", 293), 0);
}

// The limit itself is searched: 293 finds entry 293, while 292 misses it.
TEST_F(FindStarSearch, StopsAtTheLimit) {
    EXPECT_EQ(findObjectByName(tables, "G CMA", 293), 293);
    EXPECT_EQ(findObjectByName(tables, "G CMA", 292), 0);
    EXPECT_EQ(findObjectByName(tables, "D VIR", 293), 0);
    EXPECT_EQ(findObjectByName(tables, "D VIR", 294), 294);
    EXPECT_EQ(findObjectByName(tables, "E VIR", 522), 522);
}

TEST_F(FindStarSearch, LimitIs293OnTheWholeSkyElseTheChartsObjects) {
    SharedState s;
    EXPECT_EQ(findSearchLimit(s), 293);
    // Counts on both sides of 293 show that the chart's count replaces that limit and is not
    // capped by it.
    s.zoomLevel = 1;
    s.chartObjectCount = 291;
    EXPECT_EQ(findSearchLimit(s), 291);
    s.zoomLevel = 3;
    s.chartObjectCount = 522;
    EXPECT_EQ(findSearchLimit(s), 522);
}

TEST_F(FindStarSearch, RetriesAGreekFiveCharacterNameWithIndexOne) {
    // "a CEN" typed: the code letter A, then " CEN"; found as "A1 CEN".
    EXPECT_EQ(searchTypedName(tables, "A CEN", true, 293), 9);
    // The first pass wins when the name exists as typed.
    EXPECT_EQ(searchTypedName(tables, "A CMA", true, 293), 8);
    // No second pass without a Greek first key, nor for other lengths.
    EXPECT_EQ(searchTypedName(tables, "A CEN", false, 293), 0);
    EXPECT_EQ(searchTypedName(tables, "ACRU", true, 293), 0);
    // The retry keeps the caller's limit: "A1 CEN" sits at 9, just past 8.
    EXPECT_EQ(searchTypedName(tables, "A CEN", true, 8), 0);
    EXPECT_EQ(searchTypedName(tables, "B CEN", true, 293), 11);
}

struct KeyCase {
    std::string key;
    int glyph;
};

// Going through unsigned char prints byte 0xC3 as 195, not as a negative number, and keeps the NUL
// key readable.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key code " << static_cast<int>(static_cast<unsigned char>(c.key[0]));
}

class FindStarGreekKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FindStarGreekKey, GivesTheGlyphOfALowerCaseKeyUpToX) {
    Tables tables;
    loadBuiltInTables(tables);
    EXPECT_EQ(greekGlyphForKey(tables, GetParam().key), GetParam().glyph) << GetParam().glyph;
}

// The backquote and the brace are the ASCII neighbours of a and z. The last key needs an explicit
// length, as its leading NUL would otherwise end the string at once.
INSTANTIATE_TEST_SUITE_P(Cases, FindStarGreekKey,
                         ::testing::Values(KeyCase{"a", 1}, KeyCase{"c", 3}, KeyCase{"g", 8},
                                           KeyCase{"h", 7}, KeyCase{"o", 24}, KeyCase{"p", 18},
                                           KeyCase{"q", 21}, KeyCase{"u", 17}, KeyCase{"x", 15},
                                           KeyCase{"y", 0}, KeyCase{"z", 0}, KeyCase{"A", 0},
                                           KeyCase{"M", 0}, KeyCase{"1", 0}, KeyCase{"`", 0},
                                           KeyCase{"{", 0}, KeyCase{"\xc3\xb1", 0},
                                           KeyCase{std::string("\0H", 2), 0}),
    [](const auto& testCase) { return test::bytesName(testCase.param.key); });

}  // namespace
}  // namespace nv
