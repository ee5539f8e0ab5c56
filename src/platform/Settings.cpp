// The settings file: read line by line after the table of settings, each
// wrong line named; a setting saved by rewriting its own line, the whole
// file put in place through the file service's safe replacement.
#include "platform/Settings.h"


#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace nv {

namespace fs = std::filesystem;

namespace {

// Far more than any settings file holds: a bigger file is something else.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;
constexpr std::size_t kMaxShownChars = 40;
constexpr std::string_view kSettingsHeader =
    "# noctivisora: the window's settings (night: night colours, on or off)\n";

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

const SettingEntry* findSetting(std::string_view name) {
    for (const SettingEntry& entry : kSettingsTable) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

namespace {

// What one line of a settings file says, its end taken off.
struct LineReading {
    const SettingEntry* entry = nullptr;  // a setting of the table, when one is set
    bool value = false;
    std::string wrong;  // empty unless the line is wrong: why
};

std::string notOneOf(const SettingEntry& entry, std::string_view value) {
    return std::string(entry.name) + " must be " + std::string(entry.whenTrue) + " or " +
           std::string(entry.whenFalse) + ", not " + shown(value);
}

LineReading readLine(std::string_view line) {
    LineReading reading;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimmed(line);
    if (line.empty() || line.front() == '#') return reading;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        reading.wrong = shown(line) + " is not name=value";
        return reading;
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (name.empty()) {
        reading.wrong = shown(line) + " has no name before '='";
    } else if (const SettingEntry* entry = findSetting(name)) {
        if (value == entry->whenTrue || value == entry->whenFalse) {
            reading.entry = entry;
            reading.value = value == entry->whenTrue;
        } else {
            reading.wrong = notOneOf(*entry, value);
        }
    }
    return reading;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls f(line, withEnd) for each line of text after a byte-order mark:
// the line without its '\n', and with it.
template <typename F>
void forEachLine(std::string_view text, F f) {
    if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        f(text.substr(0, end == std::string_view::npos ? text.size() : end), text.substr(0, next));
        text.remove_prefix(next);
    }
}

// The text without its wrong lines, every other byte kept.
std::string withoutWrongLines(std::string_view text) {
    std::string out(text.substr(0, text.substr(0, 3) == kByteOrderMark ? 3 : 0));
    bool kept = false;
    forEachLine(text, [&](std::string_view line, std::string_view withEnd) {
        if (!readLine(line).wrong.empty()) return;
        out.append(withEnd);
        kept = true;
    });
    return kept ? out : std::string();
}

}  // namespace

Settings parseSettings(std::string_view text, std::string& problem) {
    problem.clear();
    Settings settings;
    int lineNumber = 0;
    forEachLine(text, [&](std::string_view line, std::string_view) {
        ++lineNumber;
        const LineReading reading = readLine(line);
        if (reading.entry != nullptr) settings.*reading.entry->member = reading.value;
        if (!reading.wrong.empty() && problem.empty()) {
            problem = "line " + std::to_string(lineNumber) + ": " + reading.wrong;
        }
    });
    return settings;
}

std::string formatSettings(const Settings& settings) {
    std::string text(kSettingsHeader);
    for (const SettingEntry& entry : kSettingsTable) {
        if (!entry.inNewFile && settings.*entry.member == entry.byDefault) continue;
        text += std::string(entry.name) + "=" + std::string(entry.valueIn(settings)) + "\n";
    }
    return text;
}

namespace {

enum class Read { Missing, Text, Failed };

// The settings file's bytes; problem says why when it cannot be read.
Read readSettingsFile(const fs::path& file, std::string& text, std::string& problem) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return Read::Missing;
    if (ec) {
        problem = "cannot read " + file.string() + ": " + ec.message();
        return Read::Failed;
    }
    if (status.type() != fs::file_type::regular) {
        problem = "cannot read " + file.string() + ": it is not a file";
        return Read::Failed;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMaxSettingsBytes) {
        problem = file.string() + " is not a settings file (" + std::to_string(size) + " bytes)";
        return Read::Failed;
    }
    if (!readWholeFile(file, text, static_cast<std::size_t>(kMaxSettingsBytes))) {
        problem = "cannot read " + file.string() + ": " + reason(errno);
        return Read::Failed;
    }
    if (text.size() > kMaxSettingsBytes) {
        problem = file.string() + " is not a settings file (more than " +
                  std::to_string(kMaxSettingsBytes) + " bytes)";
        return Read::Failed;
    }
    return Read::Text;
}

}  // namespace

Settings loadSettings(const std::optional<fs::path>& folder, std::string& problem) {
    problem.clear();
    if (!folder) return {};
    const fs::path file = *folder / kSettingsFileName;
    std::string text;
    if (readSettingsFile(file, text, problem) != Read::Text) return {};
    std::string wrong;
    const Settings settings = parseSettings(text, wrong);
    if (!wrong.empty()) problem = file.string() + " " + wrong;
    return settings;
}

std::string withSetting(std::string_view text, std::string_view name, std::string_view value) {
    if (text.empty()) text = kSettingsHeader;
    // A byte-order mark belongs to no line.
    const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // The value of the last line naming name, as [from, to) in text.
    std::size_t from = std::string_view::npos;
    std::size_t to = 0;
    bool crlf = false;
    std::size_t pos = start;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::size_t lineEnd = end;
        if (lineEnd > pos && text[lineEnd - 1] == '\r') {
            --lineEnd;
            if (end < text.size()) crlf = true;
        }
        const std::string_view line = text.substr(pos, lineEnd - pos);
        const std::string_view bare = trimmed(line);
        const std::size_t equals = line.find('=');
        if (!bare.empty() && bare.front() != '#' && equals != std::string_view::npos &&
            trimmed(line.substr(0, equals)) == name) {
            // Keep the blanks after '=' and after the value.
            std::size_t first = equals + 1;
            while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
            std::size_t last = line.size();
            while (last > first && (line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
            from = pos + first;
            to = pos + last;
        }
        pos = next;
    }
    std::string out;
    if (from != std::string_view::npos) {
        out.reserve(text.size() + value.size());
        out.append(text.substr(0, from));
        out.append(value);
        out.append(text.substr(to));
        return out;
    }
    out = std::string(text);
    const char* lineEnd = crlf ? "\r\n" : "\n";
    if (out.size() > start && out.back() != '\n') {
        // A last line cut off at its end: a lone CR is a line end read as blank.
        out += out.back() == '\r' ? "\n" : lineEnd;
    }
    out.append(name);
    out += '=';
    out.append(value);
    out += lineEnd;
    return out;
}

bool saveSetting(const std::optional<fs::path>& folder, std::string_view name,
                 std::string_view value, std::string& problem) {
    problem.clear();
    const SettingEntry* entry = findSetting(name);
    if (entry == nullptr) {
        problem = "no setting is called " + shown(name);
        return false;
    }
    if (value != entry->whenTrue && value != entry->whenFalse) {
        problem = notOneOf(*entry, value);
        return false;
    }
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
    std::string text;
    // Only a file of our own is read and kept: a link at the name is replaced
    // by the new file, not followed (what it points to is not this program's
    // settings file), and a folder there makes the rename fail below.
    if (fs::is_regular_file(fs::symlink_status(file, ec))) {
        std::string why;
        if (readSettingsFile(file, text, why) == Read::Failed) {
            problem = "cannot write " + file.string() + ", left as it is: " + why;
            return false;
        }
        // What cannot be read goes; the rest stays as it is.
        text = withoutWrongLines(text);
    }
    const int error = replaceFile(file, withSetting(text, name, value));
    if (error != 0) {
        problem = "cannot write " + file.string() + ": " + reason(error);
        return false;
    }
    return true;
}

bool saveSetting(const std::optional<fs::path>& folder, const Settings& settings,
                 std::string_view name, std::string& problem) {
    const SettingEntry* entry = findSetting(name);
    if (entry == nullptr) {
        problem = "no setting is called " + shown(name);
        return false;
    }
    return saveSetting(folder, name, entry->valueIn(settings), problem);
}

Settings readSettingsAtStart(const std::optional<fs::path>& folder, std::string_view program,
                             std::ostream& err) {
    std::string problem;
    const Settings settings = loadSettings(folder, problem);
    if (!problem.empty()) err << program << ": settings: " << problem << '\n';
    return settings;
}

}  // namespace nv
