// Where an output file goes (the current folder, the user's own folder, never
// a data folder that a rebuild replaces) and how it is put in place: through
// a temporary file that nothing planted beforehand can redirect.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// A file that is missing gives an empty string, not an error. The folder checks below rely on this
// to state that nothing was written.
std::string get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the folders on the way first, so a test can place a file in a user folder that does not
// exist yet. The unnamed stream is closed at the end of the statement, so the bytes are in the
// file when the function returns.
void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// With the error code a missing folder lists as empty instead of throwing. The names are sorted
// because directory order is unspecified.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes the two numbers that kNew spells out: no zero before the point, a comma between them and
// CR LF at the end. It uses file number 1, so callers close their own reading of that number
// first.
void writeScale(FileService& files) {
    files.openFile('O', 1, "ESCL");
    files.writeNumber(1, 0.043);
    files.writeComma(1);
    files.writeNumber(1, 0.44);
    files.writeLineEnd(1);
    files.closeAll();
}

constexpr const char* kOld = ".047,.403\r\n";
constexpr const char* kNew = ".043,.44\r\n";

struct Placement {
    const char* name;
    bool inCurrent, inUser, inData;  // where an "ESCL" stands before the run
    const char* readFrom;            // "current", "user" or "data"
    const char* writtenTo;
};

class OutputFolder : public ::testing::TestWithParam<Placement> {};

TEST_P(OutputFolder, ReadsInOrderAndWritesWhereItSurvivesARebuild) {
    const Placement& c = GetParam();
    TemporaryFolder root;
    // The user's folder is passed on but not created here. When only the data folder holds the
    // file, the write has to create both missing levels itself.
    const std::map<std::string, fs::path> folder = {{"current", root.path() / "current"},
                                                    {"user", root.path() / "config" / "noctivisora"},
                                                    {"data", root.path() / "data"}};
    fs::create_directories(folder.at("current"));
    fs::create_directories(folder.at("data"));
    if (c.inCurrent) put(folder.at("current") / "ESCL", kOld);
    if (c.inUser) put(folder.at("user") / "ESCL", kOld);
    if (c.inData) put(folder.at("data") / "ESCL", kOld);

    // The user's folder is a separate argument, yet the search visits it between the two listed
    // folders: after the current one and before the data.
    FileService files({folder.at("current"), folder.at("data")}, folder.at("user"));
    EXPECT_EQ(files.locate("ESCL"), folder.at(c.readFrom) / "ESCL");
    // Reads before writing, as a program that updates its settings would, so that the write has a
    // known source folder to go by.
    files.openFile('I', 1, "ESCL");
    files.closeAll();
    writeScale(files);

    for (const auto& [role, path] : folder) {
        SCOPED_TRACE(role);
        // Whether this folder held the file before the run. Folders other than the target must
        // keep exactly that state, old bytes or no file.
        const bool had = role == "current" ? c.inCurrent : role == "user" ? c.inUser : c.inData;
        if (role == c.writtenTo) {
            EXPECT_EQ(get(path / "ESCL"), kNew);
            EXPECT_EQ(entries(path), std::vector<std::string>{"ESCL"});  // no temporary left
        } else {
            EXPECT_EQ(get(path / "ESCL"), had ? kOld : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OutputFolder,
    ::testing::Values(
        // An installation's or a build's data folder is never written.
        Placement{"OnlyInDataGoesToTheUsersFolder", false, false, true, "data", "user"},
        Placement{"CurrentFolderIsWrittenBack", true, false, true, "current", "current"},
        Placement{"UsersFolderBeforeData", false, true, true, "user", "user"},
        Placement{"CurrentFolderBeforeUsers", true, true, false, "current", "current"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The planted name carries this process's own number, so it is exactly the name that a temporary
// file built from the process number would take. Writing through it would overwrite VICTIM.
TEST(OutputFile, APlantedLinkAtTheOldTemporaryNameIsNotFollowed) {
    TemporaryFolder folder;
    const fs::path victim = folder.write("VICTIM", "keep me\n");
    put(folder.path() / "ESCL", kOld);
    // The name the temporary file once had: folder/.ESCL.tmp<pid>.
    const fs::path planted = folder.path() / (".ESCL.tmp" + std::to_string(::getpid()));
    fs::create_symlink(victim, planted);

    FileService files({folder.path()});
    files.openFile('I', 1, "ESCL");
    files.closeAll();
    writeScale(files);

    EXPECT_EQ(get(victim), "keep me\n");
    EXPECT_TRUE(fs::is_symlink(planted));
    // ESCL must be a real file: had the planted link been renamed into place, ESCL would now be a
    // link to VICTIM.
    EXPECT_FALSE(fs::is_symlink(folder.path() / "ESCL"));
    EXPECT_EQ(get(folder.path() / "ESCL"), kNew);
    EXPECT_EQ(entries(folder.path()).size(), 3u);  // ESCL, the link, VICTIM
}

TEST(OutputFile, AFailedRenameLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    // A folder named ESCL that holds a file cannot be replaced by a file.
    put(folder.path() / "ESCL" / "inside", "x");
    FileService files({folder.path()});
    try {
        // Renaming a file onto a folder fails, and the failure must reach the caller as a
        // ProgramError. Finishing without one is reported as a test failure.
        writeScale(files);
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.code, kErrorPathAccess);
    }
    // The folder ESCL is still there and stands alone, so the temporary file was removed on the
    // error path as well.
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"ESCL"});
}

TEST(OutputFile, UserFolderComesFromXdgConfigHomeThenHome) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copies are taken because setenv and unsetenv may invalidate what getenv returned. From here
    // on the two pointers serve only to tell a variable that was set from one that was not.
    const std::string config = savedConfig ? savedConfig : "";
    const std::string home = savedHome ? savedHome : "";

    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(userConfigFolder(), fs::path("/somewhere/config/noctivisora"));
    ::setenv("XDG_CONFIG_HOME", "", 1);  // empty or relative: not a base folder
    EXPECT_EQ(userConfigFolder(), fs::path("/home/someone/.config/noctivisora"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(userConfigFolder(), fs::path("/home/someone/.config/noctivisora"));
    ::unsetenv("HOME");
    // With a relative XDG_CONFIG_HOME and no HOME there is no base folder left, and the result is
    // empty rather than a path relative to the current directory.
    EXPECT_EQ(userConfigFolder(), std::nullopt);

    // A variable that was absent is removed again rather than set to an empty string. HOME needs
    // no such branch, because it has already been unset above.
    if (savedConfig) ::setenv("XDG_CONFIG_HOME", config.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace nv::test
