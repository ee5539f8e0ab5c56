// Rewriting the settings file: one value changes, every other byte stays,
// and the file keeps its mode; a link at its name is never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Settings.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

TEST(SettingsRewrite, OneValueChangesAndEveryOtherByteStays) {
    struct Case {
        const char* name;
        std::string before;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"value in place, spacing kept", "# mine\nnight = off  \nsky=x\n", "night", "on",
         "# mine\nnight = on  \nsky=x\n"},
        {"CRLF and unknown names kept", "a=1\r\n\r\nnight=on\r\n# end\r\n", "night", "off",
         "a=1\r\n\r\nnight=off\r\n# end\r\n"},
        {"the last of two counts", "night=on\nnight=off\n", "night", "on",
         "night=on\nnight=on\n"},
        {"a comment naming it is not it", "# night=on\n", "night", "off",
         "# night=on\nnight=off\n"},
        {"added with the file's line end", "a=1\r\nb=2\r\n", "sky", "precise",
         "a=1\r\nb=2\r\nsky=precise\r\n"},
        {"a last line without its end", "a=1", "night", "on", "a=1\nnight=on\n"},
        {"a byte-order mark kept", "\xEF\xBB\xBFnight=off\n", "night", "on",
         "\xEF\xBB\xBFnight=on\n"},
        {"an empty value filled", "sky=\n", "sky", "precise", "sky=precise\n"},
        {"a longer name is another name", "nights=on\n", "night", "off",
         "nights=on\nnight=off\n"},
        {"no file yet: the header first", "", "night", "on",
         formatSettings(Settings{true})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withSetting(c.before, c.key, c.value), c.after) << c.name;
        // Done twice, nothing more changes.
        EXPECT_EQ(withSetting(c.after, c.key, c.value), c.after) << c.name;
    }
}

TEST(SettingsRewrite, SavingKeepsUnknownLinesCommentsAndTheMode) {
    TemporaryFolder folder;
    const std::string before =
        "# noctivisora: the window's settings\n"
        "\n"
        "night=off\n"
        "# a later version's setting:\n"
        "sky=precise\n";
    const fs::path file = folder.write(kSettingsFileName, before);
    fs::permissions(file, fs::perms(0600));
    std::string problem;
    ASSERT_TRUE(saveSetting(folder.path(), Settings{true}, "night", problem)) << problem;
    EXPECT_EQ(folder.read(kSettingsFileName),
              "# noctivisora: the window's settings\n\nnight=on\n# a later version's setting:\n"
              "sky=precise\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    ASSERT_TRUE(saveSetting(folder.path(), "sky", "classic", problem)) << problem;
    EXPECT_EQ(folder.read(kSettingsFileName),
              "# noctivisora: the window's settings\n\nnight=on\n# a later version's setting:\n"
              "sky=classic\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    EXPECT_EQ(loadSettings(folder.path(), problem), Settings{true});
    EXPECT_EQ(problem, "");
}

TEST(SettingsRewrite, ALinkAtTheNameIsReplacedNeitherReadNorFollowed) {
    for (const bool dangling : {true, false}) {
        TemporaryFolder folder;
        const fs::path victim = folder.path() / "victim";
        if (!dangling) folder.write("victim", "secret=1\n");
        fs::create_symlink(victim, folder.path() / kSettingsFileName);
        std::string problem;
        ASSERT_TRUE(saveSetting(folder.path(), Settings{true}, "night", problem)) << problem;
        EXPECT_FALSE(fs::is_symlink(folder.path() / kSettingsFileName));
        // What the link pointed to is neither changed nor copied in.
        EXPECT_EQ(folder.read(kSettingsFileName), formatSettings(Settings{true}));
        if (dangling) {
            EXPECT_FALSE(fs::exists(victim));
        } else {
            EXPECT_EQ(folder.read("victim"), "secret=1\n");
        }
    }
}

TEST(SettingsRewrite, AFileTooBigToBeSettingsIsLeftAlone) {
    TemporaryFolder folder;
    const std::string big(70 * 1024, '#');
    folder.write(kSettingsFileName, big);
    std::string problem;
    EXPECT_FALSE(saveSetting(folder.path(), Settings{true}, "night", problem));
    EXPECT_EQ(problem.rfind("cannot write " + (folder.path() / kSettingsFileName).string() +
                                ", left as it is: ",
                            0),
              0u)
        << problem;
    EXPECT_EQ(folder.read(kSettingsFileName), big);
}

}  // namespace
}  // namespace nv::test
