// UTF-8 in one table: decoding, and stepping by lead bytes, on valid text and
// on malformed bytes (stray continuation bytes, cut and overlong sequences,
// bytes that start nothing).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/Utf8.h"
#include "screen/VirtualScreen.h"
#include "support/TestNames.h"

namespace nv {
namespace {

struct Utf8Case {
    std::string_view text;
    std::size_t characters;      // characterCount
    std::size_t afterFirst;      // byteOffsetOf(text, 1)
    std::size_t afterSecond;     // byteOffsetOf(text, 2)
    std::size_t lastStart;       // lastCharacterOffset
    std::vector<char32_t> decoded;
    std::size_t sequenceAt;      // utf8SequenceLength(text, sequenceAt) ...
    std::size_t sequenceLength;  // ... is this
    bool valid;                  // validUtf8, and appendUtf8 of the decoded characters gives
                                 // the text back
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << "\"";
    for (char ch : c.text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F) {
            *os << ch;
        } else {
            static const char* digits = "0123456789ABCDEF";
            *os << "\\x" << digits[b >> 4] << digits[b & 15];
        }
    }
    *os << "\"";
}

class Utf8Table : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Table, DecodesAndStepsAsTheTableSays) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(characterCount(c.text), c.characters);
    EXPECT_EQ(byteOffsetOf(c.text, 1), c.afterFirst);
    EXPECT_EQ(byteOffsetOf(c.text, 2), c.afterSecond);
    EXPECT_EQ(byteOffsetOf(c.text, 0), 0u);
    EXPECT_EQ(byteOffsetOf(c.text, 99), c.text.size());
    EXPECT_EQ(lastCharacterOffset(c.text), c.lastStart);
    EXPECT_EQ(nextCharacterOffset(c.text, 0), c.afterFirst);
    EXPECT_EQ(utf8SequenceLength(c.text, c.sequenceAt), c.sequenceLength);

    std::vector<char32_t> decoded;
    for (std::size_t i = 0; i < c.text.size();) decoded.push_back(decodeUtf8Step(c.text, i));
    EXPECT_EQ(decoded, c.decoded);
    EXPECT_EQ(validUtf8(c.text), c.valid);
    if (c.valid) {
        std::string encoded;
        for (char32_t ch : decoded) appendUtf8(encoded, ch);
        EXPECT_EQ(encoded, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Table,
    ::testing::Values(
        Utf8Case{"abc", 3, 1, 2, 2, {'a', 'b', 'c'}, 0, 1, true},
        Utf8Case{"\xC3\xB1u", 2, 2, 3, 2, {0xF1, 'u'}, 0, 2, true},               // "ñu"
        Utf8Case{"\xE2\x82\xAC", 1, 3, 3, 0, {0x20AC}, 0, 3, true},                // euro sign
        Utf8Case{"\xF0\x9F\x98\x80", 1, 4, 4, 0, {0x1F600}, 0, 4, true},           // 4 bytes
        Utf8Case{"a\xC3\xB1", 2, 1, 3, 1, {'a', 0xF1}, 1, 2, true},
        // Every byte outside a valid sequence is a character of its own, read
        // as Latin-1, as the screen draws it.
        Utf8Case{"\x80" "a", 2, 1, 2, 1, {0x80, 'a'}, 0, 0, false},
        Utf8Case{"a\x80" "b", 3, 1, 2, 2, {'a', 0x80, 'b'}, 1, 0, false},
        // A sequence cut short by the end or by an ordinary byte.
        Utf8Case{"a\xC3", 2, 1, 2, 1, {'a', 0xC3}, 1, 0, false},
        Utf8Case{"\xC3" "a", 2, 1, 2, 1, {0xC3, 'a'}, 0, 0, false},
        Utf8Case{"\xE2\x82", 2, 1, 2, 1, {0xE2, 0x82}, 0, 0, false},
        // Overlong forms and code points past U+10FFFF decode byte by byte;
        // the sequence length looks at the lead and continuation bytes only.
        Utf8Case{"\xC0\x80", 2, 1, 2, 1, {0xC0, 0x80}, 0, 2, false},
        Utf8Case{"\xE0\x80\x80", 3, 1, 2, 2, {0xE0, 0x80, 0x80}, 0, 3, false},
        Utf8Case{"\xF4\x90\x80\x80", 4, 1, 2, 3, {0xF4, 0x90, 0x80, 0x80}, 0, 4, false},
        // Bytes that start no sequence.
        Utf8Case{"\xFF" "a", 2, 1, 2, 1, {0xFF, 'a'}, 0, 0, false},
        Utf8Case{"\xF8\x80\x80\x80\x80", 5, 1, 2, 4, {0xF8, 0x80, 0x80, 0x80, 0x80}, 0, 0,
                 false}),
    [](const auto& testCase) { return test::bytesName(testCase.param.text); });

// What is counted is what the screen draws: the text cursor moves one column
// for each character counted, valid or not.
TEST(Utf8Counting, MatchesTheColumnsTheScreenPrints) {
    for (const std::string_view text :
         {std::string_view("SIRIO"), std::string_view("\xC3\x91U"),
          std::string_view("\x80\x80\x80\x80"), std::string_view("A\xC3\x80\x80\x80"),
          std::string_view("\xE2\x82\xAC\xE2\x82"), std::string_view("\xF0\x9F\x98\x80\xFF"),
          std::string_view("\xC0\xAF\xED\xA0")}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        VirtualScreen screen;
        screen.setScreen(2);
        screen.locate(25, 1);
        screen.printText(text);
        EXPECT_EQ(static_cast<std::size_t>(screen.cursorColumn()), 1 + characterCount(text));
        EXPECT_EQ(lastCharacterOffset(text), byteOffsetOf(text, characterCount(text) - 1));
    }
}

TEST(Utf8Empty, HasNoCharacters) {
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_TRUE(validUtf8(""));
    EXPECT_EQ(byteOffsetOf("", 3), 0u);
}

}  // namespace
}  // namespace nv
