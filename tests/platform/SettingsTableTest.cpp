// The table of settings: each setting's values read, written and saved on
// its own line; a save with wrong lines in the file keeps every other line
// and comment; a value or a name the table does not hold is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/Settings.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

// Each setting of the table at each of its values, the other at its default.
TEST(SettingsTable, EachValueOfEachSettingIsReadWrittenAndSavedAlone) {
    struct Case {
        const char* name;
        const char* value;
        Settings settings;
        const char* line;  // what formatSettings adds after its header
    };
    const Case cases[] = {
        {"night", "on", Settings{true, false}, "night=on\n"},
        {"night", "off", Settings{false, false}, "night=off\n"},
        {"sky", "precise", Settings{false, true}, "night=off\nsky=precise\n"},
        {"sky", "classic", Settings{false, false}, "night=off\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        const SettingEntry* entry = findSetting(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->valueIn(c.settings), c.value);

        std::string problem = "left over";
        EXPECT_EQ(parseSettings(std::string(c.name) + "=" + c.value + "\n", problem), c.settings);
        EXPECT_EQ(problem, "");
        const std::string text = formatSettings(c.settings);
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.line);
        EXPECT_EQ(parseSettings(text, problem), c.settings);

        // Saved from the values into a file with a comment, the other
        // setting and a wrong line of its own: that line goes, the
        // setting's line is written, the rest stays.
        TemporaryFolder folder;
        const std::string other = std::string(c.name) == "night" ? "sky=classic" : "night=off";
        folder.write(kSettingsFileName, "# mine\n" + std::string(c.name) + "=x\n" + other + "\n");
        ASSERT_TRUE(saveSetting(folder.path(), c.settings, c.name, problem)) << problem;
        EXPECT_EQ(folder.read(kSettingsFileName),
                  "# mine\n" + other + "\n" + c.name + "=" + c.value + "\n");
        EXPECT_EQ(loadSettings(folder.path(), problem), c.settings);
        EXPECT_EQ(problem, "");
        // Saved again by name and value: nothing more changes.
        ASSERT_TRUE(saveSetting(folder.path(), c.name, c.value, problem)) << problem;
        EXPECT_EQ(folder.read(kSettingsFileName),
                  "# mine\n" + other + "\n" + c.name + "=" + c.value + "\n");
    }
}

// A wrong line used to make a save write a new file, losing the sound lines
// and the comments; now only the wrong lines go.
TEST(SettingsTable, ASaveWithWrongLinesKeepsEveryOtherLine) {
    struct Case {
        const char* what;
        std::string before;
        const char* name;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"another setting's wrong value",
         "# my settings\r\nsky=precise\r\nnight=noche\r\n\r\nlater=1\r\n", "sky", "classic",
         "# my settings\r\nsky=classic\r\n\r\nlater=1\r\n"},
        {"a line that is not name=value", "# kept\nsky=precise\nnoche\nnight=off\n", "night", "on",
         "# kept\nsky=precise\nnight=on\n"},
        {"a line without a name", "=on\n# kept\nsky=precise\n", "night", "on",
         "# kept\nsky=precise\nnight=on\n"},
        {"the saved setting's own wrong line", "night=off\nsky=azul\n# end\n", "sky", "precise",
         "night=off\n# end\nsky=precise\n"},
        {"a wrong last line without its end", "sky=precise\nnight=rojo", "night", "off",
         "sky=precise\nnight=off\n"},
        {"a byte-order mark kept", "\xEF\xBB\xBFsky=precise\nnight=?\n", "night", "on",
         "\xEF\xBB\xBFsky=precise\nnight=on\n"},
        {"nothing but wrong lines: a new file", "night=noche\nnada\n", "night", "on",
         formatSettings(Settings{true})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        folder.write(kSettingsFileName, c.before);
        std::string problem;
        loadSettings(folder.path(), problem);
        EXPECT_NE(problem, "");  // the file is damaged before the save
        ASSERT_TRUE(saveSetting(folder.path(), c.name, c.value, problem)) << problem;
        EXPECT_EQ(folder.read(kSettingsFileName), c.after);
        loadSettings(folder.path(), problem);
        EXPECT_EQ(problem, "");  // and sound after it
    }
}

TEST(SettingsTable, ANameOrValueTheTableDoesNotHoldIsRefusedAndNothingWritten) {
    struct Case {
        const char* name;
        const char* value;
        const char* problem;
    };
    const Case cases[] = {
        {"night", "maybe", "night must be on or off, not 'maybe'"},
        {"sky", "", "sky must be precise or classic, not ''"},
        {"colour", "red", "no setting is called 'colour'"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        folder.write(kSettingsFileName, "night=on\n");
        std::string problem;
        EXPECT_FALSE(saveSetting(folder.path(), c.name, c.value, problem)) << c.name;
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(folder.read(kSettingsFileName), "night=on\n");
    }
}

TEST(SettingsTable, TheStartReadsOnceAndSaysWhatIsWrong) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder.write(kSettingsFileName, "sky=precise\nnight=rojo\n");
    std::ostringstream said;
    EXPECT_EQ(readSettingsAtStart(folder.path(), "noctivisora", said), (Settings{false, true}));
    EXPECT_EQ(said.str(), "noctivisora: settings: " + file.string() +
                              " line 2: night must be on or off, not 'rojo'\n");
    folder.write(kSettingsFileName, "sky=precise\n");
    said.str("");
    EXPECT_EQ(readSettingsAtStart(folder.path(), "noctivisora", said), (Settings{false, true}));
    EXPECT_EQ(said.str(), "");
}

}  // namespace
}  // namespace nv::test
