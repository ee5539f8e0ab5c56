// A settings file as any bytes. Setting a name keeps every other line byte
// for byte, reads back as the value set, changes nothing when done twice,
// and leaves what the file says about other names as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Settings.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The lines as the settings file has them, each with its own end.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        out.push_back(text.substr(0, next));
        text.remove_prefix(next);
    }
    return out;
}

// The line without its end and blanks, as the parser compares it.
std::string_view bare(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                             line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

void checkSetting(std::string_view text, std::string_view name, std::string_view value) {
    const std::string once = nv::withSetting(text, name, value);
    require(nv::withSetting(once, name, value) == once);
    const std::vector<std::string_view> before = lines(text.empty() ? std::string_view() : text);
    const std::vector<std::string_view> after = lines(once);
    if (text.empty()) return;
    // One line changed in place, or one line added (the last line may gain
    // its missing end).
    if (after.size() == before.size()) {
        int changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
        require(changed <= 1);
    } else {
        require(after.size() == before.size() + 1);
        for (std::size_t i = 0; i + 1 < before.size(); ++i) require(before[i] == after[i]);
        require(bare(before.back()) == bare(after[before.size() - 1]));
        require(bare(after.back()) == std::string(name) + "=" + std::string(value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const nv::Settings read = nv::parseSettings(text, problem);
    for (const bool night : {false, true}) {
        const std::string set = nv::withSetting(text, "night", night ? "on" : "off");
        std::string after;
        const nv::Settings back = nv::parseSettings(set, after);
        require(back.night == night);
        // The line that counts is the one changed: a sound file stays sound.
        if (problem.empty()) require(after.empty());
        checkSetting(text, "night", night ? "on" : "off");
    }
    // The sky's line reads back as set and leaves the night as it was.
    for (const bool precise : {false, true}) {
        const std::string set = nv::withSetting(text, "sky", precise ? "precise" : "classic");
        std::string after;
        const nv::Settings back = nv::parseSettings(set, after);
        require(back.preciseSky == precise);
        if (problem.empty()) require(after.empty() && back.night == read.night);
        checkSetting(text, "sky", precise ? "precise" : "classic");
    }
    // A name the program does not know yet leaves what it reads alone.
    const std::string other = nv::withSetting(text, "later", "yes");
    std::string otherProblem;
    require(nv::parseSettings(other, otherProblem) == read);
    require(otherProblem == problem);
    checkSetting(text, "later", "yes");
    return 0;
}
