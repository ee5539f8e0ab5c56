// The draw-string language of the emulated screen, read into straight
// strokes: U, D, L, R, E, F, G, H n (up, down, left, right and the four
// diagonals by n pixels, 1 when n is left out), M x,y (to a point, or by an
// offset when x has a sign), a prefix B (move without drawing) and N (come
// back afterwards). Blanks, ';' and anything not understood separate
// commands. Pure: the screen only strokes what the reader gives.
#pragma once

#include <cstddef>
#include <string_view>

namespace nv {

struct DrawStroke {
    int fromX = 0, fromY = 0;
    int toX = 0, toY = 0;
    bool visible = true;  // false for a move prefixed by B
    bool operator==(const DrawStroke&) const = default;
};

class DrawCommandReader {
public:
    // The pen starts at (x, y), in pixels.
    DrawCommandReader(std::string_view commands, int x, int y);

    // The next stroke; false once the commands are used up.
    bool next(DrawStroke& stroke);

    // Where the pen is: after the last stroke, or back where it was for N.
    int penX() const { return x_; }
    int penY() const { return y_; }

private:
    std::string_view commands_;
    std::size_t at_ = 0;
    int x_;
    int y_;
};

}  // namespace nv
