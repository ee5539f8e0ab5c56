/*
 * Fills a fresh Tables with loadBuiltInTables in each test and compares it with known entries. The
 * first test counts hits to show that both glyph maps reach each glyph once, then pins single
 * letters, since a wrong order could still pass the count. The second picks entries from the other
 * tables, near their ends where an index slip would show.
 */
#include <gtest/gtest.h>

#include "catalogue/Catalogue.h"

namespace nv {
namespace {

TEST(BuiltInTables, GreekKeysAndOrderAgree) {
    Tables t;
    loadBuiltInTables(t);
    // Every glyph is reached by exactly one key and one Greek position.
    std::array<int, kGlyphCount + 1> byKey{}, byOrder{};
    for (int i = 1; i <= kGlyphCount; ++i) {
        // A glyph entered twice counts 2 here, and the one it displaced counts 0.
        ++byKey[t.keyToGlyph[i]];
        ++byOrder[t.greekOrderToGlyph[i]];
    }
    for (int g = 1; g <= kGlyphCount; ++g) {
        EXPECT_EQ(byKey[g], 1) << g;
        EXPECT_EQ(byOrder[g], 1) << g;
    }
    // Letters index from 1: 'o' is 111, so its entry is 15.
    EXPECT_EQ(t.keyToGlyph['o' - 96], 24);  // omicron, code letter X
    EXPECT_EQ(t.keyToGlyph['h' - 96], 7);   // theta
    EXPECT_EQ(t.keyToGlyph['g' - 96], 8);   // eta
    EXPECT_EQ(t.greekOrderToGlyph[6], 21);  // zeta
    EXPECT_EQ(t.greekOrderToGlyph[24], 23); // omega
}

TEST(BuiltInTables, ConstellationsZoomMonthsAndBodies) {
    Tables t;
    loadBuiltInTables(t);
    EXPECT_EQ(t.constellations[1], "AQR");
    EXPECT_EQ(t.constellations[63], "ORI");
    EXPECT_EQ(t.constellations[88], "VUL");
    EXPECT_EQ(120 + t.zoomExtraObjects[1], 291);
    // The extras add up by level: 120 + 171 = 291, then 291 + 231 = 522.
    EXPECT_EQ(120 + t.zoomExtraObjects[1] + t.zoomExtraObjects[2], 522);
    EXPECT_EQ(t.zoomExtraObjects[3], 0);
    EXPECT_DOUBLE_EQ(t.symbolLimitLeft[0], -25);
    EXPECT_DOUBLE_EQ(t.symbolLimitRight[2], 3.5);
    EXPECT_DOUBLE_EQ(t.symbolLimitLeft[10], 2.55);
    // Days count from 22 March as day 1, so March holds 344 and April 10.
    EXPECT_DOUBLE_EQ(t.monthTable[3] + 21, 365);  // 21 March
    EXPECT_DOUBLE_EQ(t.monthTable[4] + 1, 11);    // 1 April
    EXPECT_DOUBLE_EQ(t.monthTable[16], 30);       // April's length
    EXPECT_EQ(t.astro[1].objectName, "LUNA");
    EXPECT_EQ(t.astro[7].objectName, "SATURNO");
}

}  // namespace
}  // namespace nv
