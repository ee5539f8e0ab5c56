// The text font: coverage of the characters the program prints, distinct
// bitmaps, and the layout rules that keep text readable on the screen.
#include "screen/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nv {
namespace {

std::vector<char32_t> requiredCharacters() {
    std::vector<char32_t> chars;
    for (char32_t c = 32; c <= 126; ++c) {
        chars.push_back(c);
    }
    for (char32_t c : std::u32string(U"ÑñáéíóúüÁÉÍÓÚÜ¿¡ºª")) {
        chars.push_back(c);
    }
    return chars;
}

std::string describe(char32_t c) {
    return "U+" + std::to_string(static_cast<unsigned>(c));
}

bool isEmpty(const FontGlyph& g) {
    for (std::uint8_t row : g) {
        if (row != 0) {
            return false;
        }
    }
    return true;
}

TEST(FontTest, EveryRequiredCharacterHasItsOwnGlyph) {
    const FontGlyph& box = fontGlyph(U'€');
    for (char32_t c : requiredCharacters()) {
        SCOPED_TRACE(describe(c));
        EXPECT_TRUE(fontHasGlyph(c));
        if (c != U' ') {
            EXPECT_FALSE(isEmpty(fontGlyph(c)));
            EXPECT_NE(fontGlyph(c), box);
        }
    }
}

TEST(FontTest, NoTwoCharactersShareABitmap) {
    const std::vector<char32_t> chars = requiredCharacters();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        for (std::size_t j = i + 1; j < chars.size(); ++j) {
            EXPECT_NE(fontGlyph(chars[i]), fontGlyph(chars[j]))
                << describe(chars[i]) << " and " << describe(chars[j]);
        }
    }
    // The pairs most easily confused, named so a failure reads plainly.
    EXPECT_NE(fontGlyph(U'Ñ'), fontGlyph(U'N'));
    EXPECT_NE(fontGlyph(U'ñ'), fontGlyph(U'n'));
    EXPECT_NE(fontGlyph(U'á'), fontGlyph(U'a'));
    EXPECT_NE(fontGlyph(U'í'), fontGlyph(U'i'));
    EXPECT_NE(fontGlyph(U'0'), fontGlyph(U'O'));
    EXPECT_NE(fontGlyph(U'1'), fontGlyph(U'l'));
    EXPECT_NE(fontGlyph(U'¡'), fontGlyph(U'i'));
}

TEST(FontTest, BlankAndZeroCharacterAreEmpty) {
    EXPECT_TRUE(isEmpty(fontGlyph(U' ')));
    EXPECT_TRUE(isEmpty(fontGlyph(U'\0')));
    EXPECT_TRUE(fontHasGlyph(U' '));
    EXPECT_FALSE(fontHasGlyph(U'\0'));
}

TEST(FontTest, UnknownCharactersShowTheSameSmallBox) {
    const FontGlyph& box = fontGlyph(U'€');
    EXPECT_FALSE(isEmpty(box));
    for (char32_t c : {U'\t', U'\x7f', U'ç', U'€', U'α', U'\x80'}) {
        SCOPED_TRACE(describe(c));
        EXPECT_FALSE(fontHasGlyph(c));
        EXPECT_EQ(fontGlyph(c), box);
    }
}

// Bit 7 is the leftmost pixel and row 0 the top: '/' leans right, 'L' has
// its foot at the bottom, '7' its bar at the top.
TEST(FontTest, RowsAreStoredTopDownWithBit7Leftmost) {
    const FontGlyph& slash = fontGlyph(U'/');
    EXPECT_EQ(slash[0], 0x06);  // .....##.
    EXPECT_EQ(slash[6], 0x80);  // #.......
    const FontGlyph l{0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xFC, 0x00};
    EXPECT_EQ(fontGlyph(U'L'), l);
    EXPECT_EQ(fontGlyph(U'7')[0], 0xFC);  // ######..
    EXPECT_EQ(fontGlyph(U'7')[6], 0x30);  // ..##....
}

TEST(FontTest, RightColumnStaysBlankSoCharactersNeverTouch) {
    for (char32_t c : requiredCharacters()) {
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(fontGlyph(c)[static_cast<std::size_t>(r)] & 0x01, 0)
                << describe(c) << " row " << r;
        }
    }
}

TEST(FontTest, OnlyDescendersUseTheBottomRow) {
    const std::u32string descenders = U"gjpqy,;_";
    for (char32_t c : requiredCharacters()) {
        const bool descends = descenders.find(c) != std::u32string::npos;
        EXPECT_EQ(fontGlyph(c)[7] != 0, descends) << describe(c);
    }
}

TEST(FontTest, CapitalsAndDigitsAreSevenRowsTall) {
    for (char32_t c : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const FontGlyph& g = fontGlyph(c);
        EXPECT_NE(g[0], 0) << describe(c);
        EXPECT_NE(g[6], 0) << describe(c);
    }
}

// Lower case without ascenders shares rows 2..6, the x-height the Greek
// letters are drawn to as well.
TEST(FontTest, ShortLowerCaseSitsInRowsTwoToSix) {
    for (char32_t c : std::u32string(U"acemnorsuvwxz")) {
        const FontGlyph& g = fontGlyph(c);
        EXPECT_EQ(g[0], 0) << describe(c);
        EXPECT_EQ(g[1], 0) << describe(c);
        EXPECT_NE(g[2], 0) << describe(c);
        EXPECT_NE(g[6], 0) << describe(c);
    }
}

// Each accented letter is its accent over a letter on the common baseline,
// with a clear row between them (the tilde of Ñ excepted).
TEST(FontTest, AccentsSitInTheTopRowAboveAClearRow) {
    for (char32_t c : std::u32string(U"ñáéíóúüÁÉÍÓÚÜ")) {
        const FontGlyph& g = fontGlyph(c);
        EXPECT_NE(g[0], 0) << describe(c);
        EXPECT_EQ(g[1], 0) << describe(c);
        EXPECT_NE(g[2], 0) << describe(c);
        EXPECT_NE(g[6], 0) << describe(c);
        EXPECT_EQ(g[7], 0) << describe(c);
    }
    EXPECT_NE(fontGlyph(U'Ñ')[0], 0);
    EXPECT_NE(fontGlyph(U'Ñ')[6], 0);
}

}  // namespace
}  // namespace nv
