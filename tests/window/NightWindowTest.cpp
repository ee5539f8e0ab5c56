// The window backend on SDL's dummy video driver: Alt+N taken before the
// program sees it (a held key toggling once), the window's own pixels and its
// saved picture in night colours, the choice kept in the settings file and
// read at the next start, and a settings folder that cannot be written.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Settings.h"
#include "platform/sdl/SdlBackend.h"
#include "screen/Display.h"
#include "screen/NightColours.h"
#include "screen/VirtualScreen.h"
#include "support/PngDecode.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBorderColour = 0xAA0000;  // colour 4 of the text palette
constexpr int kWindowWidth = 800;                  // 80 columns of border each side
constexpr int kWindowHeight = 480;

// The text palette's eight background colours, in their order on the screen.
constexpr std::uint32_t kBackgrounds[8] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                           0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA};

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A home of its own for each test (settings, pictures), on the dummy driver.
class NightWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "noctivisora-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        fs::create_directories(home_ / "Pictures");
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        drawScreen();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    fs::path settingsFolder() const { return home_ / "config" / "noctivisora"; }

    SdlBackend::Options options() const {
        SdlBackend::Options o;
        o.sound = false;
        o.settingsFolder = settingsFolder();
        // As the program's start reads them, once, before the window opens.
        o.settings = readSettingsAtStart(o.settingsFolder, "noctivisora", std::cerr);
        return o;
    }

    // Eight bands of the background colours, ten rows each, with text in
    // the sixteen foreground colours on the first; the border colour 4.
    void drawScreen() {
        screen_.setScreen(0);
        screen_.setColor(7, 0, 4);
        screen_.cls();
        for (int band = 0; band < 8; ++band) {
            screen_.setColor(15, band);
            for (int row = 1 + band * 3; row <= std::min(25, 3 + band * 3); ++row) {
                screen_.locate(row, 1);
                screen_.printText(std::string(80, ' '));
            }
        }
        screen_.setColor({}, 0);
        for (int colour = 0; colour < 16; ++colour) {
            screen_.setColor(colour);
            screen_.locate(2, 1 + colour * 4);
            screen_.printText("MW#");
        }
        screen_.locate(1, 1);
    }

    static SDL_Window* window() {
        for (Uint32 id = 0; id < 16; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        }
        return nullptr;
    }

    static void push(SDL_Keycode key, Uint16 mod, bool repeat, const char* text) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        if (text != nullptr) {
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            SDL_strlcpy(t.text.text, text, sizeof t.text.text);
            ASSERT_EQ(SDL_PushEvent(&t), 1) << SDL_GetError();
        }
    }

    static void pushAltN(bool repeat = false) { push(SDLK_n, KMOD_LALT, repeat, "n"); }

    static void pushText(const char* text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        SDL_strlcpy(t.text.text, text, sizeof t.text.text);
        ASSERT_EQ(SDL_PushEvent(&t), 1) << SDL_GetError();
    }

    // Lets the backend take its events and draw a frame, then the keys it
    // hands to the program.
    std::vector<std::string> settle(SdlBackend& backend) {
        backend.pause(screen_, 60);
        std::vector<std::string> keys;
        for (std::string key = backend.pollKey(screen_); !key.empty();
             key = backend.pollKey(screen_)) {
            keys.push_back(key);
        }
        return keys;
    }

    // The window's pixels as 0xRRGGBB, row by row.
    static std::vector<std::uint32_t> windowPixels(int& width, int& height) {
        std::vector<std::uint32_t> out;
        SDL_Surface* surface = SDL_GetWindowSurface(window());
        if (surface == nullptr) return out;
        width = surface->w;
        height = surface->h;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                Uint32 value = 0;
                SDL_memcpy(&value, row + x * surface->format->BytesPerPixel,
                           surface->format->BytesPerPixel);
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                out.push_back(static_cast<std::uint32_t>(r) << 16 | g << 8 | b);
            }
        }
        SDL_UnlockSurface(surface);
        return out;
    }

    // The colour at the middle of each background band, left of the text.
    static std::vector<std::uint32_t> bandColours(const std::vector<std::uint32_t>& px, int width,
                                                  const PixelRect& fit) {
        std::vector<std::uint32_t> colours;
        for (int band = 0; band < 8; ++band) {
            // Screen row 8 * (3 band + 1) + 12 lies inside the band's second text row.
            const int screenY = 24 * band + 12 + (band == 0 ? 4 : 0);
            const int y = fit.y + (screenY * fit.h + fit.h / 2) / 200;
            const int x = fit.x + fit.w - 20;
            colours.push_back(px[static_cast<std::size_t>(y) * width + x]);
        }
        return colours;
    }

    std::vector<std::uint32_t> picturesSaved() const {
        std::vector<std::uint32_t> rgb;
        for (const auto& entry : fs::directory_iterator(home_ / "Pictures")) {
            const DecodedPng png = decodePngFile(entry.path());
            EXPECT_TRUE(png.problem.empty()) << png.problem;
            EXPECT_EQ(png.width, kPictureWidth * 2);
            EXPECT_EQ(png.height, kPictureHeight * 2);
            rgb = png.rgb;
        }
        return rgb;
    }

    fs::path home_;
    VirtualScreen screen_;
};

TEST_F(NightWindow, AltNTurnsTheWindowsPixelsRedAndBackWithoutReachingTheProgram) {
    SdlBackend backend(options());
    ASSERT_NE(window(), nullptr);
    SDL_SetWindowSize(window(), kWindowWidth, kWindowHeight);
    EXPECT_TRUE(settle(backend).empty());
    EXPECT_FALSE(backend.nightColours());

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> day = windowPixels(width, height);
    ASSERT_EQ(width, kWindowWidth);
    ASSERT_EQ(height, kWindowHeight);
    const PixelRect fit = fitFourByThree(width, height);
    ASSERT_EQ(fit.x, 80);
    // Day: the border colour either side, the bands in their own colours.
    EXPECT_EQ(day[0], kBorderColour);
    EXPECT_EQ(day[static_cast<std::size_t>(height / 2) * width + width - 1], kBorderColour);
    EXPECT_EQ(bandColours(day, width, fit), std::vector<std::uint32_t>(kBackgrounds, kBackgrounds + 8));

    // Alt+N, and the letter it types: neither is a key for the program;
    // other keys still are.
    pushAltN();
    pushText("x");
    EXPECT_EQ(settle(backend), std::vector<std::string>{"x"});
    EXPECT_TRUE(backend.nightColours());
    const std::vector<std::uint32_t> night = windowPixels(width, height);
    ASSERT_EQ(night.size(), day.size());
    for (std::size_t i = 0; i < night.size(); ++i) {
        ASSERT_EQ(night[i] & 0x00FFFF, 0u) << "pixel " << i % width << "," << i / width;
    }
    EXPECT_EQ(night[0], nightRgb(kBorderColour));
    EXPECT_EQ(night[static_cast<std::size_t>(height / 2) * width + width - 1],
              nightRgb(kBorderColour));
    // Each band a red of its colour's brightness: eight colours, eight reds,
    // brighter colours brighter reds.
    const std::vector<std::uint32_t> bands = bandColours(night, width, fit);
    std::map<std::uint32_t, std::uint32_t> redOf;
    for (int band = 0; band < 8; ++band) {
        EXPECT_EQ(bands[band], nightRgb(kBackgrounds[band])) << band;
        redOf[nightRgb(kBackgrounds[band])] = bands[band];
    }
    EXPECT_EQ(std::set<std::uint32_t>(bands.begin(), bands.end()).size(), 8u);
    // Darkest first: black, blue, red, magenta, green, brown, cyan, grey.
    const int order[8] = {0, 1, 4, 5, 2, 6, 3, 7};
    for (int i = 1; i < 8; ++i) EXPECT_GT(bands[order[i]], bands[order[i - 1]]) << i;

    // Held down, the key repeats: nothing changes, nothing is typed.
    pushAltN(true);
    pushAltN(true);
    EXPECT_TRUE(settle(backend).empty());
    EXPECT_TRUE(backend.nightColours());

    // With Ctrl or AltGr it is no toggle; pressed again it is, back to day.
    push(SDLK_n, KMOD_LALT | KMOD_MODE, false, nullptr);
    push(SDLK_n, KMOD_LALT | KMOD_LCTRL, false, nullptr);
    EXPECT_TRUE(settle(backend).empty());
    EXPECT_TRUE(backend.nightColours());
    pushAltN();
    EXPECT_TRUE(settle(backend).empty());
    EXPECT_FALSE(backend.nightColours());
    EXPECT_EQ(windowPixels(width, height), day);
}

TEST_F(NightWindow, TheSavedPictureIsTheScreenInNightColours) {
    SdlBackend backend(options());
    pushAltN();
    push(SDLK_PRINTSCREEN, 0, false, nullptr);
    EXPECT_TRUE(settle(backend).empty());
    const std::vector<std::uint32_t> saved = picturesSaved();
    std::vector<std::uint32_t> screen;
    screen_.render(screen);
    std::vector<std::uint32_t> red = screen;
    toNightColours(red);
    ASSERT_EQ(saved, enlargeToFourByThree(red, 2));
    // All sixteen colours are in it, as sixteen reds.
    std::set<std::uint32_t> colours(screen.begin(), screen.end());
    std::set<std::uint32_t> reds(saved.begin(), saved.end());
    EXPECT_EQ(colours.size(), 16u);
    EXPECT_EQ(reds.size(), 16u);
    for (std::uint32_t r : reds) EXPECT_EQ(r & 0x00FFFF, 0u) << std::hex << r;
}

TEST_F(NightWindow, TheChoiceIsKeptAndReadAtTheNextStart) {
    {
        SdlBackend backend(options());
        EXPECT_FALSE(backend.nightColours());
        EXPECT_FALSE(fs::exists(settingsFolder() / kSettingsFileName));  // nothing chosen yet
        pushAltN();
        settle(backend);
        ASSERT_TRUE(backend.nightColours());
        EXPECT_EQ(read(settingsFolder() / kSettingsFileName), formatSettings(Settings{true}));
    }
    {
        testing::internal::CaptureStderr();
        SdlBackend backend(options());
        EXPECT_TRUE(backend.nightColours());
        // Its first frame is already red, the border too.
        SDL_SetWindowSize(window(), kWindowWidth, kWindowHeight);
        settle(backend);
        int width = 0;
        int height = 0;
        const std::vector<std::uint32_t> px = windowPixels(width, height);
        ASSERT_FALSE(px.empty());
        EXPECT_TRUE(std::all_of(px.begin(), px.end(),
                                [](std::uint32_t p) { return (p & 0x00FFFF) == 0; }));
        EXPECT_EQ(px[0], nightRgb(kBorderColour));
        pushAltN();
        settle(backend);
        EXPECT_EQ(read(settingsFolder() / kSettingsFileName), formatSettings(Settings{false}));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(NightWindow, TurningItOnKeepsTheOtherSettings) {
    fs::create_directories(settingsFolder());
    std::ofstream(settingsFolder() / kSettingsFileName) << "sky=precise\n";
    SdlBackend backend(options());
    pushAltN();
    settle(backend);
    ASSERT_TRUE(backend.nightColours());
    // The sky's line stays as it was; the night's is added after it.
    EXPECT_EQ(read(settingsFolder() / kSettingsFileName), "sky=precise\nnight=on\n");
}

TEST_F(NightWindow, ADamagedSettingsFileIsNamedAndNightStartsOff) {
    fs::create_directories(settingsFolder());
    std::ofstream(settingsFolder() / kSettingsFileName) << "night=noche\n";
    testing::internal::CaptureStderr();
    SdlBackend backend(options());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(backend.nightColours());
    EXPECT_EQ(said, "noctivisora: settings: " + (settingsFolder() / kSettingsFileName).string() +
                        " line 1: night must be on or off, not 'noche'\n");
    // Turning it on writes a sound file over the damaged one.
    pushAltN();
    settle(backend);
    EXPECT_EQ(read(settingsFolder() / kSettingsFileName), formatSettings(Settings{true}));
}

TEST_F(NightWindow, AFolderThatCannotBeWrittenIsSaidAndTheSessionGoesOn) {
    // A file where the settings folder's parent should be: no one can write there.
    std::ofstream(home_ / "config") << "not a folder";
    testing::internal::CaptureStderr();
    SdlBackend backend(options());
    pushAltN();
    pushText("a");
    const std::vector<std::string> keys = settle(backend);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(backend.nightColours());
    EXPECT_EQ(keys, std::vector<std::string>{"a"});
    EXPECT_EQ(said.rfind("noctivisora: night colours not remembered: cannot create " +
                             settingsFolder().string() + ": ",
                         0),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_NE(std::string(SDL_GetWindowTitle(window())).find("no se pudo guardar el modo nocturno"),
              std::string::npos);
    // The window is still red, and Alt+N still works.
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> px = windowPixels(width, height);
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(std::all_of(px.begin(), px.end(),
                            [](std::uint32_t p) { return (p & 0x00FFFF) == 0; }));
    testing::internal::CaptureStderr();
    pushAltN();
    settle(backend);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(backend.nightColours());
}

TEST_F(NightWindow, TheWindowStartsAsTheSettingsItIsGivenSayWithoutReadingTheFile) {
    fs::create_directories(settingsFolder());
    std::ofstream(settingsFolder() / kSettingsFileName) << "night=off\nsky=precise\n";
    for (const bool night : {true, false}) {
        SdlBackend::Options o = options();
        o.settings.night = night;
        SdlBackend backend(o);
        EXPECT_EQ(backend.nightColours(), night);
    }
    // A change rewrites the night's line alone, from the values it was given.
    SdlBackend::Options o = options();
    o.settings.night = true;
    SdlBackend backend(o);
    pushAltN();
    settle(backend);
    EXPECT_FALSE(backend.nightColours());
    EXPECT_EQ(read(settingsFolder() / kSettingsFileName), "night=off\nsky=precise\n");
    pushAltN();
    settle(backend);
    EXPECT_EQ(read(settingsFolder() / kSettingsFileName), "night=on\nsky=precise\n");
}

TEST_F(NightWindow, WithoutASettingsFolderNothingIsReadOrWritten) {
    SdlBackend::Options o = options();
    o.settingsFolder.reset();
    testing::internal::CaptureStderr();
    SdlBackend backend(o);
    pushAltN();
    settle(backend);
    EXPECT_TRUE(backend.nightColours());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(home_ / "config"));
}

}  // namespace
}  // namespace nv::test
