// The glyph data files as shipped: "ALFGR5" (the Greek letters) and "ANAG"
// (the title glyphs), read as plain text.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Glyph = std::array<std::array<int, 8>, 8>;  // [row][column], 0-based

struct GlyphFile {
    std::string bytes;
    std::vector<std::string> lines;  // without their CR LF
    std::vector<std::string> values;
};

GlyphFile readGlyphFile(const std::string& name) {
    GlyphFile file;
    std::ifstream in(std::string(NV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream contents;
    contents << in.rdbuf();
    file.bytes = contents.str();
    std::string line;
    std::istringstream text(file.bytes);
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        file.lines.push_back(line);
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) {
            file.values.push_back(field);
        }
    }
    return file;
}

std::vector<Glyph> glyphsOf(const GlyphFile& file) {
    std::vector<Glyph> glyphs(file.values.size() / 64);
    for (std::size_t i = 0; i < glyphs.size() * 64; ++i) {
        glyphs[i / 64][(i / 8) % 8][i % 8] = file.values[i] == "1" ? 1 : 0;
    }
    return glyphs;
}

bool rowHasInk(const Glyph& g, int row) {
    for (int v : g[static_cast<std::size_t>(row)]) {
        if (v != 0) {
            return true;
        }
    }
    return false;
}

bool isEmpty(const Glyph& g) {
    for (int r = 0; r < 8; ++r) {
        if (rowHasInk(g, r)) {
            return false;
        }
    }
    return true;
}

void expectWellFormed(const GlyphFile& file, std::size_t glyphCount) {
    EXPECT_EQ(file.values.size(), glyphCount * 64);
    for (const std::string& v : file.values) {
        EXPECT_TRUE(v == "0" || v == "1") << "value '" << v << "'";
    }
    // One glyph row per line, and every line ends in CR LF.
    EXPECT_EQ(file.lines.size(), glyphCount * 8);
    for (std::size_t i = 0; i < file.bytes.size(); ++i) {
        if (file.bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && file.bytes[i - 1] == '\r') << "bare LF at byte " << i;
        } else if (file.bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < file.bytes.size() && file.bytes[i + 1] == '\n')
                << "bare CR at byte " << i;
        }
    }
    ASSERT_GE(file.bytes.size(), 2u);
    EXPECT_EQ(file.bytes.substr(file.bytes.size() - 2), "\r\n");
}

TEST(GlyphFilesTest, GreekFileHas24GlyphsOfZerosAndOnes) {
    expectWellFormed(readGlyphFile("ALFGR5"), 24);
}

TEST(GlyphFilesTest, TitleFileHas22GlyphsOfZerosAndOnes) {
    expectWellFormed(readGlyphFile("ANAG"), 22);
}

TEST(GlyphFilesTest, GreekLettersAreNonEmptyAndPairwiseDistinct) {
    const std::vector<Glyph> greek = glyphsOf(readGlyphFile("ALFGR5"));
    ASSERT_EQ(greek.size(), 24u);
    for (std::size_t i = 0; i < greek.size(); ++i) {
        EXPECT_FALSE(isEmpty(greek[i])) << "glyph " << i + 1;
        for (std::size_t j = i + 1; j < greek.size(); ++j) {
            EXPECT_NE(greek[i], greek[j]) << "glyphs " << i + 1 << " and " << j + 1;
        }
    }
}

// A Greek letter is drawn in front of the rest of a star's name, in the
// text row: it must leave its last column clear and share the text font's
// x-height (rows 3..7 of the glyph, as drawn one row below its top).
TEST(GlyphFilesTest, GreekLettersFitTheTextRow) {
    const std::vector<Glyph> greek = glyphsOf(readGlyphFile("ALFGR5"));
    ASSERT_EQ(greek.size(), 24u);
    for (std::size_t i = 0; i < greek.size(); ++i) {
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(greek[i][static_cast<std::size_t>(r)][7], 0) << "glyph " << i + 1;
        }
        EXPECT_TRUE(rowHasInk(greek[i], 2)) << "glyph " << i + 1 << " x-height";
        EXPECT_TRUE(rowHasInk(greek[i], 6)) << "glyph " << i + 1 << " baseline";
    }
    // Letters without ascender or descender: alpha, epsilon, iota, kappa, nu,
    // pi, sigma, tau, upsilon, omega, omicron.
    for (int number : {1, 5, 9, 11, 14, 18, 19, 20, 22, 23, 24}) {
        const Glyph& g = greek[static_cast<std::size_t>(number - 1)];
        EXPECT_FALSE(rowHasInk(g, 0)) << "glyph " << number;
        EXPECT_FALSE(rowHasInk(g, 1)) << "glyph " << number;
        EXPECT_FALSE(rowHasInk(g, 7)) << "glyph " << number;
    }
}

// The two rows of title letters are drawn touching (tops 8 pixels apart), so
// each letter glyph keeps its bottom row clear; the emblem is drawn.
TEST(GlyphFilesTest, TitleLettersLeaveTheirBottomRowClear) {
    const std::vector<Glyph> title = glyphsOf(readGlyphFile("ANAG"));
    ASSERT_EQ(title.size(), 22u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_FALSE(rowHasInk(title[i], 7)) << "glyph " << i + 1;
    }
    EXPECT_FALSE(isEmpty(title[20]));
    EXPECT_FALSE(isEmpty(title[21]));
}

// After start-up glyph 1 must be the Greek alpha, not the first title glyph,
// which only works if the two files differ there.
TEST(GlyphFilesTest, FirstGreekGlyphDiffersFromFirstTitleGlyph) {
    const std::vector<Glyph> greek = glyphsOf(readGlyphFile("ALFGR5"));
    const std::vector<Glyph> title = glyphsOf(readGlyphFile("ANAG"));
    ASSERT_FALSE(greek.empty());
    ASSERT_FALSE(title.empty());
    EXPECT_NE(greek[0], title[0]);
}

}  // namespace
