// Modes, text printing with wrapping and scrolling, and the rendered colours.
#include "screen/VirtualScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "screen/Font.h"
#include "screen/ScreenTestSupport.h"

namespace nv {
namespace {

using test::picture;

// Drives a VirtualScreen through its public calls and reads the result back as text cells, colour
// indices, rendered RGB, the cursor and the change count. Each test builds its own screens, so
// nothing carries over between tests. The mode is set first, because a mode change clears whatever
// was drawn before it. Expected letter shapes come from fontGlyph, the table the screen's printed
// cells are compared with pixel by pixel. Text rows and columns count from 1 and pixels from 0, so
// the cell at (row, column) starts at x (column - 1) * 8, y (row - 1) * 8.
VirtualScreen screenInMode(int mode) {
    VirtualScreen s;
    s.setScreen(mode);
    return s;
}

std::string repeated(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// --- modes ---------------------------------------------------------------------

TEST(ScreenModes, ChangingTheModeClearsHomesAndSetsTheResolution) {
    VirtualScreen s = screenInMode(2);
    EXPECT_EQ(s.width(), 640);
    EXPECT_EQ(s.columns(), 80);
    EXPECT_EQ(s.foregroundColour(), 1);
    // A pixel, some text and a moved cursor, so that each part of the reset has something to undo.
    s.pset(5, 5);
    s.locate(10, 20);
    s.printText("abc");
    s.setScreen(1);
    EXPECT_EQ(s.width(), 320);
    EXPECT_EQ(s.columns(), 40);
    EXPECT_EQ(s.foregroundColour(), 3);
    EXPECT_EQ(s.pixel(5, 5), 0);
    EXPECT_EQ(s.textRow(10), repeated(' ', 40));
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.pixel(319, 199), 0);
    // Reading outside the screen gives -1, which can't be mistaken for colour 0. Column 320
    // existed in mode 2 and is the first one outside in mode 1.
    EXPECT_EQ(s.pixel(320, 0), -1);
}

TEST(ScreenModes, ClsBlanksPixelsAndTextAndHomesTheCursor) {
    VirtualScreen s = screenInMode(2);
    s.circle(100, 100, 30);
    s.locate(12, 7);
    s.printText("HOLA");
    s.cls();
    EXPECT_TRUE(test::litPixels(s).empty());
    EXPECT_EQ(s.textRow(12), repeated(' ', 80));
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);

    VirtualScreen t;  // text mode: cls uses the current background
    t.setColor(14, 1);
    t.cls();
    // Opposite corners, to show that the fill reaches the whole screen and not just the cells near
    // the cursor.
    EXPECT_EQ(t.cell(25, 80).background, 1);
    EXPECT_EQ(t.cell(1, 1).background, 1);
}

// --- text ----------------------------------------------------------------------

TEST(ScreenText, WrapsAtTheLastColumnOfTheMode) {
    VirtualScreen s = screenInMode(2);
    // Columns 75 to 80 hold six characters, so A to F stay on row 3 and the four left over put the
    // cursor at column 5 of row 4.
    s.locate(3, 75);
    s.printText("ABCDEFGHIJ");
    EXPECT_EQ(s.textRow(3), repeated(' ', 74) + "ABCDEF");
    EXPECT_EQ(s.textRow(4), "GHIJ" + repeated(' ', 76));
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 5);
    // The pictures follow the cells: F in the last cell of row 3, G in the
    // first of row 4.
    for (const auto& [ch, left, top] : {std::tuple{U'F', 632, 16}, std::tuple{U'G', 0, 24}}) {
        const FontGlyph& glyph = fontGlyph(ch);
        for (int gy = 0; gy < 8; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                // Bit 7 of a glyph row is its leftmost pixel. In mode 2 the bit, 0 or 1, is also
                // the colour index expected on the screen.
                const int ink = (glyph[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
                ASSERT_EQ(s.pixel(left + gx, top + gy), ink)
                    << static_cast<char>(ch) << " " << gx << "," << gy;
            }
        }
    }

    VirtualScreen m1 = screenInMode(1);
    // With 40 columns only 38, 39 and 40 are left, so the wrap comes after three characters.
    m1.locate(3, 38);
    m1.printText("ABCDE");
    EXPECT_EQ(m1.textRow(3), repeated(' ', 37) + "ABC");
    EXPECT_EQ(m1.textRow(4), "DE" + repeated(' ', 38));
}

TEST(ScreenText, LineEndRightAfterAWrapAddsNoRow) {
    VirtualScreen s = screenInMode(2);
    s.locate(5, 1);
    // Filling the row exactly moves the cursor to row 6 at once. The line end that follows is
    // absorbed by that wrap; otherwise a full line would leave an empty row beneath it.
    s.printText(repeated('x', 80));
    EXPECT_EQ(s.cursorRow(), 6);
    EXPECT_EQ(s.cursorColumn(), 1);
    s.newLine();
    EXPECT_EQ(s.cursorRow(), 6);
    s.printText("y");
    EXPECT_EQ(s.textRow(6), std::string("y").append(79, ' '));

    s.locate(8, 1);
    // One character short of the full row: the cursor waits at column 80 of row 8, so the line end
    // has to move it.
    s.printText(repeated('x', 79));
    s.newLine();  // no wrap happened: an ordinary line end
    EXPECT_EQ(s.cursorRow(), 9);
    EXPECT_EQ(s.cursorColumn(), 1);
}

// Marks rows 1, 2, 24 and 25 so that a scroll shows.
void markRows(VirtualScreen& s) {
    // These are the rows at the edges of the scrolling area: 1 drops out, 2 becomes 1, 24 becomes
    // 23 and 25 must stay. The marks are short, so writing them causes no wrap or scroll.
    for (int row : {1, 2, 24, 25}) {
        s.locate(row, 1);
        s.printText(std::string("R").append(std::to_string(row)));
    }
}

TEST(ScreenText, ScrollingMovesRowsOneTo24AndLeavesRow25) {
    VirtualScreen s = screenInMode(2);
    markRows(s);
    // Pixels are saved before the scroll because they must move along with the text cells. Row 2
    // starts at y 8 and is looked for at y 0 afterwards; row 24 goes from y 184 to y 176.
    const auto row2Pixels = picture(s, 0, 8, 640, 8);
    const auto row24Pixels = picture(s, 0, 184, 640, 8);
    const auto row25Pixels = picture(s, 0, 192, 640, 8);
    // A line end on row 24 scrolls and stays there; it does not step down to row 25.
    s.locate(24, 10);
    s.newLine();
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 1);
    // The blank after the mark matters: without it "R2" would also match R24 and R25.
    EXPECT_EQ(s.textRow(1).substr(0, 3), "R2 ");
    EXPECT_EQ(s.textRow(23).substr(0, 3), "R24");
    EXPECT_EQ(s.textRow(24), repeated(' ', 80));
    EXPECT_EQ(s.textRow(25).substr(0, 3), "R25");
    EXPECT_EQ(picture(s, 0, 0, 640, 8), row2Pixels);
    EXPECT_EQ(picture(s, 0, 176, 640, 8), row24Pixels);
    EXPECT_EQ(picture(s, 0, 184, 640, 8), std::vector<std::string>(8, repeated('.', 640)));
    EXPECT_EQ(picture(s, 0, 192, 640, 8), row25Pixels);
}

TEST(ScreenText, BottomRowHoldsEightyCharactersAndTheNextOneScrolls) {
    VirtualScreen s = screenInMode(2);
    markRows(s);
    s.locate(25, 1);
    // Unlike on the rows above, filling row 25 does not act at once. The scroll waits for the next
    // character, so a full bottom line can stay on view.
    s.printText(repeated('z', 80));
    EXPECT_EQ(s.textRow(24).substr(0, 3), "R24");  // no scroll yet
    EXPECT_EQ(s.textRow(1).substr(0, 3), "R1 ");
    EXPECT_EQ(s.textRow(25), repeated('z', 80));
    // The 81st character scrolls rows 1 to 24 and lands at the start of the blank row 24, leaving
    // row 25 with its 80 letters.
    s.printText("Q");
    EXPECT_EQ(s.textRow(1).substr(0, 3), "R2 ");
    EXPECT_EQ(s.textRow(23).substr(0, 3), "R24");
    EXPECT_EQ(s.textRow(24), std::string("Q").append(79, ' '));
    EXPECT_EQ(s.textRow(25), repeated('z', 80));

    VirtualScreen t = screenInMode(2);  // a line end on row 25 scrolls too
    markRows(t);
    t.locate(25, 5);
    t.newLine();
    EXPECT_EQ(t.cursorRow(), 24);
    EXPECT_EQ(t.cursorColumn(), 1);
    EXPECT_EQ(t.textRow(23).substr(0, 3), "R24");
    EXPECT_EQ(t.textRow(25).substr(0, 3), "R25");
}

TEST(ScreenText, OneColumnPerCharacterAndZeroBytesPrintAsBlanks) {
    VirtualScreen s = screenInMode(2);
    // Three characters in four bytes: the cursor must end at column 4, not 5. The expected row is
    // padded with 77 blanks for the same reason.
    s.printText("AÑO");
    EXPECT_EQ(s.cursorColumn(), 4);
    EXPECT_EQ(s.cell(1, 2).ch, U'Ñ');
    EXPECT_EQ(s.textRow(1), "AÑO" + repeated(' ', 77));
    s.locate(2, 1);
    // The length is given because a string built from the literal alone would end at the zero byte
    // and be empty.
    s.printText(std::string("\0H", 2));  // an extended key echoed
    EXPECT_EQ(s.textRow(2).substr(0, 3), " H ");
    EXPECT_EQ(s.cursorColumn(), 3);
    s.locate(3, 1);
    s.printText("¿Qué? 40° a\xF1o");  // a stray Latin-1 byte reads as its character
    EXPECT_EQ(s.textRow(3), "¿Qué? 40° año" + repeated(' ', 67));
    EXPECT_EQ(s.cursorColumn(), 14);
}

TEST(ScreenText, LocateClampsToTheScreen) {
    VirtualScreen s = screenInMode(2);
    // Row and column are clamped separately: 0 rises to row 1 while 100 drops to column 80.
    s.locate(0, 100);
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 80);
    s.setScreen(1);
    // The column limit follows the mode, so 50 is cut to 40 here.
    s.locate(30, 50);
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(s.cursorColumn(), 40);
}

// The 8 x 8 cell at (row, column) as the glyph it should hold.
std::vector<std::string> glyphPicture(char32_t ch, char on) {
    std::vector<std::string> rows;
    for (std::uint8_t bits : fontGlyph(ch)) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            // The mask starts at the highest bit for x 0 and moves right. The caller picks the
            // mark to suit picture(): '#' in mode 2, the colour's digit in mode 1.
            row += (bits & (0x80u >> x)) != 0 ? on : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ScreenText, PrintingInGraphicsReplacesTheWholeCell) {
    VirtualScreen s = screenInMode(2);
    // This point is where the drawing starts. The frame runs from (15, 7) to (24, 16), one pixel
    // outside the cell on each side.
    s.pset(15, 7);
    s.draw("R9D9L9U9");  // a frame around cell (2, 3), which is x 16..23, y 8..15
    s.paint(20, 12, 1);  // the cell itself all lit
    s.locate(2, 3);
    s.printText("A");
    // The cell was fully lit, so this holds only if printing also clears the pixels the glyph
    // leaves blank.
    EXPECT_EQ(picture(s, 16, 8, 8, 8), glyphPicture(U'A', '#'));
    for (int y = 7; y <= 16; ++y) {  // the frame around the cell is untouched
        EXPECT_EQ(s.pixel(15, y), 1);
        EXPECT_EQ(s.pixel(24, y), 1);
    }
    for (int x = 15; x <= 24; ++x) {
        EXPECT_EQ(s.pixel(x, 7), 1);
        EXPECT_EQ(s.pixel(x, 16), 1);
    }

    VirtualScreen m1 = screenInMode(1);
    // Column 40 covers x 312 to 319, the last cell of the row. Mode 1 prints in colour 3 by
    // default, hence the '3' in the expected picture.
    m1.locate(1, 40);
    m1.printText("Ñ");
    EXPECT_EQ(picture(m1, 312, 0, 8, 8), glyphPicture(U'Ñ', '3'));
}

TEST(ScreenText, PrintNumberAndPrintUsing) {
    VirtualScreen s = screenInMode(2);
    // A printed number takes a sign place in front and a blank behind, and .5 has no leading zero.
    // The pieces are 4, 3 and 6 characters wide, then two fields of five for "##.##": 23 in all,
    // so the cursor ends at column 24.
    s.printNumber(0.5);
    s.printNumber(-3);
    s.printNumber(1988);
    s.printUsing("##.##", -1.46);
    s.printUsing("##.##", 0.5);
    EXPECT_EQ(s.textRow(1).substr(0, 25), " .5 -3  1988 -1.46 0.50  ");
    EXPECT_EQ(s.cursorColumn(), 24);
}

// --- colours and rendering -------------------------------------------------------

std::uint32_t at(const std::vector<std::uint32_t>& rgb, int x, int y) {
    // The rendered image is stored row by row at the display width in each mode, so x counts
    // rendered columns, not mode 1 pixels.
    return rgb[static_cast<std::size_t>(y * VirtualScreen::kDisplayWidth + x)];
}

TEST(ScreenRender, Mode1PaletteChangeRecoloursWhatIsAlreadyThere) {
    VirtualScreen s = screenInMode(1);
    s.setColor(1, 3);  // blue background, odd palette
    s.pset(10, 5, 1);
    s.pset(11, 5, 2);
    s.pset(12, 5, 3);
    std::vector<std::uint32_t> rgb;
    s.render(rgb);
    ASSERT_EQ(rgb.size(), 640u * 200u);
    // Indexed by pixel colour. Entry 0 is the background, seen at pixel 9, which was never set.
    const std::vector<std::uint32_t> odd = {0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA};
    for (int i = 0; i < 4; ++i) {
        // Mode 1 pixel 9 + i covers rendered columns 18 + 2i and 19 + 2i.
        EXPECT_EQ(at(rgb, 18 + 2 * i, 5), odd[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(at(rgb, 19 + 2 * i, 5), odd[static_cast<std::size_t>(i)]) << i;
    }
    // Rendered column 26 is pixel 13, the first one past the three that were set.
    EXPECT_EQ(at(rgb, 26, 5), 0x0000AAu);
    EXPECT_EQ(s.borderRgb(), 0x0000AAu);

    const auto before = s.changeCount();
    // The background is left out and must stay blue, so entry 0 is the same in both tables. The
    // count has to move although no pixel index changes, because the shown colours do.
    s.setColor(std::nullopt, 2);  // only the palette
    EXPECT_GT(s.changeCount(), before);
    s.render(rgb);
    const std::vector<std::uint32_t> even = {0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(at(rgb, 18 + 2 * i, 5), even[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(at(rgb, 19 + 2 * i, 5), even[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(s.pixel(12, 5), 3);  // the indices themselves are unchanged
}

TEST(ScreenRender, Mode2IsBlackAndWhite) {
    VirtualScreen s = screenInMode(2);
    s.pset(3, 4);
    // Colour 3 comes out as the same white as the default colour.
    s.pset(7, 4, 3);
    std::vector<std::uint32_t> rgb;
    s.render(rgb);
    EXPECT_EQ(at(rgb, 3, 4), 0xFFFFFFu);
    EXPECT_EQ(at(rgb, 7, 4), 0xFFFFFFu);
    EXPECT_EQ(at(rgb, 4, 4), 0x000000u);
    EXPECT_EQ(at(rgb, 2, 4), 0x000000u);
    s.setColor(3, 1);  // ignored in mode 2
    s.render(rgb);
    EXPECT_EQ(at(rgb, 4, 4), 0x000000u);
    EXPECT_EQ(s.borderRgb(), 0x000000u);
}

TEST(ScreenRender, TextModeCellsKeepTheirOwnColours) {
    VirtualScreen s;       // mode 0
    s.setColor(14, 1, 4);  // yellow on blue, red border
    s.printText("A");
    s.setColor(2, 4);  // green on red
    s.printText("B");
    EXPECT_EQ(s.cell(1, 1).foreground, 14);
    EXPECT_EQ(s.cell(1, 1).background, 1);
    EXPECT_EQ(s.cell(1, 2).foreground, 2);
    EXPECT_EQ(s.cell(1, 2).background, 4);
    std::vector<std::uint32_t> rgb;
    s.render(rgb);
    // The colour pairs 14 on 1 and 2 on 4 as RGB, with the left edge of each cell.
    const struct {
        char32_t ch;
        int left;
        std::uint32_t fg;
        std::uint32_t bg;
    } cells[] = {{U'A', 0, 0xFFFF55, 0x0000AA}, {U'B', 8, 0x00AA00, 0xAA0000}};
    for (const auto& c : cells) {
        const FontGlyph& glyph = fontGlyph(c.ch);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
                ASSERT_EQ(at(rgb, c.left + x, y), set ? c.fg : c.bg) << c.left + x << "," << y;
            }
        }
    }
    EXPECT_EQ(at(rgb, 16, 0), 0x000000u);  // untouched cells stay black
    // The second setColor named no border, so the red from the first one remains.
    EXPECT_EQ(s.borderRgb(), 0xAA0000u);
}

TEST(ScreenRender, ChangeCountMovesOnlyWithVisibleChanges) {
    VirtualScreen s = screenInMode(2);
    // Read after the mode is set, so that only the calls below are measured.
    auto count = s.changeCount();
    s.pset(10, 10);
    EXPECT_GT(s.changeCount(), count);
    count = s.changeCount();
    s.pset(10, 10);  // already set
    s.locate(5, 5);
    s.keyOff();
    s.pset(-3, 10);  // off the screen
    // One check covers all four calls above: if any of them moved the count, it would fail here.
    EXPECT_EQ(s.changeCount(), count);
    s.printText("x");
    EXPECT_GT(s.changeCount(), count);
    count = s.changeCount();
    s.cls();
    EXPECT_GT(s.changeCount(), count);
    count = s.changeCount();
    s.cls();  // already clear
    EXPECT_EQ(s.changeCount(), count);
}

}  // namespace
}  // namespace nv
