// The 8 x 8 text font. The glyphs live in FontGlyphs.inc as rows of '#' and
// '.', and are turned into bit rows at compile time; a malformed row or a
// character listed twice stops the build.
#include "screen/Font.h"

#include <cstddef>

namespace nv {

namespace {

struct GlyphSource {
    char32_t ch;
    std::array<const char*, 8> rows;
};

constexpr GlyphSource kSources[] = {
#include "screen/FontGlyphs.inc"
};

constexpr std::size_t kSourceCount = sizeof(kSources) / sizeof(kSources[0]);

constexpr bool rowIsWellFormed(const char* row) {
    for (int i = 0; i < 8; ++i) {
        if (row[i] != '#' && row[i] != '.') {
            return false;
        }
    }
    // Exactly eight cells, and the rightmost column stays blank so that
    // neighbouring characters never touch.
    return row[8] == '\0' && row[7] == '.';
}

constexpr bool sourcesAreWellFormed() {
    for (std::size_t i = 0; i < kSourceCount; ++i) {
        for (const char* row : kSources[i].rows) {
            if (!rowIsWellFormed(row)) {
                return false;
            }
        }
        for (std::size_t j = i + 1; j < kSourceCount; ++j) {
            if (kSources[i].ch == kSources[j].ch) {
                return false;
            }
        }
    }
    return true;
}

static_assert(sourcesAreWellFormed(), "FontGlyphs.inc: bad row or repeated character");

constexpr FontGlyph parseGlyph(const GlyphSource& source) {
    FontGlyph glyph{};
    for (std::size_t r = 0; r < 8; ++r) {
        std::uint8_t bits = 0;
        for (int c = 0; c < 8; ++c) {
            if (source.rows[r][c] == '#') {
                bits = static_cast<std::uint8_t>(bits | (0x80u >> c));
            }
        }
        glyph[r] = bits;
    }
    return glyph;
}

constexpr std::size_t countBeyondAscii() {
    std::size_t n = 0;
    for (const GlyphSource& source : kSources) {
        if (source.ch >= 128) {
            ++n;
        }
    }
    return n;
}

struct ExtraGlyph {
    char32_t ch = 0;
    FontGlyph glyph{};
};

// ASCII by direct index; the few Spanish letters and signs by a short search.
struct FontTable {
    std::array<FontGlyph, 128> ascii{};
    std::array<bool, 128> asciiReal{};
    std::array<ExtraGlyph, countBeyondAscii()> extra{};
};

constexpr FontTable buildTable() {
    FontTable table{};
    std::size_t next = 0;
    for (const GlyphSource& source : kSources) {
        if (source.ch < 128) {
            table.ascii[source.ch] = parseGlyph(source);
            table.asciiReal[source.ch] = true;
        } else {
            table.extra[next].ch = source.ch;
            table.extra[next].glyph = parseGlyph(source);
            ++next;
        }
    }
    return table;
}

constexpr FontTable kTable = buildTable();

// Drawn for any character the font lacks: a small hollow square.
constexpr FontGlyph kBox{0x00, 0x7C, 0x44, 0x44, 0x44, 0x7C, 0x00, 0x00};

const FontGlyph* findGlyph(char32_t ch) {
    if (ch < 128) {
        return kTable.asciiReal[ch] ? &kTable.ascii[ch] : nullptr;
    }
    for (const ExtraGlyph& extra : kTable.extra) {
        if (extra.ch == ch) {
            return &extra.glyph;
        }
    }
    return nullptr;
}

// Character 0 keeps the empty cell; an ASCII character the font lacks shows the box.
constexpr std::array<FontGlyph, 128> shownAscii() {
    std::array<FontGlyph, 128> shown{};
    for (std::size_t ch = 1; ch < 128; ++ch) {
        shown[ch] = kTable.asciiReal[ch] ? kTable.ascii[ch] : kBox;
    }
    return shown;
}

}  // namespace

constexpr std::array<FontGlyph, 128> kAsciiGlyphs = shownAscii();

const FontGlyph& glyphBeyondAscii(char32_t ch) {
    const FontGlyph* glyph = findGlyph(ch);
    return glyph != nullptr ? *glyph : kBox;
}

bool fontHasGlyph(char32_t ch) {
    return findGlyph(ch) != nullptr;
}

}  // namespace nv
