// The window's own settings, kept between runs in a small text file in the
// user's folder (beside the program's data files there):
//
//   # noctivisora
//   night=on
//   sky=precise
//
// one "name=value" per line, blank lines and lines starting with '#' ignored,
// names the program does not know ignored too (a later version may add some).
// A missing file means the defaults; in a damaged one the sound lines still
// count, and the first wrong line is named.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nv {

struct Settings {
    bool night = false;  // night colours: every colour a red of its brightness
    bool preciseSky = false;  // sky=precise: the charts in the precise sky
    bool operator==(const Settings&) const = default;
};

inline constexpr const char* kSettingsFileName = "settings.ini";

// The settings in a file's text; problem is empty when the text is sound and
// otherwise names the first wrong line ("line 2: night must be on or off,
// not 'maybe'"). Lines before and after a wrong one still count.
Settings parseSettings(std::string_view text, std::string& problem);

// The text of a settings file that parseSettings reads back as these settings.
std::string formatSettings(const Settings& settings);

// The settings kept in folder. No folder or no file: the defaults and no
// problem. A file that cannot be read or is damaged: what could be read,
// and problem names the file and what is wrong.
Settings loadSettings(const std::optional<std::filesystem::path>& folder, std::string& problem);

// Writes the settings into folder (created if missing) through a temporary
// file renamed over the old one, so the old file stays whole on any failure.
// False with problem naming the file and the reason when it cannot be done.
bool saveSettings(const std::optional<std::filesystem::path>& folder, const Settings& settings,
                  std::string& problem);

}  // namespace nv
