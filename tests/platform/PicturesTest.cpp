// The names and the folder of the window's saved pictures.
#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace nv {
namespace {

TEST(SavedPictures, NameCarriesTheLocalTime) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 4;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(screenshotName(t), "noctivisora-20261204-070509.png");
}

TEST(SavedPictures, PicturesFolderFromUserDirs) {
    const std::string home = "/home/ana";
    EXPECT_EQ(xdgPicturesDir("# comment\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
                             "XDG_PICTURES_DIR=\"$HOME/Imágenes\"\n",
                             home),
              std::filesystem::path("/home/ana/Imágenes"));
    EXPECT_EQ(xdgPicturesDir("  XDG_PICTURES_DIR=\"/srv/fotos\"\r\n", home),
              std::filesystem::path("/srv/fotos"));
    EXPECT_EQ(xdgPicturesDir("XDG_PICTURES_DIR=\"$HOME/\"\n", home), std::nullopt);
    EXPECT_EQ(xdgPicturesDir("XDG_PICTURES_DIR=\"relative\"\n", home), std::nullopt);
    EXPECT_EQ(xdgPicturesDir("XDG_PICTURES_DIR=$HOME/x\n", home), std::nullopt);
    EXPECT_EQ(xdgPicturesDir("XDG_MUSIC_DIR=\"$HOME/Music\"\n", home), std::nullopt);
}

}  // namespace
}  // namespace nv
