// What a display shows of the screen: its own colours by day; at night every
// pixel and the border a red of its brightness, the sixteen text colours
// sixteen reds.
#include "screen/ShownScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "screen/NightColours.h"
#include "screen/VirtualScreen.h"

namespace nv {
namespace {

// Text in each of the sixteen colours on each of the eight backgrounds, the
// border in colour 9.
VirtualScreen everyColour() {
    VirtualScreen screen;
    screen.setScreen(0);
    screen.setColor(7, 0, 9);
    screen.cls();
    for (int colour = 0; colour < 16; ++colour) {
        screen.setColor(colour, colour % 8);
        screen.locate(1 + colour, 1 + colour * 3);
        screen.printText("#W");
    }
    return screen;
}

TEST(ShownScreenTest, ByDayTheScreensOwnColours) {
    const VirtualScreen screen = everyColour();
    std::vector<std::uint32_t> own;
    std::vector<std::uint32_t> shown;
    screen.render(own);
    renderShown(screen, false, shown);
    EXPECT_EQ(shown, own);
    EXPECT_EQ(shownBorder(screen, false), screen.borderRgb());
    EXPECT_EQ(screen.borderRgb(), 0x5555FFu);
}

TEST(ShownScreenTest, AtNightEveryPixelAndTheBorderARedOfItsBrightness) {
    const VirtualScreen screen = everyColour();
    std::vector<std::uint32_t> own;
    std::vector<std::uint32_t> shown;
    screen.render(own);
    renderShown(screen, true, shown);
    ASSERT_EQ(shown.size(), own.size());
    std::map<std::uint32_t, std::uint32_t> redOf;
    for (std::size_t i = 0; i < own.size(); ++i) {
        ASSERT_EQ(shown[i], nightRgb(own[i])) << "pixel " << i % 640 << "," << i / 640;
        ASSERT_EQ(shown[i] & 0x00FFFF, 0u) << "pixel " << i % 640 << "," << i / 640;
        redOf[own[i]] = shown[i];
    }
    ASSERT_EQ(redOf.size(), 16u);
    std::set<std::uint32_t> reds;
    for (const auto& [colour, red] : redOf) reds.insert(red);
    EXPECT_EQ(reds.size(), 16u);
    EXPECT_EQ(shownBorder(screen, true), nightRgb(0x5555FF));
    EXPECT_EQ(shownBorder(screen, true), 104u << 16);
}

}  // namespace
}  // namespace nv
