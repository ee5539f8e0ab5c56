// Pure pieces of showing the 640 x 200 screen on a real display: the window's
// whole-number scale, the 4:3 place of the picture in any output size, the
// picture enlarged to 4:3 for saving (platform/Pictures.h says where it goes).
#pragma once

#include <cstdint>
#include <vector>

namespace nv {

// The screen's natural size at a 4:3 display aspect: 640 x 480.
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The window's size for an area of the display: 640 n x 480 n for the largest
// whole n that fits (every column of the screen then n pixels wide); when not
// even 640 x 480 fits, the largest 4:3 size in steps of 4 x 3 that does.
PixelRect windowSizeFor(int areaWidth, int areaHeight);

// The largest 4:3 rectangle that fits in an output of the given size, centred.
PixelRect fitFourByThree(int outputWidth, int outputHeight);

// The 640 x 200 RGB picture enlarged to 640 s x 480 s: each column s pixels
// wide, and row y of the result showing the screen row whose band (2.4 s rows
// tall) holds y's centre. Only the screen's own colours appear.
std::vector<std::uint32_t> enlargeToFourByThree(const std::vector<std::uint32_t>& rgb, int scale);

// A square picture of size x size from the region of the 640 x 200 screen
// that starts at (left, top) and is width pixels across and width / 2.4 rows
// down (square at 4:3), each output pixel the area-weighted mean of the
// screen pixels it covers (for icons drawn from the screen).
std::vector<std::uint32_t> squareFromScreen(const std::vector<std::uint32_t>& rgb, double left,
                                            double top, double width, int size);

}  // namespace nv
