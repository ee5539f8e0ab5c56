// The emulated display: modes, text, and the drawing primitives. Pixels and
// text cells hold colour indices only; the palette is applied when the screen
// is rendered (ScreenRender.cpp), so a palette change recolours the picture
// already on the screen, as on the real adapter.
#include "screen/VirtualScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "base/Numeric.h"
#include "screen/DrawCommands.h"
#include "screen/Ellipse.h"
#include "screen/Font.h"
#include "screen/Numbers.h"
#include "screen/Pixels.h"
#include "text/Utf8.h"

namespace nv {

namespace {

constexpr int kScrollRows = 24;  // rows 1..24 scroll; row 25 stays put
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Ellipses larger than this are not drawn at all (they could not be walked
// in reasonable time and would not touch the screen in any useful way).
constexpr double kMaxRadius = 1.0e5;

// Entry b holds the bits of b each doubled, the highest pair for bit 7: a
// glyph row as eight mode 1 pixels of colour 1 (times the colour for others).
constexpr std::array<std::uint16_t, 256> makeDoubledBits() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned v = 0;
        for (unsigned k = 0; k < 8; ++k) {
            if ((b & (1u << k)) != 0) v |= 1u << (2 * k);
        }
        table[b] = static_cast<std::uint16_t>(v);
    }
    return table;
}
constexpr std::array<std::uint16_t, 256> kDoubledBits = makeDoubledBits();

}  // namespace

VirtualScreen::VirtualScreen() : cells_(static_cast<std::size_t>(kRows * kMaxColumns)) {
    blankCells();
}

TextCell& VirtualScreen::cellAt(int row, int column) {
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::uint8_t>(column - 1);
    if (c < writtenFirst_[r]) writtenFirst_[r] = c;
    if (c >= writtenEnd_[r]) writtenEnd_[r] = static_cast<std::uint8_t>(c + 1);
    return cells_[static_cast<std::size_t>((row - 1) * kMaxColumns + column - 1)];
}

// --- modes and colours -------------------------------------------------------

void VirtualScreen::setScreen(int mode, std::optional<int> colourBurst) {
    (void)colourBurst;  // colour is always shown
    if (mode < 0 || mode > 2 || mode == mode_) {
        return;
    }
    mode_ = mode;
    width_ = mode == 1 ? 320 : 640;
    raster_.fill(0);
    if (mode == 0) {
        textForeground_ = 7;
        textBackground_ = 0;
        border_ = 0;
    }
    if (mode == 1) {
        background1_ = 0;
        palette1_ = 1;
    }
    lastX_ = width_ / 2;
    lastY_ = kDisplayHeight / 2;
    blankCells();
    row_ = 1;
    column_ = 1;
    wrapPending_ = false;
    scrollPending_ = false;
    dirty_ = true;
    commit();
}

void VirtualScreen::setColor(std::optional<int> a, std::optional<int> b, std::optional<int> c) {
    if (mode_ == 0) {
        if (a) textForeground_ = *a & 15;
        if (b) textBackground_ = *b & 7;
        if (c && (*c & 15) != border_) {
            border_ = *c & 15;
            dirty_ = true;
        }
    } else if (mode_ == 1) {
        if (a && (*a & 15) != background1_) {
            background1_ = *a & 15;
            dirty_ = true;
        }
        if (b && (*b & 1) != palette1_) {
            palette1_ = *b & 1;
            dirty_ = true;
        }
    }
    commit();
}

void VirtualScreen::blankCells() {
    const TextCell blank{U' ', static_cast<std::uint8_t>(mode_ == 0 ? textForeground_ : 7),
                         static_cast<std::uint8_t>(mode_ == 0 ? textBackground_ : 0)};
    const bool sameBlank = blank.ch == lastBlank_.ch && blank.foreground == lastBlank_.foreground &&
                           blank.background == lastBlank_.background;
    for (std::size_t row = 0; row < static_cast<std::size_t>(kRows); ++row) {
        // Only the cells written since the last blanking can differ from it.
        std::size_t from = 0;
        std::size_t to = kMaxColumns;
        if (sameBlank) {
            from = writtenFirst_[row];
            to = writtenEnd_[row];
            if (from >= to) continue;
        }
        writtenFirst_[row] = kMaxColumns;
        writtenEnd_[row] = 0;
        const auto rowStart = cells_.begin() + static_cast<std::ptrdiff_t>(row * kMaxColumns);
        const auto first = rowStart + static_cast<std::ptrdiff_t>(from);
        const auto last = rowStart + static_cast<std::ptrdiff_t>(to);
        if (mode_ != 0) {
            // The cells are not what is shown in the graphics modes.
            std::fill(first, last, blank);
            continue;
        }
        for (auto cell = first; cell != last; ++cell) {
            if (cell->ch != blank.ch || cell->foreground != blank.foreground ||
                cell->background != blank.background) {
                *cell = blank;
                if (mode_ == 0) dirty_ = true;
            }
        }
    }
    lastBlank_ = blank;
}

void VirtualScreen::cls() {
    if (mode_ != 0) {
        // A visible change only if a pixel was lit; a drawn screen shows one
        // in its first words.
        for (std::size_t i = 0; i < raster_.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, raster_.data() + i, 8);
            if (word != 0) {
                dirty_ = true;
                break;
            }
        }
        raster_.fill(0);
    }
    blankCells();
    row_ = 1;
    column_ = 1;
    wrapPending_ = false;
    scrollPending_ = false;
    commit();
}

void VirtualScreen::keyOff() {
    keyLineOff_ = true;
}

// --- text --------------------------------------------------------------------

void VirtualScreen::locate(int row, int column) {
    row_ = std::clamp(row, 1, kRows);
    column_ = std::clamp(column, 1, columns());
    wrapPending_ = false;
    scrollPending_ = false;
}

void VirtualScreen::drawCharCell(int row, int column, char32_t ch) {
    TextCell& cell = cellAt(row, column);
    const TextCell next{ch, static_cast<std::uint8_t>(foregroundColour()),
                        static_cast<std::uint8_t>(mode_ == 0 ? textBackground_ : 0)};
    if (mode_ == 0) {
        if (cell.ch != next.ch || cell.foreground != next.foreground ||
            cell.background != next.background) {
            dirty_ = true;
        }
        cell = next;
        return;
    }
    cell = next;
    // The cell lies wholly on the screen: each glyph row is written as the
    // one byte (mode 2) or two bytes (mode 1) its eight pixels take. The
    // glyph is copied, so that those stores cannot be taken to change it.
    const FontGlyph glyph = fontGlyph(ch);
    const auto fg = static_cast<unsigned>(maskColour(foregroundColour()));
    unsigned changed = 0;
    if (mode_ == 2) {
        std::uint8_t* p =
            raster_.data() + static_cast<std::size_t>((row - 1) * 8 * kRowBytes + column - 1);
        const unsigned ink = fg != 0 ? 0xFFu : 0u;
        for (std::size_t gy = 0; gy < 8; ++gy, p += kRowBytes) {
            const auto want = static_cast<std::uint8_t>(glyph[gy] & ink);
            changed |= static_cast<unsigned>(*p ^ want);
            *p = want;
        }
    } else {
        std::uint8_t* p =
            raster_.data() + static_cast<std::size_t>((row - 1) * 8 * kRowBytes + 2 * (column - 1));
        for (std::size_t gy = 0; gy < 8; ++gy, p += kRowBytes) {
            // Fields of 0 or 1 times a colour of 0..3: no field carries into the next.
            const unsigned want = kDoubledBits[glyph[gy]] * fg;
            const auto high = static_cast<std::uint8_t>(want >> 8);
            const auto low = static_cast<std::uint8_t>(want & 0xFFu);
            changed |= static_cast<unsigned>((p[0] ^ high) | (p[1] ^ low));
            p[0] = high;
            p[1] = low;
        }
    }
    if (changed != 0) dirty_ = true;
}

void VirtualScreen::printChar(char32_t ch) {
    if (wrapPending_) {
        wrapPending_ = false;
        if (scrollPending_) {
            scrollPending_ = false;
            scrollUp();
        }
    }
    drawCharCell(row_, column_, ch == U'\0' ? U' ' : ch);
    advanceCursor();
}

void VirtualScreen::advanceCursor() {
    ++column_;
    if (column_ > columns()) {
        column_ = 1;
        wrapPending_ = true;
        if (row_ >= kScrollRows) {
            row_ = kScrollRows;
            scrollPending_ = true;
        } else {
            ++row_;
        }
    }
}

std::size_t VirtualScreen::printAsciiRun(std::string_view s) {
    // The chart's panel and every prompt print plain ASCII in mode 2: the
    // characters up to the row's end go straight into their cells and, a
    // glyph row a byte, into the raster, with one visible-change test for
    // the run. Whatever needs more (another mode, a wrap or scroll waiting,
    // other characters) is left to printChar.
    if (mode_ != 2 || wrapPending_) return 0;
    const std::size_t room = static_cast<std::size_t>(kMaxColumns - column_ + 1);
    std::size_t n = 0;
    while (n < s.size() && n < room && static_cast<unsigned char>(s[n]) < 0x80) ++n;
    if (n == 0) return 0;
    const auto row = static_cast<std::size_t>(row_ - 1);
    const auto first = static_cast<std::size_t>(column_ - 1);
    TextCell* cell = cells_.data() + row * kMaxColumns + first;
    std::uint8_t* p = raster_.data() + row * 8 * kRowBytes + first;
    unsigned changed = 0;
    for (std::size_t k = 0; k < n; ++k, ++cell, ++p) {
        const char32_t ch = s[k] == '\0' ? U' ' : static_cast<char32_t>(s[k]);
        *cell = TextCell{ch, 1, 0};
        const FontGlyph glyph = fontGlyph(ch);
        for (std::size_t gy = 0; gy < 8; ++gy) {
            std::uint8_t& b = p[gy * kRowBytes];
            changed |= static_cast<unsigned>(b ^ glyph[gy]);
            b = glyph[gy];
        }
    }
    if (changed != 0) dirty_ = true;
    if (first < writtenFirst_[row]) writtenFirst_[row] = static_cast<std::uint8_t>(first);
    if (first + n > writtenEnd_[row]) writtenEnd_[row] = static_cast<std::uint8_t>(first + n);
    column_ += static_cast<int>(n) - 1;
    advanceCursor();
    return n;
}

void VirtualScreen::printText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t run = printAsciiRun(s.substr(i));
        if (run > 0) {
            i += run;
            continue;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            printChar(b);
        } else {
            printChar(decodeUtf8Step(s, i));
        }
    }
    commit();
}

void VirtualScreen::newLine() {
    if (wrapPending_) {
        // The wrap already moved the cursor; the line end only completes it.
        wrapPending_ = false;
        if (scrollPending_) {
            scrollPending_ = false;
            scrollUp();
        }
    } else {
        column_ = 1;
        if (row_ >= kScrollRows) {
            row_ = kScrollRows;
            scrollUp();
        } else {
            ++row_;
        }
    }
    commit();
}

void VirtualScreen::scrollUp() {
    for (int row = 1; row < kScrollRows; ++row) {
        for (int column = 1; column <= kMaxColumns; ++column) {
            cellAt(row, column) = cellAt(row + 1, column);
        }
    }
    const TextCell blank{U' ', static_cast<std::uint8_t>(mode_ == 0 ? textForeground_ : 7),
                         static_cast<std::uint8_t>(mode_ == 0 ? textBackground_ : 0)};
    for (int column = 1; column <= kMaxColumns; ++column) {
        cellAt(kScrollRows, column) = blank;
    }
    if (mode_ != 0) {
        const auto rowBytes = static_cast<std::ptrdiff_t>(kRowBytes * 8);
        const auto scrolled = rowBytes * kScrollRows;
        std::copy(raster_.begin() + rowBytes, raster_.begin() + scrolled, raster_.begin());
        std::fill(raster_.begin() + scrolled - rowBytes, raster_.begin() + scrolled, 0);
    }
    dirty_ = true;
}

void VirtualScreen::printNumber(double v) {
    printText(numberText(v).view());
}

void VirtualScreen::printUsing(std::string_view format, double v) {
    printText(formatUsing(format, v));
}

// --- graphics ----------------------------------------------------------------

void VirtualScreen::line(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ == 0) return;
    const int c = maskColour(colour);
    if (y1 == y2) {
        // Across a row: whole bytes at a time (the compass, the panels' rules).
        const int from = std::max(std::min(x1, x2), 0);
        const int to = std::min(std::max(x1, x2), width_ - 1);
        if (y1 >= 0 && y1 < kDisplayHeight && from <= to && fillRow(y1, from, to, c)) {
            dirty_ = true;
        }
        return;
    }
    const bool twoBits = mode_ == 1;
    const int width = width_;
    std::uint8_t* const raster = raster_.data();
    bool changed = false;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (true) {
        if (x >= 0 && y >= 0 && x < width && y < kDisplayHeight) {
            changed |= putIn(raster, twoBits, x, y, c);
        }
        if (x == x2 && y == y2) {
            break;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (changed) dirty_ = true;
}

bool VirtualScreen::fillRow(int y, int from, int to, int colour) {
    const int bits = mode_ == 1 ? 2 : 1;
    const int perByte = 8 / bits;
    const unsigned fill = filledByte(colour);
    unsigned changed = 0;
    for (int x = from; x <= to;) {
        const int byteX = x / perByte;
        const int last = std::min(to, byteX * perByte + perByte - 1);
        // The bits of pixels x..last: below bit `high`, from bit `low` up.
        const int high = 8 - bits * (x % perByte);
        const int low = 8 - bits * (last % perByte + 1);
        const unsigned mask = ((1u << high) - 1) & ~((1u << low) - 1);
        std::uint8_t& b = raster_[static_cast<std::size_t>(y * kRowBytes + byteX)];
        const auto next = static_cast<std::uint8_t>((b & ~mask) | (fill & mask));
        changed |= static_cast<unsigned>(b ^ next);
        b = next;
        x = last + 1;
    }
    return changed != 0;
}

void VirtualScreen::circle(double x, double y, double r, std::optional<int> colour,
                           std::optional<double> start, std::optional<double> end,
                           std::optional<double> aspect) {
    const int cx = toPixel(x);
    const int cy = toPixel(y);
    lastX_ = cx;
    lastY_ = cy;
    if (mode_ == 0) {
        return;
    }
    const int c = colour ? *colour : foregroundColour();
    const double a = std::fabs(aspect ? *aspect : (mode_ == 1 ? 5.0 / 6.0 : 5.0 / 12.0));
    const double radius = std::fabs(r);
    double rx = radius;
    double ry = radius;
    if (a < 1.0) {
        ry = radius * a;
    } else if (a > 1.0) {
        rx = radius / a;
    }
    if (!std::isfinite(rx) || !std::isfinite(ry) || rx > kMaxRadius || ry > kMaxRadius) {
        return;
    }
    EllipseShape& shape = outlines_.outline(rx, ry);
    const std::vector<EllipsePoint>& outline = shape.points;

    if (!start && !end) {
        if (cx - shape.reachX >= 0 && cx + shape.reachX < width_ && cy - shape.reachY >= 0 &&
            cy + shape.reachY < kDisplayHeight) {
            // Wholly on the screen (the horizon at every chart): no clipping.
            const unsigned fill = filledByte(maskColour(c));
            shape.place(cx, cy, kRowBytes, mode_ == 1 ? 2 : 1);
            unsigned changed = 0;
            for (const RasterBits& b : shape.placedBits) {
                std::uint8_t& byte = raster_[b.byte];
                const auto next = static_cast<std::uint8_t>((byte & ~b.mask) | (fill & b.mask));
                changed |= static_cast<unsigned>(byte ^ next);
                byte = next;
            }
            if (changed != 0) dirty_ = true;
        } else {
            for (const EllipsePoint& o : outline) {
                plot(cx + o.dx, cy + o.dy, c);
            }
        }
        commit();
        return;
    }

    const double s = start ? arcAngleSize(*start) : 0.0;
    const double e = end ? arcAngleSize(*end) : kTwoPi;
    const auto pointAt = [&](double angle) {
        return EllipsePoint{toPixel(rx * std::cos(angle)), -toPixel(ry * std::sin(angle))};
    };
    const EllipsePoint startPoint = pointAt(s);
    const EllipsePoint endPoint = pointAt(e);

    if (startPoint == endPoint && (s == e || (e > s && e - s <= PI))) {
        plot(cx + startPoint.dx, cy + startPoint.dy, c);
    } else {
        for (const EllipsePoint& o : outline) {
            bool inside = o.dx == 0 && o.dy == 0;
            if (!inside) {
                double theta =
                    rx > 0 && ry > 0 ? std::atan2(-o.dy * rx, o.dx * ry) : std::atan2(-o.dy, o.dx);
                if (theta < 0) {
                    theta += kTwoPi;
                }
                inside = angleInArc(theta, s, e);
            }
            if (inside) {
                plot(cx + o.dx, cy + o.dy, c);
            }
        }
    }
    if (start && *start < 0) {
        line(cx, cy, cx + startPoint.dx, cy + startPoint.dy, c);
    }
    if (end && *end < 0) {
        line(cx, cy, cx + endPoint.dx, cy + endPoint.dy, c);
    }
    commit();
}

void VirtualScreen::draw(std::string_view commands) {
    const int colour = foregroundColour();
    DrawCommandReader reader(commands, toPixel(lastX_), toPixel(lastY_));
    DrawStroke stroke;
    while (reader.next(stroke)) {
        if (stroke.visible) {
            line(stroke.fromX, stroke.fromY, stroke.toX, stroke.toY, colour);
        }
    }
    lastX_ = reader.penX();
    lastY_ = reader.penY();
    commit();
}

void VirtualScreen::paint(double x, double y, int paintColour, std::optional<int> borderColour) {
    const int sx = toPixel(x);
    const int sy = toPixel(y);
    if (mode_ == 0 || sx < 0 || sy < 0 || sx >= width_ || sy >= kDisplayHeight) {
        return;
    }
    const int fill = maskColour(paintColour);
    const int border = maskColour(borderColour ? *borderColour : foregroundColour());
    if (pixel(sx, sy) == border) {
        return;
    }
    std::vector<bool> visited(static_cast<std::size_t>(width_ * kDisplayHeight), false);
    std::vector<std::pair<int, int>> pending{{sx, sy}};
    visited[static_cast<std::size_t>(sy * width_ + sx)] = true;
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        plot(px, py, fill);
        const std::array<std::pair<int, int>, 4> neighbours{
            {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}};
        for (const auto& [nx, ny] : neighbours) {
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= kDisplayHeight) {
                continue;
            }
            const auto index = static_cast<std::size_t>(ny * width_ + nx);
            if (visited[index] || at(nx, ny) == border) {
                continue;
            }
            visited[index] = true;
            pending.emplace_back(nx, ny);
        }
    }
    commit();
}

// --- inspection --------------------------------------------------------------

int VirtualScreen::pixel(int x, int y) const {
    if (mode_ == 0 || x < 0 || y < 0 || x >= width_ || y >= kDisplayHeight) {
        return -1;
    }
    return at(x, y);
}

const TextCell& VirtualScreen::cell(int row, int column) const {
    static const TextCell kOutside{};
    if (row < 1 || row > kRows || column < 1 || column > kMaxColumns) {
        return kOutside;
    }
    return cells_[static_cast<std::size_t>((row - 1) * kMaxColumns + column - 1)];
}

std::string VirtualScreen::textRow(int row) const {
    std::string out;
    for (int column = 1; column <= columns(); ++column) {
        appendUtf8(out, cell(row, column).ch);
    }
    return out;
}

}  // namespace nv
