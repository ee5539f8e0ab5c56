// The names and the folder of saved pictures.
#include "platform/Pictures.h"

#include "image/Png.h"
#include "platform/Files.h"

#include <cstdio>
#include <cstdlib>

namespace nv {

// tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give 202612. Two calls within the same
// second give the same name.
std::string screenshotName(const std::tm& local) {
    char name[64];
    std::snprintf(name, sizeof name, "noctivisora-%04d%02d%02d-%02d%02d%02d.png",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    return name;
}

// Goes line by line and takes the first usable entry; a malformed one is skipped, so a later line
// can still supply the folder.
std::optional<std::filesystem::path> xdgPicturesDir(std::string_view userDirs,
                                                    const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::size_t at = 0; at < userDirs.size();) {
        std::size_t end = userDirs.find('\n', at);
        if (end == std::string_view::npos) end = userDirs.size();
        const std::string line(userDirs.substr(at, end - at));
        at = end + 1;
        const std::size_t start = line.find_first_not_of(" \t");
        // The key must be the first text after any blanks, so a line commented out with # does not
        // match.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        // The length test comes first because a lone quote would pass as both the opening and the
        // closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            // With home "/home/u", "$HOME/Fotos" keeps "/Fotos" after the five characters and
            // becomes "/home/u/Fotos".
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;  // only absolute paths or paths under $HOME are valid
        }
        // A pictures folder equal to home itself means "no such folder".
        if (std::filesystem::path(value).lexically_normal() ==
            std::filesystem::path(home + "/").lexically_normal()) {
            // This ends the search instead of trying later lines, and picturesFolder then goes on
            // to ~/Pictures.
            return std::nullopt;
        }
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

std::filesystem::path picturesFolder() {
    std::error_code ec;
    const char* homeText = std::getenv("HOME");
    if (homeText != nullptr && *homeText != '\0') {
        const std::string home = homeText;
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const std::filesystem::path configFolder =
            (config != nullptr && *config == '/') ? std::filesystem::path(config)
                                                  : std::filesystem::path(home) / ".config";
        std::string text;
        if (readWholeFile(configFolder / "user-dirs.dirs", text)) {
            // With ec passed, a missing folder gives false instead of an exception, and control
            // falls through to ~/Pictures.
            if (auto folder = xdgPicturesDir(text, home);
                folder && std::filesystem::is_directory(*folder, ec)) {
                return *folder;
            }
        }
        const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
        if (std::filesystem::is_directory(pictures, ec)) return pictures;
    }
    // current_path clears ec on success, so an error left by the folder checks above cannot force
    // the "." result.
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
}

#ifndef NV_NO_PNG
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint32_t>& rgb) {
    // The whole PNG is encoded in memory before replaceFile is called; its result 0 means success.
    return replaceFile(path, encodePng(width, height, rgb)) == 0;
}
#endif

}  // namespace nv
