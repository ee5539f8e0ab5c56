// Night colours: each palette colour becomes a red of its brightness, the
// sixteen stay distinct and in their order; the replay's snapshots follow
// the switch and are untouched without it.
#include "screen/NightColours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/Snapshot.h"
#include "screen/VirtualScreen.h"

namespace nv {
namespace {

struct NightCase {
    std::uint32_t colour;
    std::uint32_t red;  // 0.299 R + 0.587 G + 0.114 B, rounded
};

// The text mode's sixteen colours, darkest first.
const std::vector<NightCase> kPalette = {
    {0x000000, 0},   {0x0000AA, 19},  {0xAA0000, 51},  {0xAA00AA, 70},
    {0x555555, 85},  {0x00AA00, 100}, {0xAA5500, 101}, {0x5555FF, 104},
    {0x00AAAA, 119}, {0xFF5555, 136}, {0xFF55FF, 155}, {0xAAAAAA, 170},
    {0x55FF55, 185}, {0x55FFFF, 204}, {0xFFFF55, 236}, {0xFFFFFF, 255},
};

TEST(NightColoursTest, EveryPaletteColourIsARedOfItsBrightnessInOrder) {
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        const std::uint32_t night = nightRgb(kPalette[i].colour);
        EXPECT_EQ(night, kPalette[i].red << 16) << std::hex << kPalette[i].colour;
        if (i > 0) {
            EXPECT_GT(night, previous) << std::hex << kPalette[i].colour;
        }
        previous = night;
    }
}

TEST(NightColoursTest, TheReplaySwitchTurnsItsSnapshotsRed) {
    VirtualScreen screen;
    screen.setScreen(0);
    screen.setColor(14, 1, 1);
    screen.cls();
    screen.locate(2, 3);
    screen.printText("NOCHE");
    const Snapshot day = takeSnapshot(screen);

    HeadlessBackend plain("SNAP a");
    HeadlessBackend night("SNAP a");
    night.setNightColours(true);
    plain.pollKey(screen);
    night.pollKey(screen);
    ASSERT_NE(plain.snapshot("a"), nullptr);
    ASSERT_NE(night.snapshot("a"), nullptr);
    EXPECT_EQ(plain.snapshot("a")->rgb, day.rgb);
    const std::vector<std::uint32_t>& red = night.snapshot("a")->rgb;
    ASSERT_EQ(red.size(), day.rgb.size());
    int yellow = 0;
    for (std::size_t i = 0; i < red.size(); ++i) {
        ASSERT_EQ(red[i], nightRgb(day.rgb[i])) << i;
        if (day.rgb[i] == 0xFFFF55) ++yellow;
    }
    EXPECT_GT(yellow, 0);  // the text is there, as a bright red on a dark one
    EXPECT_EQ(night.snapshot("a")->rows, day.rows);
}

}  // namespace
}  // namespace nv
