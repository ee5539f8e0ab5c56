// The settings file: what each kind of line means, the text written read
// back, a missing or damaged file, and folders where nothing can be written.
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(SettingsText, EachLineReadOrNamedWhenWrong) {
    struct Case {
        std::string text;
        bool night;
        std::string problem;  // empty: sound
    };
    const Case cases[] = {
        {"", false, ""},
        {"night=on\n", true, ""},
        {"night=off\n", false, ""},
        {"night=on", true, ""},  // no line end at the end
        {"\xEF\xBB\xBFnight=on\r\n", true, ""},
        {"  night =  on \t\n", true, ""},
        {"# night=on\n\n   \n", false, ""},
        {"night=on\nnight=off\n", false, ""},       // the last one counts
        {"colour=green\nnight=on\n", true, ""},      // a name not known here
        {"night=maybe\n", false, "line 1: night must be on or off, not 'maybe'"},
        {"night=\n", false, "line 1: night must be on or off, not ''"},
        {"night=ON\n", false, "line 1: night must be on or off, not 'ON'"},
        {"night=on\nnoche\n", true, "line 2: 'noche' is not name=value"},
        {"\n=on\nnight=on\n", true, "line 2: '=on' has no name before '='"},
        {"night=o\x01n\n", false, "line 1: night must be on or off, not 'o\\x01n'"},
        {"x\ny\n", false, "line 1: 'x' is not name=value"},  // the first wrong line
        {std::string("nig\0ht=on\n", 10), false, ""},        // an unknown name
    };
    for (const Case& c : cases) {
        std::string problem = "left over";
        const Settings s = parseSettings(c.text, problem);
        EXPECT_EQ(s.night, c.night) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
    std::string problem;
    parseSettings("night=" + std::string(100, 'x'), problem);
    EXPECT_EQ(problem, "line 1: night must be on or off, not '" + std::string(40, 'x') + "...'");
}

TEST(SettingsText, FormattedTextReadsBackTheSame) {
    for (const bool night : {false, true}) {
        const std::string text = formatSettings(Settings{night});
        std::string problem;
        EXPECT_EQ(parseSettings(text, problem), Settings{night}) << text;
        EXPECT_EQ(problem, "") << text;
        EXPECT_NE(text.find(night ? "night=on\n" : "night=off\n"), std::string::npos) << text;
    }
}

TEST(SettingsText, TheSkyIsClassicUnlessSaidPrecise) {
    struct Case {
        std::string text;
        bool precise;
        std::string problem;
    };
    const Case cases[] = {
        {"night=on\n", false, ""},
        {"sky=precise\n", true, ""},
        {"sky=precise\nsky=classic\n", false, ""},
        {"night=off\n sky = precise \n", true, ""},
        {"sky=PRECISE\n", false, "line 1: sky must be precise or classic, not 'PRECISE'"},
        {"sky=\nnight=on\n", false, "line 1: sky must be precise or classic, not ''"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(parseSettings(c.text, problem).preciseSky, c.precise) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
    for (const bool night : {false, true}) {
        const Settings precise{night, true};
        const std::string text = formatSettings(precise);
        std::string problem;
        EXPECT_EQ(parseSettings(text, problem), precise) << text;
        EXPECT_NE(text.find("sky=precise\n"), std::string::npos) << text;
        // The classic sky writes no line of its own: a file of before reads the same.
        EXPECT_EQ(formatSettings(Settings{night}).find("sky="), std::string::npos);
    }
}

TEST(SettingsFile, SavedThenLoadedInAFolderMadeForIt) {
    TemporaryFolder temp;
    const fs::path folder = temp.path() / "config" / "noctivisora";
    std::string problem;
    EXPECT_EQ(loadSettings(folder, problem), Settings{});  // nothing there yet
    EXPECT_EQ(problem, "");
    for (const bool night : {true, false, true}) {
        ASSERT_TRUE(saveSetting(folder, Settings{night}, "night", problem)) << problem;
        EXPECT_EQ(problem, "");
        EXPECT_EQ(loadSettings(folder, problem), Settings{night});
        EXPECT_EQ(problem, "");
        // Only the file itself: no temporary file stays behind.
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{kSettingsFileName});
    }
    const auto perms = fs::status(folder / kSettingsFileName).permissions();
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST(SettingsFile, NoFolderMeansTheDefaultsSilently) {
    std::string problem = "left over";
    EXPECT_EQ(loadSettings(std::nullopt, problem), Settings{});
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(saveSetting(std::nullopt, Settings{true}, "night", problem));
    EXPECT_NE(problem.find("HOME"), std::string::npos) << problem;
}

TEST(SettingsFile, DamagedFileGivesWhatCanBeReadAndNamesFileAndLine) {
    TemporaryFolder temp;
    const fs::path file = temp.write(kSettingsFileName, "night=on\nnight=encendido\n");
    std::string problem;
    // The good line counts; the wrong one is named and changes nothing.
    EXPECT_EQ(loadSettings(temp.path(), problem), Settings{true});
    EXPECT_EQ(problem,
              file.string() + " line 2: night must be on or off, not 'encendido'");

    temp.write(kSettingsFileName, std::string(70000, 'x'));
    EXPECT_EQ(loadSettings(temp.path(), problem), Settings{});
    EXPECT_EQ(problem, file.string() + " is not a settings file (70000 bytes)");

    // Binary garbage: the defaults, and the first line named.
    temp.write(kSettingsFileName, std::string("\x89PNG\r\n\x1A\n\0\0", 10));
    EXPECT_EQ(loadSettings(temp.path(), problem), Settings{});
    EXPECT_EQ(problem, file.string() + " line 1: '\\x89PNG' is not name=value");
}

TEST(SettingsFile, AFolderInThePlaceOfTheFileIsNamed) {
    TemporaryFolder temp;
    fs::create_directory(temp.path() / kSettingsFileName);
    std::string problem;
    EXPECT_EQ(loadSettings(temp.path(), problem), Settings{});
    EXPECT_EQ(problem,
              "cannot read " + (temp.path() / kSettingsFileName).string() + ": it is not a file");
    // Nothing can be renamed over it; the temporary file goes again.
    EXPECT_FALSE(saveSetting(temp.path(), Settings{true}, "night", problem));
    EXPECT_EQ(problem.rfind("cannot write " + (temp.path() / kSettingsFileName).string() + ": ",
                            0),
              0u)
        << problem;
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{kSettingsFileName});
}

TEST(SettingsFile, AFolderThatCannotBeMadeIsNamed) {
    // A file where a folder should be: refused even to the superuser.
    TemporaryFolder temp;
    temp.write("config", "not a folder");
    const fs::path folder = temp.path() / "config" / "noctivisora";
    std::string problem;
    EXPECT_FALSE(saveSetting(folder, Settings{true}, "night", problem));
    EXPECT_EQ(problem.rfind("cannot create " + folder.string() + ": ", 0), 0u) << problem;
    EXPECT_EQ(temp.read("config"), "not a folder");
    // Reading through it finds nothing, which is no problem.
    EXPECT_EQ(loadSettings(folder, problem), Settings{});
    EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace nv::test
