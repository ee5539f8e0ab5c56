// The settings file: read line by line, each wrong line named; written whole
// through the file service's safe replacement, so the old file stays whole.
#include "platform/Settings.h"


#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace nv {

namespace fs = std::filesystem;

namespace {

// Far more than any settings file holds: a bigger file is something else.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;
constexpr std::size_t kMaxShownChars = 40;

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A line or a value as a message shows it: quoted, cut short, control bytes
// written out.
std::string shown(std::string_view s) {
    std::string text = printableText(s.substr(0, kMaxShownChars));
    if (s.size() > kMaxShownChars) text += "...";
    return "'" + text + "'";
}

std::string reason(int error) { return std::strerror(error); }

}  // namespace

Settings parseSettings(std::string_view text, std::string& problem) {
    problem.clear();
    Settings settings;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        auto complain = [&](const std::string& what) {
            if (problem.empty()) problem = "line " + std::to_string(lineNumber) + ": " + what;
        };
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            complain(shown(line) + " is not name=value");
            continue;
        }
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (name == "night") {
            if (value == "on") {
                settings.night = true;
            } else if (value == "off") {
                settings.night = false;
            } else {
                complain("night must be on or off, not " + shown(value));
            }
        } else if (name == "sky") {
            if (value == "precise" || value == "classic") {
                settings.preciseSky = value == "precise";
            } else {
                complain("sky must be precise or classic, not " + shown(value));
            }
        } else if (name.empty()) {
            complain(shown(line) + " has no name before '='");
        }
    }
    return settings;
}

std::string formatSettings(const Settings& settings) {
    std::string text = "# noctivisora: the window's settings (night: night colours, on or off)\n";
    text += std::string("night=") + (settings.night ? "on" : "off") + "\n";
    if (settings.preciseSky) text += "sky=precise\n";
    return text;
}

Settings loadSettings(const std::optional<fs::path>& folder, std::string& problem) {
    problem.clear();
    if (!folder) return {};
    const fs::path file = *folder / kSettingsFileName;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) {
        problem = "cannot read " + file.string() + ": " + ec.message();
        return {};
    }
    if (status.type() != fs::file_type::regular) {
        problem = "cannot read " + file.string() + ": it is not a file";
        return {};
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMaxSettingsBytes) {
        problem = file.string() + " is not a settings file (" + std::to_string(size) + " bytes)";
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file.string() + ": " + reason(errno);
        return {};
    }
    std::string text(static_cast<std::size_t>(kMaxSettingsBytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        problem = "cannot read " + file.string();
        return {};
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::string wrong;
    const Settings settings = parseSettings(text, wrong);
    if (!wrong.empty()) problem = file.string() + " " + wrong;
    return settings;
}

bool saveSettings(const std::optional<fs::path>& folder, const Settings& settings,
                  std::string& problem) {
    problem.clear();
    if (!folder) {
        problem = "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const fs::path file = *folder / kSettingsFileName;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec) {
        problem = "cannot create " + folder->string() + ": " + ec.message();
        return false;
    }
    FileReplacement replacement;
    int error = beginReplacement(file, replacement);
    if (error == 0) error = finishReplacement(replacement, formatSettings(settings));
    if (error != 0) {
        problem = "cannot write " + file.string() + ": " + reason(error);
        return false;
    }
    return true;
}

}  // namespace nv
