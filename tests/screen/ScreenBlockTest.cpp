// Screen blocks against a pixel-by-pixel reference written here: blocks with
// edges anywhere inside a byte, 1 to 17 pixels wide and wider, in both
// graphics modes, taken from a patterned screen and put by exclusive or at
// places that clip them and places that shift them against the bytes, the
// pixels around each put and the text cells checked as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/VirtualScreen.h"

namespace nv {
namespace {

// A small deterministic generator, so every run draws the same patterns.
struct Lcg {
    std::uint32_t state;
    int next(int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    }
};

// A screen with about one pixel in `oneIn` lit in a random colour, so that
// many cells stay empty, and text printed on the given rows.
VirtualScreen patterned(int mode, std::uint32_t seed, int oneIn, std::vector<int> textRows) {
    VirtualScreen s;
    s.setScreen(mode);
    Lcg random{seed};
    const int colours = mode == 1 ? 4 : 2;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (random.next(oneIn) == 0) s.pset(x, y, 1 + random.next(colours - 1));
        }
    }
    for (int row : textRows) {
        s.locate(row, 1 + random.next(4));
        s.printText(row % 2 == 0 ? "ALFA BETA GAMMA DELTA" : "ORION, SIRIO Y ALDEBARAN");
    }
    return s;
}

// What a block holds, read pixel by pixel: the rectangle clipped to the screen.
struct Reference {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<int> colours;  // row by row
    int at(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

Reference referenceGet(const VirtualScreen& s, int x1, int y1, int x2, int y2) {
    Reference r;
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), s.width() - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), s.height() - 1);
    if (left > right || top > bottom) return r;
    r.left = left;
    r.top = top;
    r.width = right - left + 1;
    r.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) r.colours.push_back(s.pixel(x, y));
    }
    return r;
}

bool sameCell(const TextCell& a, const TextCell& b) {
    return a.ch == b.ch && a.foreground == b.foreground && a.background == b.background;
}

std::vector<TextCell> allCells(const VirtualScreen& s) {
    std::vector<TextCell> cells;
    for (int row = 1; row <= VirtualScreen::kRows; ++row) {
        for (int column = 1; column <= 80; ++column) cells.push_back(s.cell(row, column));
    }
    return cells;
}

// One put of `taken` (read from `source` as `ref`) at (x, y) on `t`, checked
// against the reference: every pixel of the block and of a border 16 pixels
// wide and 3 rows high around it, the count of visible changes, and every
// text cell (a whole cell of the block that lands on the text grid takes the
// text it had when its picture comes back exactly, and a blank when its
// picture comes out empty; every other cell keeps its text).
void putAndCheck(VirtualScreen& t, int x, int y, const ScreenBlock& taken, const Reference& ref,
                 const VirtualScreen& source, const std::string& label) {
    SCOPED_TRACE(label + " put at " + std::to_string(x) + "," + std::to_string(y));
    const int field = t.mode() == 1 ? 3 : 1;
    const int x0 = x - 16, x1 = x + ref.width + 16, y0 = y - 3, y1 = y + ref.height + 3;
    std::vector<int> before;
    bool anyChange = false;
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            before.push_back(t.pixel(xx, yy));
            const bool inside = xx >= x && xx < x + ref.width && yy >= y && yy < y + ref.height;
            if (inside && t.pixel(xx, yy) >= 0 && (ref.at(xx - x, yy - y) & field) != 0) {
                anyChange = true;
            }
        }
    }
    const std::vector<TextCell> cellsBefore = allCells(t);
    const std::uint64_t changes = t.changeCount();

    t.putBlock(x, y, taken);

    std::size_t k = 0;
    int wrong = 0;
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx, ++k) {
            const bool inside = xx >= x && xx < x + ref.width && yy >= y && yy < y + ref.height;
            const int old = before[k];
            const int expected = old < 0 || !inside ? old : (old ^ ref.at(xx - x, yy - y)) & field;
            if (t.pixel(xx, yy) != expected && ++wrong <= 3) {
                ADD_FAILURE() << "pixel " << xx << "," << yy << " is " << t.pixel(xx, yy)
                              << ", expected " << expected << (inside ? " (inside)" : " (outside)");
            }
        }
    }
    EXPECT_EQ(t.changeCount() - changes, anyChange ? 1u : 0u);

    // The text cells, by the rule above.
    std::vector<TextCell> expected = cellsBefore;
    const int firstColumn = (ref.left + 7) / 8;
    const int firstRow = (ref.top + 7) / 8;
    const int columns = (ref.left + ref.width) / 8 - firstColumn;
    const int rows = (ref.top + ref.height) / 8 - firstRow;
    const int cellLeft = x + firstColumn * 8 - ref.left;
    const int cellTop = y + firstRow * 8 - ref.top;
    if (cellLeft % 8 == 0 && cellTop % 8 == 0) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int screenRow = cellTop / 8 + r + 1;
                const int screenColumn = cellLeft / 8 + c + 1;
                if (screenRow < 1 || screenRow > VirtualScreen::kRows || screenColumn < 1 ||
                    screenColumn > t.columns()) {
                    continue;
                }
                bool asTaken = true;
                bool empty = true;
                for (int gy = 0; gy < 8; ++gy) {
                    for (int gx = 0; gx < 8; ++gx) {
                        const int now = t.pixel(cellLeft + c * 8 + gx, cellTop + r * 8 + gy);
                        const int then = ref.at(firstColumn * 8 - ref.left + c * 8 + gx,
                                                firstRow * 8 - ref.top + r * 8 + gy);
                        asTaken = asTaken && now == then;
                        empty = empty && now == 0;
                    }
                }
                TextCell& cell =
                    expected[static_cast<std::size_t>((screenRow - 1) * 80 + screenColumn - 1)];
                if (asTaken) {
                    cell = source.cell(firstRow + r + 1, firstColumn + c + 1);
                } else if (empty) {
                    cell = TextCell{};
                }
            }
        }
    }
    const std::vector<TextCell> after = allCells(t);
    int wrongCells = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!sameCell(after[i], expected[i]) && ++wrongCells <= 3) {
            ADD_FAILURE() << "cell row " << i / 80 + 1 << " column " << i % 80 + 1 << " holds U+"
                          << std::hex << static_cast<std::uint32_t>(after[i].ch) << ", expected U+"
                          << static_cast<std::uint32_t>(expected[i].ch);
        }
    }
}

// The block as taken: the reference's pixels, and its rows packed with the
// bits after the last pixel clear.
void expectTaken(const ScreenBlock& b, const Reference& ref, int bitsPerPixel) {
    ASSERT_EQ(b.width, ref.width);
    ASSERT_EQ(b.height, ref.height);
    if (ref.width == 0) {
        EXPECT_TRUE(b.bits.empty());
        return;
    }
    ASSERT_EQ(b.bitsPerPixel, bitsPerPixel);
    ASSERT_EQ(b.rowBytes(), static_cast<std::size_t>((ref.width * bitsPerPixel + 7) / 8));
    ASSERT_EQ(b.bits.size(), b.rowBytes() * static_cast<std::size_t>(b.height));
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x) {
            ASSERT_EQ(b.pixel(x, y), ref.at(x, y)) << "block pixel " << x << "," << y;
        }
        const int tail = (ref.width * bitsPerPixel) % 8;
        const unsigned last = b.bits[static_cast<std::size_t>(y + 1) * b.rowBytes() - 1];
        if (tail != 0) {
            EXPECT_EQ(last & (0xFFu >> tail), 0u) << "row " << y << " padding";
        }
    }
}

struct Case {
    int mode;
    int left;
    int width;
    int top;
    int height;
};

std::string describe(const Case& c) {
    std::ostringstream out;
    out << "mode " << c.mode << " block " << c.width << " x " << c.height << " at " << c.left << ","
        << c.top;
    return out.str();
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (int mode : {1, 2}) {
        const int full = mode == 1 ? 320 : 640;
        for (int left : {0, 1, 3, 5, 7, 8, 13}) {
            std::vector<int> widths;
            for (int w = 1; w <= 17; ++w) widths.push_back(w);
            widths.push_back(100);
            widths.push_back(full);  // runs off the right edge unless left is 0
            for (int width : widths) {
                for (const auto& [top, height] :
                     std::vector<std::pair<int, int>>{{3, 1}, {0, 5}, {3, 17}}) {
                    all.push_back({mode, left, width, top, height});
                }
            }
        }
    }
    return all;
}

// Where each block is put: on the text grid as it was taken, shifted off
// it, clipped at the left and top, clipped at the right and bottom, and
// nearly all off the screen.
std::vector<std::pair<int, int>> placesFor(const Case& c, int screenWidth) {
    const int dx = c.left % 8;
    const int dy = c.top % 8;
    return {{c.left + 24, c.top + 16},
            {c.left + 29, c.top + 19},
            {dx - 16, dy - 8},
            {screenWidth - 8 + dx, 192 + dy},
            {screenWidth - 3, -2}};
}

TEST(ScreenBlockReference, EveryEdgeWidthAndPlaceInBothModes) {
    const VirtualScreen sources[2] = {patterned(1, 7, 3, {1, 2, 3}),
                                      patterned(2, 11, 3, {1, 2, 3})};
    const VirtualScreen targets[2] = {patterned(1, 23, 12, {4, 25}), patterned(2, 29, 12, {4, 25})};
    for (const Case& c : cases()) {
        const VirtualScreen& source = sources[c.mode - 1];
        const std::string label = describe(c);
        SCOPED_TRACE(label);
        const int x2 = c.left + c.width - 1;
        const int y2 = c.top + c.height - 1;
        ScreenBlock b;
        source.getBlock(c.left, c.top, x2, y2, b);
        const Reference ref = referenceGet(source, c.left, c.top, x2, y2);
        expectTaken(b, ref, c.mode == 1 ? 2 : 1);
        if (HasFatalFailure()) return;
        for (const auto& [x, y] : placesFor(c, source.width())) {
            VirtualScreen t = targets[c.mode - 1];
            putAndCheck(t, x, y, b, ref, source, label);
            putAndCheck(t, x, y, b, ref, source, label + ", again");
            if (HasFailure()) return;  // one case's report is enough to read
        }
    }
}

TEST(ScreenBlockReference, CornersInEitherOrderAndRectanglesOffTheScreen) {
    const VirtualScreen s = patterned(2, 5, 2, {2});
    ScreenBlock b;
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{{20, 10, 3, 2},
                                                                        {-5, -7, 9, 4},
                                                                        {630, 195, 700, 260},
                                                                        {-30, 5, -1, 9},
                                                                        {640, 0, 650, 10},
                                                                        {0, 200, 10, 210}}) {
        SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " to " + std::to_string(x2) +
                     "," + std::to_string(y2));
        s.getBlock(x1, y1, x2, y2, b);
        expectTaken(b, referenceGet(s, x1, y1, x2, y2), 1);
    }
}

// A clear screen with text at the top left, and the block of its first
// cells, as taken and as the reference reads it.
struct TextBlock {
    VirtualScreen source;
    ScreenBlock block;
    Reference ref;
};

TextBlock textBlock(int mode, const std::string& text) {
    TextBlock t;
    t.source.setScreen(mode);
    t.source.printText(text);
    const int right = 8 * static_cast<int>(text.size()) - 1;
    t.source.getBlock(0, 0, right, 7, t.block);
    t.ref = referenceGet(t.source, 0, 0, right, 7);
    return t;
}

// A cell whose picture comes back but for one pixel, wherever that pixel
// lies in the cell, keeps the text the screen had there.
TEST(ScreenBlockReference, ACellThatComesBackButForOnePixelKeepsItsText) {
    for (int mode : {1, 2}) {
        const TextBlock ab = textBlock(mode, "AB");
        for (int gy : {0, 3, 7}) {
            for (int gx = 0; gx < 8; ++gx) {
                const std::string label = "mode " + std::to_string(mode) + ", pixel " +
                                          std::to_string(gx) + "," + std::to_string(gy);
                VirtualScreen t;
                t.setScreen(mode);
                t.pset(8 + gx, gy, 1);  // in the second cell
                putAndCheck(t, 0, 0, ab.block, ab.ref, ab.source, label);
                EXPECT_EQ(t.textRow(1).substr(0, 2), "A ") << label;
            }
        }
    }
}

// The cells of a block put partly off the left edge that stay off the
// screen touch no cell at the end of the row above.
TEST(ScreenBlockReference, CellsOffTheLeftEdgeLeaveTheRowAboveAlone) {
    for (int mode : {1, 2}) {
        const TextBlock abc = textBlock(mode, "ABC");
        for (int x : {-8, -16, -24}) {
            VirtualScreen t;
            t.setScreen(mode);
            t.locate(1, t.columns());
            t.printText("Z");
            const std::string label = "mode " + std::to_string(mode);
            putAndCheck(t, x, 8, abc.block, abc.ref, abc.source, label);
            EXPECT_EQ(t.textRow(1).back(), 'Z') << label << " put at " << x;
        }
    }
}

// A block taken in one graphics mode and put in the other keeps its colour
// indices, each masked to the mode as a point of that colour would be.
TEST(ScreenBlockReference, ABlockFromTheOtherModeGoesByItsColours) {
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}) {
        const VirtualScreen source = patterned(from, 3, 2, {1, 2});
        for (const auto& [left, width] :
             std::vector<std::pair<int, int>>{{0, 16}, {5, 11}, {3, 40}}) {
            const std::string label = "mode " + std::to_string(from) + " to " + std::to_string(to) +
                                      ", " + std::to_string(width) + " wide at " +
                                      std::to_string(left);
            SCOPED_TRACE(label);
            ScreenBlock b;
            source.getBlock(left, 0, left + width - 1, 16, b);
            const Reference ref = referenceGet(source, left, 0, left + width - 1, 16);
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{8, 8}, {13, 3}, {-4, -1}}) {
                VirtualScreen t = patterned(to, 17, 6, {3});
                putAndCheck(t, x, y, b, ref, source, label);
            }
        }
    }
}

}  // namespace
}  // namespace nv
