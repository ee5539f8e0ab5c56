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
// count, and the first wrong line is named. The names and values are those
// of kSettingsTable.
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace nv {

struct Settings {
    bool night = false;  // night colours: every colour a red of its brightness
    bool preciseSky = false;  // sky=precise: the charts in the precise sky
    bool operator==(const Settings&) const = default;
};

// One line of the table of settings: the name in the file, its two values
// (the first one means true), the member of Settings it sets, its value
// when the file does not name it, and whether a new file lists it even at
// that value.
struct SettingEntry {
    std::string_view name;
    std::string_view whenTrue;
    std::string_view whenFalse;
    bool Settings::*member;
    bool byDefault;
    bool inNewFile;

    std::string_view valueIn(const Settings& settings) const {
        return settings.*member ? whenTrue : whenFalse;
    }
};

inline constexpr std::array<SettingEntry, 2> kSettingsTable = {{
    {"night", "on", "off", &Settings::night, false, true},
    {"sky", "precise", "classic", &Settings::preciseSky, false, false},
}};

// The table's defaults are the ones a Settings starts with.
constexpr bool defaultsAgree() {
    for (const SettingEntry& entry : kSettingsTable) {
        if (Settings{}.*entry.member != entry.byDefault) return false;
    }
    return true;
}
static_assert(defaultsAgree(), "kSettingsTable and Settings disagree on a default");

// The table's line for a name; null for a name it does not hold.
const SettingEntry* findSetting(std::string_view name);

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

// The settings as a program reads them once at its start: loadSettings,
// with a problem said on err as "<program>: settings: <problem>" (the
// program runs on with what could be read).
Settings readSettingsAtStart(const std::optional<std::filesystem::path>& folder,
                             std::string_view program, std::ostream& err);

// The text of a settings file with name set to value and everything else
// kept byte for byte: the last line naming it (the one that counts) gets the
// new value, its spacing and line end kept; without one, "name=value" is
// added at the end with the file's own line end. An empty text starts from
// formatSettings' header. name must be a non-empty name without '=', '#' or
// a line end, value a text without a line end.
std::string withSetting(std::string_view text, std::string_view name, std::string_view value);

// Sets one setting of the table to one of its values in the settings file
// in folder (created if missing) and keeps every other line, the file's
// mode included. Written through a temporary file renamed over the old one,
// so the old file stays whole on any failure; a link at the name is
// replaced, never followed. In a damaged file the wrong lines (those
// parseSettings names) are left out and every other line and comment is
// kept; a file of wrong lines only is replaced by a new one. False with
// problem naming the file and the reason when it cannot be done (an
// existing file that cannot be read is left alone), or naming the name or
// the value that the table does not hold.
bool saveSetting(const std::optional<std::filesystem::path>& folder, std::string_view name,
                 std::string_view value, std::string& problem);

// Saves the setting of the table called name at the value settings hold.
bool saveSetting(const std::optional<std::filesystem::path>& folder, const Settings& settings,
                 std::string_view name, std::string& problem);

}  // namespace nv
