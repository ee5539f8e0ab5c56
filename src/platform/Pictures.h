// Where the window saves its pictures and what it names them (the user's
// pictures folder as the desktop's user-dirs.dirs names it), and a picture
// written as a PNG file.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

namespace nv {

// "noctivisora-20261224-075012.png" for a local time.
std::string screenshotName(const std::tm& local);

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file, with $HOME
// replaced by home; nothing when the file does not name one.
std::optional<std::filesystem::path> xdgPicturesDir(std::string_view userDirs,
                                                    const std::string& home);

// Where the window saves its pictures: the user's pictures folder when one
// exists (user-dirs.dirs, then ~/Pictures), otherwise the current folder.
std::filesystem::path picturesFolder();

// Replaces path with the PNG of rgb (width * height pixels, 0xRRGGBB) in one
// step: the old file, or a link at the name, is kept on any failure; false
// if it cannot be written.
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint32_t>& rgb);

}  // namespace nv
