// Window sizes, the 4:3 layout and the enlarged picture.
#include "screen/Display.h"

#include <algorithm>
#include <cmath>

namespace nv {

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 200;
constexpr int kSmallestWindowStep = 80;  // 320 x 240

}  // namespace

PixelRect windowSizeFor(int areaWidth, int areaHeight) {
    // Integer division counts whole pictures along each side, and the tighter side decides: an
    // area of 1920 x 1080 gives min(3, 2) = 2, so a 1280 x 960 window.
    const int n = std::min(areaWidth / kPictureWidth, areaHeight / kPictureHeight);
    if (n >= 1) return {0, 0, kPictureWidth * n, kPictureHeight * n};
    // An area of 600 x 400 gives min(150, 133) = 133, so 532 x 399. The lower bound wins over the
    // fit: an area smaller than 320 x 240 still gets a 320 x 240 window, larger than the area.
    const int k = std::max(kSmallestWindowStep, std::min(areaWidth / 4, areaHeight / 3));
    return {0, 0, 4 * k, 3 * k};
}

PixelRect fitFourByThree(int outputWidth, int outputHeight) {
    // A negative size counts as 0, which leads to an empty rectangle and not a negative one.
    const int w = std::max(0, outputWidth);
    const int h = std::max(0, outputHeight);
    PixelRect r;
    // The wider of the two fits sets the size: w x 3/4 when it fits in h.
    if (w * 3 <= h * 4) {
        r.w = w;
        r.h = w * 3 / 4;
    } else {
        // For 1920 x 1080, 5760 exceeds 4320, so the height is kept: 1440 x 1080 with x = 240.
        r.h = h;
        r.w = h * 4 / 3;
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

std::vector<std::uint32_t> enlargeToFourByThree(const std::vector<std::uint32_t>& rgb,
                                                int scale) {
    const int width = kPictureWidth * scale;
    const int height = kPictureHeight * scale;
    // The caller must pass a scale of at least 1 and a picture of at least 640 x 200 pixels;
    // neither is checked here.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The centre of row y, (y + 1/2), in screen rows: (2y + 1) x 200 / (2 x height).
        const int source = (2 * y + 1) * kScreenHeight / (2 * height);
        // At scale 1 the screen rows come out 2, 3, 2, 3 and 2 rows tall, 12 for every 5. The last
        // y gives 959 x 200 / 960 = 199, so the source row stays inside the screen.
        const std::uint32_t* from = rgb.data() + static_cast<std::size_t>(source) * kScreenWidth;
        std::uint32_t* to = out.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < kScreenWidth; ++x) std::fill_n(to + x * scale, scale, from[x]);
    }
    return out;
}

std::vector<std::uint32_t> squareFromScreen(const std::vector<std::uint32_t>& rgb, double left,
                                            double top, double width, int size) {
    // This reduces to width / 2.4: a region 48 pixels across is 20 rows down.
    const double height = width * kPictureWidth / kPictureHeight * kScreenHeight / kScreenWidth;
    const double stepX = width / size;
    const double stepY = height / size;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * size);
    for (int j = 0; j < size; ++j) {
        const double y0 = top + j * stepY;
        const double y1 = y0 + stepY;
        for (int i = 0; i < size; ++i) {
            const double x0 = left + i * stepX;
            const double x1 = x0 + stepX;
            double sum[3] = {0, 0, 0};
            double area = 0;
            // Floor, not truncation, finds the first row touched when the region starts above the
            // screen at a negative y0.
            for (int y = static_cast<int>(std::floor(y0)); y < y1; ++y) {
                const double dy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
                // Parts outside the screen add neither colour nor area, so a pixel that is half
                // outside keeps the full brightness of its inner half.
                if (dy <= 0 || y < 0 || y >= kScreenHeight) continue;
                for (int x = static_cast<int>(std::floor(x0)); x < x1; ++x) {
                    const double dx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
                    if (dx <= 0 || x < 0 || x >= kScreenWidth) continue;
                    const std::uint32_t p = rgb[static_cast<std::size_t>(y) * kScreenWidth +
                                                static_cast<std::size_t>(x)];
                    sum[0] += dx * dy * ((p >> 16) & 0xFF);
                    sum[1] += dx * dy * ((p >> 8) & 0xFF);
                    sum[2] += dx * dy * (p & 0xFF);
                    area += dx * dy;
                }
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {
                // An output pixel wholly outside the screen has no area and becomes black, without
                // a division by zero.
                const double v = area > 0 ? sum[c] / area : 0;
                pixel = (pixel << 8) | static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
            }
            out[static_cast<std::size_t>(j) * size + i] = pixel;
        }
    }
    return out;
}

}  // namespace nv
