// The window's saved picture and what may already lie at its name: a link
// planted at the time-stamped name (dangling, or pointing at a file) is never
// followed; the picture takes the next free name instead.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Pictures.h"
#include "screen/Display.h"
#include "screen/VirtualScreen.h"
#include "platform/sdl/SdlBackend.h"
#include "support/PngDecode.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScreenshotName, APlantedLinkIsNeverFollowed) {
    std::string pattern = (fs::temp_directory_path() / "noctivisora-shot-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home = pattern;
    const fs::path pictures = home / "Pictures";
    fs::create_directories(pictures);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);

    // Links at the names of the next few seconds, the first name of each
    // dangling, its "-2" pointing at a file that must stay as it is.
    const fs::path kept = home / "kept";
    std::ofstream(kept) << "keep me\n";
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> dangling;
    for (int s = 0; s < 10; ++s) {
        const std::time_t then = now + s;
        std::tm local{};
        localtime_r(&then, &local);
        const std::string name = screenshotName(local);
        const fs::path target = home / ("victim-" + std::to_string(s));
        fs::create_symlink(target, pictures / name);
        dangling.push_back(target);
        std::string second = name;
        second.insert(second.size() - 4, "-2");
        fs::create_symlink(kept, pictures / second);
    }

    {
        SdlBackend::Options options;
        options.sound = false;
        options.settingsFolder = home / "config" / "noctivisora";
        SdlBackend backend(options);
        VirtualScreen screen;
        screen.setScreen(0);
        screen.printText("HOLA");
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_PRINTSCREEN;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        backend.pause(screen, 60);
        while (!backend.pollKey(screen).empty()) {
        }
    }

    for (const fs::path& target : dangling) EXPECT_FALSE(fs::exists(target)) << target;
    EXPECT_EQ(read(kept), "keep me\n");
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        if (!fs::is_symlink(entry.symlink_status())) saved.push_back(entry.path());
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].filename().string().find("-3.png"), std::string::npos) << saved[0];
    const DecodedPng png = decodePngFile(saved[0]);
    EXPECT_TRUE(png.problem.empty()) << png.problem;
    EXPECT_EQ(png.width, kPictureWidth * 2);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

}  // namespace
}  // namespace nv::test
