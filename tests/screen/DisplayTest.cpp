// The window's size and layout, the picture enlarged to 4:3.
#include <gtest/gtest.h>

#include "screen/Display.h"

namespace nv {
namespace {

TEST(WindowSize, LargestWholeScaleOf640By480ThatFits) {
    struct Case {
        int areaW, areaH;
        PixelRect expected;
    };
    const Case cases[] = {
        {1350, 720, {0, 0, 640, 480}},     // a 1366 x 768 screen: 960 x 720 would not fit
        {1904, 1005, {0, 0, 1280, 960}},   // 1920 x 1080 with a panel
        {1904, 959, {0, 0, 640, 480}},     // one row short of scale 2
        {1280, 960, {0, 0, 1280, 960}},    // exactly scale 2
        {1279, 2000, {0, 0, 640, 480}},    // the width limits too
        {2544, 1392, {0, 0, 1280, 960}},   // 2560 x 1440
        {3824, 2112, {0, 0, 2560, 1920}},  // 3840 x 2160
        {600, 500, {0, 0, 600, 450}},      // not even 640 x 480: 4:3 in steps of 4 x 3
        {100, 100, {0, 0, 320, 240}},      // never below 320 x 240
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowSizeFor(c.areaW, c.areaH), c.expected) << c.areaW << " x " << c.areaH;
    }
}

TEST(WindowLayout, PictureIsTheLargestCentred4By3) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},  // full screen: bars left and right
        {800, 1000, {0, 200, 800, 600}},     // tall window: bars above and below
        {1366, 768, {171, 0, 1024, 768}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitFourByThree(c.w, c.h), c.expected) << c.w << " x " << c.h;
    }
}

// Every screen pixel a distinct colour, so a wrong source column or row shows.
std::vector<std::uint32_t> numberedScreen() {
    std::vector<std::uint32_t> rgb(640 * 200);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint32_t>(i);
    return rgb;
}

TEST(EnlargedPicture, ColumnsAreScaleWideAndRowsFollowTheirBands) {
    const auto screen = numberedScreen();
    for (int scale : {1, 2, 3}) {
        const auto big = enlargeToFourByThree(screen, scale);
        const int w = 640 * scale;
        const int h = 480 * scale;
        ASSERT_EQ(big.size(), static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; y += 7) {
            // Row y's centre lies in screen row floor((y + 0.5) x 200 / h).
            const int row = static_cast<int>((y + 0.5) * 200 / h);
            for (int x : {0, scale - 1, scale, w - 1}) {
                EXPECT_EQ(big[static_cast<std::size_t>(y) * w + x],
                          static_cast<std::uint32_t>(row * 640 + x / scale))
                    << "scale " << scale << " at " << x << ", " << y;
            }
        }
    }
}

TEST(EnlargedPicture, EveryScreenRowAppearsAtScaleTwo) {
    const auto screen = numberedScreen();
    const auto big = enlargeToFourByThree(screen, 2);
    std::vector<int> rowsShown(200, 0);
    for (int y = 0; y < 960; ++y) ++rowsShown[big[static_cast<std::size_t>(y) * 1280] / 640];
    for (int r = 0; r < 200; ++r) {
        EXPECT_TRUE(rowsShown[r] == 4 || rowsShown[r] == 5) << "row " << r << " " << rowsShown[r];
    }
}

TEST(IconFromScreen, AreaMeansOverASquareRegionAt4By3) {
    // Left half of the region red, right half blue; a white pixel row below.
    std::vector<std::uint32_t> rgb(640 * 200, 0);
    for (int y = 10; y < 20; ++y) {
        for (int x = 100; x < 112; ++x) {
            rgb[static_cast<std::size_t>(y) * 640 + x] = x < 106 ? 0xFF0000 : 0x0000FF;
        }
    }
    for (int x = 100; x < 124; ++x) rgb[20 * 640 + x] = 0xFFFFFF;
    // 24 pixels across and 10 rows down: 24 / 2.4 = 10.
    const auto two = squareFromScreen(rgb, 100, 10, 12 * 2, 2);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[0], 0x800080u);  // 6 red and 6 blue columns: half of each, rounded
    EXPECT_EQ(two[1], 0x000000u);  // columns 112..123 hold nothing
    const auto four = squareFromScreen(rgb, 100, 10, 24, 4);
    EXPECT_EQ(four[0], 0xFF0000u);  // columns 100..105 are red
    EXPECT_EQ(four[1], 0x0000FFu);  // 106..111 blue
    EXPECT_EQ(four[2], 0x000000u);
    // Half a pixel down, the white row takes half of the last band of rows.
    const auto shifted = squareFromScreen(rgb, 112, 10.5, 24, 1);
    EXPECT_EQ(shifted[0], 0x060606u);  // 12 x 0.5 white of 24 x 10: 255 / 40 = 6.4
}

}  // namespace
}  // namespace nv
