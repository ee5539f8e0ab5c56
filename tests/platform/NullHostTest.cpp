// The host of the programs that show nothing and read no keys: a program
// that would wait for the user ends there instead of hanging, with status 0
// (1 after an error, said only on standard error), and nothing of the run
// reaches standard output, standard error or the current folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/NullHost.h"
#include "platform/Platform.h"
#include "startup/Startup.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole program on the null host from folder as the current one.
int runInFolder(const fs::path& folder, const std::vector<fs::path>& dataFolders,
                std::vector<std::string>& rows, std::string& out, std::string& err) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    NullInput noKeys;
    NullOutput nothingShown;
    FileService files(dataFolders);
    Platform platform(noKeys, nothingShown, files);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = runPlanisphere(platform);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    fs::current_path(before);
    rows.clear();
    for (int row = 1; row <= 25; ++row) rows.push_back(platform.screen().textRow(row));
    return status;
}

TEST(NullHost, TheWholeProgramEndsAtItsFirstWaitForAKey) {
    TemporaryFolder here;
    std::vector<std::string> rows;
    std::string out;
    std::string err;
    // Title, tables and the first page are drawn; the first-use prompt
    // waits for a key that cannot come, and the run ends there.
    EXPECT_EQ(runInFolder(here.path(), {NV_TEST_DATA_DIR}, rows, out, err), 0);
    EXPECT_EQ(rows[20].rfind("PULSA LA TECLA ESCAPE (Esc) SI USAS POR PRIMERA VEZ", 0), 0u)
        << rows[20];
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(sortedNames(here.path()).empty());
}

TEST(NullHost, AnErrorIsSaidOnStandardErrorAndTheRunEndsWithoutAKey) {
    TemporaryFolder here;
    std::vector<std::string> rows;
    std::string out;
    std::string err;
    // No data folder: the first file the start-up reads is missing.
    EXPECT_EQ(runInFolder(here.path(), {here.path() / "none"}, rows, out, err), 1);
    // The report is on the screen, its message on standard error alone.
    ASSERT_NE(err, "");
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(rows[1].find(err.substr(0, 20)), std::string::npos) << rows[1];
    int prompts = 0;
    for (const std::string& row : rows) prompts += row.find("PULSA UNA TECLA PARA TERMINAR") != row.npos;
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(sortedNames(here.path()).empty());
}

TEST(NullHost, NoKeyComesAndNoTimePasses) {
    NullInput noKeys;
    NullOutput nothingShown;
    FileService files({});
    Platform io(noKeys, nothingShown, files);
    io.pause(1000000);  // returns at once
    // A wait for a key ends the run at once.
    try {
        io.waitKey();
        ADD_FAILURE() << "a key came";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
    // A loop that waits by polling ends at its kPollsToEnd-th poll.
    NullInput polled;
    Platform polling(polled, nothingShown, files);
    int polls = 0;
    try {
        for (;;) {
            ++polls;
            ASSERT_EQ(polling.inkey(), "");
        }
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
    EXPECT_EQ(polls, NullInput::kPollsToEnd);
    // Keys typed on the user's behalf still come first.
    NullInput typedOnly;
    Platform typing(typedOnly, nothingShown, files);
    typing.typeAhead({"a", "b"});
    typing.releaseTypedKeys();
    EXPECT_EQ(typing.waitKey(), "a");
    EXPECT_EQ(typing.inkey(), "b");
    EXPECT_EQ(typing.inkey(), "");
}

}  // namespace
}  // namespace nv::test
