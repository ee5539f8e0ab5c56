// Checks of the shipped help texts: their size and line ends, the cells that
// the program covers with its own drawings and prompts, the constellation list
// and the Greek keys, against the built-in tables.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "text/Utf8.h"

namespace nv {
namespace {

enum class Form { Line, Page };

struct HelpFile {
    const char* name;
    int lines;
    Form form;
};

// Line form: each line is printed with a line end, so 80 characters would
// wrap and push every later line one row down. Page form: the lines are
// printed back to back, so each must fill its row exactly.
constexpr HelpFile kHelpFiles[] = {
    {"TEXTO1", 24, Form::Page}, {"TEXTO2", 23, Form::Line}, {"TEXTO3", 23, Form::Line},
    {"TEXTO4", 23, Form::Line}, {"TEXTO5", 23, Form::Line}, {"TEXTO6", 23, Form::Line},
    {"TEXTO7", 21, Form::Line}, {"T1", 23, Form::Line},     {"T2", 23, Form::Line},
    {"T3", 23, Form::Line},     {"T4", 24, Form::Page},     {"T5", 24, Form::Page},
    {"T6", 24, Form::Page},     {"T7", 23, Form::Line},     {"T8", 24, Form::Page},
    {"T9", 23, Form::Line},
};

struct RawText {
    bool opened = false;
    bool crLfOnly = true;  // every line ends in CR LF, no bare CR or LF anywhere
    std::vector<std::string> lines;
};

RawText readRaw(const std::string& name) {
    RawText text;
    std::ifstream in(std::string(NV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    if (!in) return text;
    text.opened = true;
    std::string bytes;
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text.lines.push_back(line);
            line.clear();
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            text.crLfOnly = false;
            text.lines.push_back(line);
            line.clear();
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty()) {
        text.crLfOnly = false;  // last line without its end
        text.lines.push_back(line);
    }
    return text;
}

// Decodes UTF-8 as the screen draws it; a byte outside a valid sequence
// clears ok.
std::u32string decode(const std::string& s, bool& ok) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        if (!validUtf8At(s, i)) ok = false;
        out += decodeUtf8Step(s, i);
    }
    return out;
}

// The lines of a help file as characters; fails the test when it cannot be read.
std::vector<std::u32string> readText(const std::string& name) {
    const RawText raw = readRaw(name);
    EXPECT_TRUE(raw.opened) << name << " missing";
    std::vector<std::u32string> lines;
    for (const std::string& l : raw.lines) {
        bool ok = true;
        lines.push_back(decode(l, ok));
        EXPECT_TRUE(ok) << name << ": invalid UTF-8 on line " << lines.size();
    }
    return lines;
}

// Character at a screen column (from 1) of a line; past its end a line is blank.
char32_t at(const std::u32string& line, int column) {
    const auto i = static_cast<std::size_t>(column - 1);
    return i < line.size() ? line[i] : U' ';
}

std::string narrow(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(HelpFiles, LineCountsLineEndsAndWidths) {
    for (const HelpFile& f : kHelpFiles) {
        SCOPED_TRACE(f.name);
        const RawText raw = readRaw(f.name);
        ASSERT_TRUE(raw.opened);
        EXPECT_TRUE(raw.crLfOnly);
        EXPECT_EQ(static_cast<int>(raw.lines.size()), f.lines);
        const std::vector<std::u32string> lines = readText(f.name);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t width = lines[i].size();
            if (f.form == Form::Page) {
                EXPECT_EQ(width, 80u) << "line " << i + 1;
            } else {
                EXPECT_LE(width, 79u) << "line " << i + 1;
            }
        }
    }
}

// Rectangles of text cells that must stay blank: the program draws there
// (sphere diagrams, Greek glyphs, calibration ellipses and marks) or prints
// its own prompt over them.
struct BlankArea {
    const char* file;
    int firstLine, lastLine, firstColumn, lastColumn;
};

constexpr BlankArea kBlankAreas[] = {
    {"TEXTO1", 21, 22, 1, 80},   // first-use prompt, black on cyan
    {"TEXTO7", 21, 21, 72, 73},  // the alpha of the example
    {"T3", 4, 14, 1, 28},        // latitude sphere
    {"T4", 5, 15, 1, 28},        // meridians
    {"T6", 12, 22, 1, 28},       // declination sphere
    {"T7", 9, 19, 1, 28},        // vernal point sphere
    {"T7", 4, 5, 40, 40},        // the gamma beside the text
    {"T8", 6, 22, 1, 28},        // lines of sight
    {"T9", 14, 21, 1, 80},       // ellipses and their numbers
    {"T9", 9, 9, 68, 80},        // marks of one, two and three pixels
};

TEST(HelpFiles, DrawingAreasAreBlank) {
    for (const BlankArea& a : kBlankAreas) {
        SCOPED_TRACE(a.file);
        const std::vector<std::u32string> lines = readText(a.file);
        ASSERT_GE(static_cast<int>(lines.size()), a.lastLine);
        for (int l = a.firstLine; l <= a.lastLine; ++l) {
            for (int c = a.firstColumn; c <= a.lastColumn; ++c) {
                EXPECT_EQ(at(lines[static_cast<std::size_t>(l - 1)], c), U' ')
                    << "line " << l << ", column " << c;
            }
        }
    }
}

// The text around a glyph the program draws must read with the glyph in place.
TEST(HelpFiles, TextAroundTheProgramsGlyphs) {
    const std::vector<std::u32string> t7 = readText("T7");
    ASSERT_GE(t7.size(), 5u);
    EXPECT_EQ(t7[3].substr(38, 3), U"( )");  // gamma in column 40 of row 4
    const std::vector<std::u32string> greek = readText("TEXTO7");
    ASSERT_EQ(greek.size(), 21u);
    // The example's alpha stands in columns 72-73; the rest of "a ORI" follows
    // as on the program's own result line, and the sentence before it ends in
    // a colon before column 71.
    const std::u32string& example = greek[20];
    EXPECT_EQ(example.substr(70, 7), U"    ORI");
    const std::size_t end = example.substr(0, 70).find_last_not_of(U' ');
    ASSERT_NE(end, std::u32string::npos);
    EXPECT_EQ(example[end], U':');
    // Line 9 of T9 leads to the marks drawn after it.
    const std::vector<std::u32string> t9 = readText("T9");
    ASSERT_GE(t9.size(), 9u);
    const std::u32string& marks = t9[8];
    EXPECT_NE(marks.find(U"PUNTOS"), std::u32string::npos) << narrow(marks);
    EXPECT_EQ(marks.back(), U':') << narrow(marks);
}

// The list of option 4: cell (row r, column k) of lines 2..23 holds entry
// 22 k + r, its abbreviation as in the ConstellationTable and a name.
TEST(HelpFiles, ConstellationListFollowsTheTable) {
    Tables tables;
    loadBuiltInTables(tables);
    const std::vector<std::u32string> lines = readText("TEXTO6");
    ASSERT_EQ(lines.size(), 23u);
    for (int r = 1; r <= 22; ++r) {
        const std::string line = narrow(lines[static_cast<std::size_t>(r)]);
        for (int k = 0; k < 4; ++k) {
            const int n = 22 * k + r;
            SCOPED_TRACE(n);
            const std::string cell = line.substr(static_cast<std::size_t>(20 * k), 20);
            ASSERT_GE(cell.size(), 8u);
            EXPECT_EQ(std::stoi(cell.substr(0, 2)), n) << cell;
            EXPECT_EQ(cell[2], ' ');
            EXPECT_EQ(cell.substr(3, 3), tables.constellations[static_cast<std::size_t>(n)]);
            EXPECT_EQ(cell[6], ' ');
            EXPECT_NE(cell[7], ' ');
            if (k < 3) {
                EXPECT_EQ(cell[19], ' ') << "cells run together";
            }
        }
    }
}

// TEXTO7 lines 3..6: six "key NAME" pairs of 13 columns, in Greek order; each
// key must give the glyph of that Greek position.
TEST(HelpFiles, GreekNamesWithTheirKeys) {
    Tables tables;
    loadBuiltInTables(tables);
    const char* const names[kGlyphCount] = {
        "ALFA", "BETA",  "GAMMA",  "DELTA",   "EPSILON", "ZETA", "ETA",     "THETA",
        "IOTA", "KAPPA", "LAMBDA", "MU",      "NU",      "XI",   "OMICRON", "PI",
        "RHO",  "SIGMA", "TAU",    "UPSILON", "FI",      "JI",   "PSI",     "OMEGA"};
    const std::vector<std::u32string> lines = readText("TEXTO7");
    ASSERT_EQ(lines.size(), 21u);
    for (int order = 1; order <= kGlyphCount; ++order) {
        SCOPED_TRACE(names[order - 1]);
        const std::string line = narrow(lines[static_cast<std::size_t>(2 + (order - 1) / 6)]);
        const std::string cell = line.substr(static_cast<std::size_t>(13 * ((order - 1) % 6)), 13);
        const char key = cell[0];
        ASSERT_TRUE(key >= 'a' && key <= 'x') << cell;
        EXPECT_EQ(tables.keyToGlyph[static_cast<std::size_t>(key - 96)],
                  tables.greekOrderToGlyph[static_cast<std::size_t>(order)]);
        const std::string name = cell.substr(2, cell.find_last_not_of(' ') - 1);
        EXPECT_EQ(name, names[order - 1]);
    }
}

bool isLower(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}
bool isLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || c == U'Ñ' || isLower(c);
}

// Capitals without accents, as the program writes; Ñ where the word needs it.
// Lower case only in "Esc" and, in TEXTO3 and TEXTO7, for the keys to type: a
// single letter standing alone, perhaps with a digit ("a", "b1").
TEST(HelpFiles, CapitalsWithoutAccents) {
    for (const HelpFile& f : kHelpFiles) {
        SCOPED_TRACE(f.name);
        const std::string name = f.name;
        const bool keys = name == "TEXTO3" || name == "TEXTO7";
        const std::vector<std::u32string> lines = readText(f.name);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            std::u32string s = lines[l];
            for (std::size_t p; (p = s.find(U"Esc")) != std::u32string::npos;)
                s.replace(p, 3, U"ESC");
            for (std::size_t i = 0; i < s.size(); ++i) {
                const char32_t c = s[i];
                EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == U'Ñ')
                    << "line " << l + 1 << ": character " << static_cast<unsigned>(c);
                if (!isLower(c)) continue;
                const bool alone =
                    (i == 0 || !isLetter(s[i - 1])) && (i + 1 == s.size() || !isLetter(s[i + 1]));
                EXPECT_TRUE(keys && alone) << "line " << l + 1 << ": " << narrow(s);
            }
        }
    }
}

}  // namespace
}  // namespace nv
