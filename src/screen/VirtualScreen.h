// The emulated CGA-style display: screen modes 0, 1 and 2, colour indices,
// the text cursor and every drawing primitive the program uses. Pure state
// and pixels: it knows nothing of windows, keys or files, so every operation
// can be tested pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Ellipse.h"
#include "screen/Pixels.h"

namespace nv {

// One text cell as the program printed it (for text mode and text snapshots).
struct TextCell {
    char32_t ch = U' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
};

// A rectangle of the screen taken by getBlock and combined back by putBlock,
// its pixels packed as the screen packs them: each row starts on a byte with
// the block's first pixel in the highest bits, and the bits after its last
// pixel are clear.
struct ScreenBlock {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;            // 2 when taken in mode 1, 1 in mode 2
    std::vector<std::uint8_t> bits;  // height rows of rowBytes() bytes
    std::size_t rowBytes() const {
        return static_cast<std::size_t>((width * bitsPerPixel + 7) / 8);
    }
    // The colour index of the block's pixel (x, y), both inside the block.
    int pixel(int x, int y) const {
        const int bit = x * bitsPerPixel;
        const std::uint8_t b = bits[static_cast<std::size_t>(y) * rowBytes() +
                                    static_cast<std::size_t>(bit >> 3)];
        return b >> (8 - bitsPerPixel - (bit & 7)) & ((1 << bitsPerPixel) - 1);
    }
    // The text cells lying wholly inside the rectangle when it was taken: when
    // a put brings a cell's picture back exactly, its text comes back with it.
    int cellLeft = 0;  // offset in pixels of the first whole cell in the block
    int cellTop = 0;
    int cellColumns = 0;
    int cellRows = 0;
    std::vector<TextCell> cells;  // row-major, cellColumns * cellRows
};

class VirtualScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kDisplayWidth = 640;  // rendered width in every mode
    static constexpr int kDisplayHeight = 200;

    VirtualScreen();

    // --- modes and colours -------------------------------------------------
    // mode 0: text 80x25 (16 foreground, 8 background colours, border);
    // mode 1: 320x200, colours 0..3, 40 columns; mode 2: 640x200, colours 0..1.
    // Changing the mode clears the screen.
    void setScreen(int mode, std::optional<int> colourBurst = {});
    // mode 0: (foreground, background, border); mode 1: (background, palette);
    // mode 2: ignored. Any argument may be left out.
    void setColor(std::optional<int> a = {}, std::optional<int> b = {}, std::optional<int> c = {});
    void cls();
    void keyOff();

    int mode() const { return mode_; }
    int width() const { return width_; }  // pixels across in the current mode
    int height() const { return kDisplayHeight; }
    int columns() const { return mode_ == 1 ? 40 : 80; }
    NV_ALWAYS_INLINE int foregroundColour() const {  // 3 in mode 1, 1 in mode 2
        return mode_ == 1 ? 3 : mode_ == 2 ? 1 : textForeground_;
    }

    // --- text ---------------------------------------------------------------
    void locate(int row, int column);
    // Prints UTF-8 text at the cursor, one column per character, wrapping at
    // the row's end and scrolling at the bottom. A zero byte prints as a blank.
    void printText(std::string_view s);
    void newLine();
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    void printNumber(double v);                          // " .5 ", "-3 ", " 1988 "
    void printUsing(std::string_view format, double v);  // "##.##"

    // --- graphics -----------------------------------------------------------
    // Coordinates are rounded to the nearest pixel (halves to even); points
    // outside the screen are silently dropped. Inline: the chart pass plots
    // every object of a step by it.
    NV_INLINE_IN_BROWSER void pset(double x, double y, std::optional<int> colour = {}) {
        const int px = toPixel(x);
        const int py = toPixel(y);
        plot(px, py, colour ? *colour : foregroundColour());
        lastX_ = px;
        lastY_ = py;
        commit();
    }
    void preset(double x, double y) { pset(x, y, 0); }
    void circle(double x, double y, double r, std::optional<int> colour = {},
                std::optional<double> start = {}, std::optional<double> end = {},
                std::optional<double> aspect = {});
    void draw(std::string_view commands);
    void paint(double x, double y, int paintColour, std::optional<int> borderColour = {});
    void getBlock(int x1, int y1, int x2, int y2, ScreenBlock& block) const;
    void putBlock(int x, int y, const ScreenBlock& block);

    // --- inspection (tests, snapshots, backends) -----------------------------
    int pixel(int x, int y) const;  // colour index in the current mode's resolution, -1 outside
    const TextCell& cell(int row, int column) const;  // 1-based
    std::string textRow(int row) const;               // UTF-8, trailing blanks kept
    // The screen as 640 x 200 RGB (0xRRGGBB), mode 1 pixels doubled across,
    // text mode drawn with the font.
    void render(std::vector<std::uint32_t>& rgb) const;
    std::uint32_t borderRgb() const;
    std::uint64_t changeCount() const { return changes_; }  // bumps on every visible change

private:
    NV_ALWAYS_INLINE void plot(int x, int y, int colour) {
        if (mode_ != 0 && x >= 0 && y >= 0 && x < width_ && y < kDisplayHeight &&
            put(x, y, maskColour(colour))) {
            dirty_ = true;
        }
    }
    void drawCharCell(int row, int column, char32_t ch);
    void printChar(char32_t ch);
    void advanceCursor();  // past the character just printed: wraps at the row's end
    std::size_t printAsciiRun(std::string_view s);  // how many characters it printed
    void scrollUp();
    void line(int x1, int y1, int x2, int y2, int colour);
    // Pixels from..to of row y (all on the screen) in a masked colour; true
    // when that changed one.
    bool fillRow(int y, int from, int to, int colour);
    NV_ALWAYS_INLINE int maskColour(int colour) const {
        return colour & (mode_ == 1 ? 3 : mode_ == 2 ? 1 : 15);
    }
    TextCell& cellAt(int row, int column);
    void blankCells();
    NV_ALWAYS_INLINE void commit() {  // counts one visible change if anything was touched
        if (dirty_) {
            ++changes_;
            dirty_ = false;
        }
    }
    void restoreCells(int x, int y, const ScreenBlock& block);
    // Combines columns bx0..bx1 - 1 of rows by0..by1 - 1 of a block packed as
    // the screen is into the raster at (x, y) by exclusive or, a byte at a time.
    void xorRows(int x, int y, const ScreenBlock& block, int bx0, int bx1, int by0, int by1);
    // The colour of pixel (x, y), and setting it to a colour already masked
    // to the mode (true when that changed it); (x, y) must lie on the screen
    // of a graphics mode. The static forms take the raster and its layout
    // (two bits a pixel or one) as values, for loops: a store to the bytes
    // could otherwise be taken to change the members.
    NV_ALWAYS_INLINE static std::size_t rasterByte(bool twoBits, int x, int y) {
        return static_cast<std::size_t>(y * kRowBytes + (twoBits ? x >> 2 : x >> 3));
    }
    static int pixelIn(const std::uint8_t* raster, bool twoBits, int x, int y) {
        const std::uint8_t b = raster[rasterByte(twoBits, x, y)];
        return twoBits ? b >> (6 - 2 * (x & 3)) & 3 : b >> (7 - (x & 7)) & 1;
    }
    NV_ALWAYS_INLINE static bool putIn(std::uint8_t* raster, bool twoBits, int x, int y,
                                       int colour) {
        std::uint8_t& b = raster[rasterByte(twoBits, x, y)];
        const int shift = twoBits ? 6 - 2 * (x & 3) : 7 - (x & 7);
        const int field = twoBits ? 3 : 1;
        const auto next = static_cast<std::uint8_t>((b & ~(field << shift)) | (colour << shift));
        if (next == b) return false;
        b = next;
        return true;
    }
    // A byte whose every pixel has the masked colour.
    unsigned filledByte(int colour) const {
        return static_cast<unsigned>(mode_ == 1 ? colour * 0x55 : (colour != 0 ? 0xFF : 0));
    }
    int at(int x, int y) const { return pixelIn(raster_.data(), mode_ == 1, x, y); }
    NV_ALWAYS_INLINE bool put(int x, int y, int colour) {
        return putIn(raster_.data(), mode_ == 1, x, y, colour);
    }

    int mode_ = 0;
    int width_ = 640;
    // The pixels as the adapter keeps them: 80 bytes a row, 200 rows; in mode
    // 2 one bit a pixel, in mode 1 two bits, the leftmost pixel in the highest
    // bits of its byte. In mode 0 it stays clear.
    static constexpr int kRowBytes = 80;
    static constexpr int kMaxColumns = 80;
    std::array<std::uint8_t, static_cast<std::size_t>(kRowBytes * kDisplayHeight)> raster_{};
    EllipseOutlines outlines_;
    std::vector<TextCell> cells_;       // 25 * 80
    // Outside columns writtenFirst_..writtenEnd_ - 1 (0-based) a row holds only
    // lastBlank_ cells; cellAt widens the span.
    std::array<std::uint8_t, kRows> writtenFirst_ = filledSpan(80);
    std::array<std::uint8_t, kRows> writtenEnd_ = filledSpan(0);
    static constexpr std::array<std::uint8_t, kRows> filledSpan(std::uint8_t v) {
        std::array<std::uint8_t, kRows> a{};
        for (auto& e : a) e = v;
        return a;
    }
    TextCell lastBlank_{};
    int row_ = 1;
    int column_ = 1;
    int textForeground_ = 7;
    int textBackground_ = 0;
    int border_ = 0;
    int background1_ = 0;  // mode 1 background colour (0..15)
    int palette1_ = 1;     // mode 1 palette (parity counts)
    bool keyLineOff_ = false;
    // After a character in the last column the cursor already shows the next
    // row, but the move (and a scroll, if it needs one) waits for the next
    // character, so that a line end right after it adds no empty row.
    bool wrapPending_ = false;
    bool scrollPending_ = false;
    bool dirty_ = false;
    double lastX_ = 320;
    double lastY_ = 100;
    std::uint64_t changes_ = 0;
};

}  // namespace nv
