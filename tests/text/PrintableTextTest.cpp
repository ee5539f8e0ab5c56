// What a message may print of a text it quotes: the bytes a terminal could
// obey, or that could make the message read otherwise, escaped; the rest
// kept byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/PrintableText.h"
#include "text/Utf8.h"

namespace nv {
namespace {

struct Shown {
    std::string_view text;
    std::string_view shown;
};

// Bytes a terminal could take for part of a command are written as \xNN:
// controls, bytes of no valid sequence, the C1 controls U+0080..U+009F and
// the bidi controls.
TEST(PrintableText, EscapesWhatATerminalCouldObey) {
    for (const Shown& c : {
             Shown{"", ""},
             Shown{"SIRIO", "SIRIO"},
             Shown{"\xC3\x91" "and\xC3\xBA", "\xC3\x91" "and\xC3\xBA"},  // valid text stays
             Shown{"\x1B[2J", "\\x1B[2J"},
             Shown{"\x1B]0;title\x07", "\\x1B]0;title\\x07"},  // OSC, ended by BEL
             Shown{std::string_view("a\0b", 3), "a\\x00b"},
             Shown{"a\x7F" "b\tc", "a\\x7Fb\\x09c"},
             Shown{"line\r\nnext", "line\\x0D\\x0Anext"},
             Shown{"\x9B" "31m", "\\x9B31m"},                 // a lone byte: CSI to some terminals
             Shown{"\xC2\x9B" "31m", "\\xC2\\x9B31m"},     // U+009B, CSI, encoded
             Shown{"\xC2\xA0", "\xC2\xA0"},                   // U+00A0, past the C1 controls
             Shown{"\x89PNG", "\\x89PNG"},
             Shown{"\xC3", "\\xC3"},                          // cut
             Shown{"\xE2\x82\xAC", "\xE2\x82\xAC"},        // the euro sign
             Shown{"\xC0\xAF", "\\xC0\\xAF"},              // overlong "/"
             Shown{"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
             // Bidi controls: an override turns "txt.exe" round on the screen.
             Shown{"a\xE2\x80\xAE" "exe.txt", "a\\xE2\\x80\\xAEexe.txt"},      // U+202E RLO
             Shown{"\xE2\x80\xAA\xE2\x80\xAC", "\\xE2\\x80\\xAA\\xE2\\x80\\xAC"},  // LRE, PDF
             Shown{"\xE2\x81\xA6" "x\xE2\x81\xA9", "\\xE2\\x81\\xA6x\\xE2\\x81\\xA9"},  // LRI, PDI
             Shown{"\xE2\x80\x8F", "\\xE2\\x80\\x8F"},     // U+200F RLM
             Shown{"\xD8\x9C", "\\xD8\\x9C"},              // U+061C ALM
             // Their neighbours are ordinary text.
             Shown{"\xE2\x80\xA9\xE2\x80\xAF", "\xE2\x80\xA9\xE2\x80\xAF"},  // U+2029, U+202F
             Shown{"\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x81\xA5\xE2\x81\xAA"},  // U+2065, U+206A
             Shown{"\xE2\x80\x8D", "\xE2\x80\x8D"},        // U+200D ZWJ
         }) {
        EXPECT_EQ(printableText(c.text), c.shown) << testing::PrintToString(std::string(c.text));
    }
}

// The two kinds of character it escapes besides invalid bytes, at their edges.
TEST(PrintableText, ControlAndBidiRangesEndWhereUnicodeEndsThem) {
    for (const char32_t ch : {0x00, 0x1B, 0x1F, 0x7F, 0x80, 0x9B, 0x9F}) {
        EXPECT_TRUE(isControlCharacter(ch)) << static_cast<unsigned>(ch);
    }
    for (const char32_t ch : {0x20, 0x7E, 0xA0, 0x2028}) {
        EXPECT_FALSE(isControlCharacter(ch)) << static_cast<unsigned>(ch);
    }
    for (const char32_t ch : {0x061C, 0x200E, 0x200F, 0x202A, 0x202E, 0x2066, 0x2069}) {
        EXPECT_TRUE(isBidiControl(ch)) << static_cast<unsigned>(ch);
    }
    for (const char32_t ch : {0x061B, 0x200D, 0x2010, 0x2029, 0x202F, 0x2065, 0x206A}) {
        EXPECT_FALSE(isBidiControl(ch)) << static_cast<unsigned>(ch);
    }
}

// Over every text of one or two bytes, and the three-byte texts of the
// U+2000..U+207F block the bidi controls sit in: what it gives is valid
// UTF-8 with no control or bidi character, it is printable as it stands
// (escaping it again changes nothing), and a text that already was comes
// back unchanged.
TEST(PrintableText, GivesOnlyPrintableTextAndKeepsWhatAlreadyIs) {
    std::vector<std::string> texts;
    for (int a = 0; a < 256; ++a) {
        texts.emplace_back(1, static_cast<char>(a));
        for (int b = 0; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    for (int b = 0x80; b < 0x82; ++b) {
        for (int c = 0x80; c < 0xC0; ++c) {
            texts.push_back({'\xE2', static_cast<char>(b), static_cast<char>(c)});
        }
    }
    int unchanged = 0;
    for (const std::string& text : texts) {
        const std::string shown = printableText(text);
        bool printable = validUtf8(text);
        for (std::size_t i = 0; i < text.size();) {
            const char32_t ch = decodeUtf8Step(text, i);
            printable = printable && !isControlCharacter(ch) && !isBidiControl(ch);
        }
        ASSERT_TRUE(validUtf8(shown)) << testing::PrintToString(text);
        for (std::size_t i = 0; i < shown.size();) {
            const char32_t ch = decodeUtf8Step(shown, i);
            ASSERT_FALSE(isControlCharacter(ch) || isBidiControl(ch))
                << testing::PrintToString(text);
        }
        ASSERT_EQ(printableText(shown), shown) << testing::PrintToString(text);
        ASSERT_EQ(shown == text, printable) << testing::PrintToString(text);
        unchanged += printable ? 1 : 0;
    }
    // The printable ones: the 95 printable ASCII bytes, the 95 x 95 pairs of
    // them, the two-byte characters U+00A0..U+07FF less U+061C (a bidi
    // control), and the 128 characters of U+2000..U+207F less the 11 bidi
    // controls among them.
    EXPECT_EQ(unchanged, 95 + 95 * 95 + (0x800 - 0xA0 - 1) + (128 - 11));
}

}  // namespace
}  // namespace nv
