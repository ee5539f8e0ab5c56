// Outputs written together: standard output through its sink, a FIFO written
// through and left a FIFO, and a group of files replaced all together or not
// at all, with every old file whole and no temporary file left on a failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "support/Harness.h"
#include "support/SmallDisk.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

TEST(WriteOutputs, StandardOutputGoesToItsSinkAndAFailureSaysWhy) {
    std::string seen;
    const OutputFailure none = writeOutputs({{"-", "a,b\n"}}, [&seen](const std::string& bytes) {
        seen += bytes;
        return true;
    });
    EXPECT_FALSE(none) << none.message();
    EXPECT_EQ(seen, "a,b\n");

    const OutputFailure full = writeOutputs({{"-", "x"}}, [](const std::string&) {
        errno = ENOSPC;
        return false;
    });
    EXPECT_EQ(full.error, ENOSPC);
    EXPECT_EQ(full.message(), "cannot write standard output: No space left on device");
}

TEST(WriteOutputs, AFifoIsWrittenThroughAndStaysAFifo) {
    TemporaryFolder folder;
    const fs::path fifo = folder.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::string bytes(200000, 'p');  // more than a pipe holds at once
    bytes += "end\n";
    std::string got;
    std::thread reader([&fifo, &got] {
        std::ifstream in(fifo, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        got = all.str();
    });
    // Opened once the reader has it open, and held until the write has
    // returned, so that the reader sees the FIFO's end then, even if the
    // write went elsewhere.
    const int held = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (held < 0) reader.detach();  // left waiting in its open: the test has failed
    ASSERT_GE(held, 0) << std::strerror(errno);
    const OutputFailure failure = writeOutputs({{fifo.string(), bytes}});
    ::close(held);
    reader.join();
    EXPECT_FALSE(failure) << failure.message();
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(sortedNames(folder.path()), (std::vector<std::string>{"pipe"}));
}

TEST(WriteOutputs, AGroupIsReplacedTogetherOrNotAtAll) {
    struct Case {
        const char* what;
        const char* second;  // the second output's name in the folder
        int error;           // 0: both written
    };
    const Case cases[] = {
        {"both in place", "holder.svg", 0},
        {"the second's folder is missing", "none/holder.svg", ENOENT},
        {"a folder at the second's name", "sub", EISDIR},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        fs::create_directory(folder.path() / "sub");
        const fs::path first = folder.write("wheel.svg", "old wheel");
        const fs::path second = folder.path() / c.second;
        const OutputFailure failure =
            writeOutputs({{first.string(), "new wheel"}, {second.string(), "new holder"}});
        EXPECT_EQ(failure.error, c.error) << c.what << ": " << failure.message();
        if (c.error == 0) {
            EXPECT_EQ(fileBytes(first), "new wheel") << c.what;
            EXPECT_EQ(fileBytes(second), "new holder") << c.what;
            continue;
        }
        EXPECT_EQ(failure.name, second.string()) << c.what;
        EXPECT_EQ(failure.message(),
                  "cannot write " + second.string() + ": " + std::strerror(c.error));
        EXPECT_EQ(fileBytes(first), "old wheel") << c.what << ": the first file was replaced";
        EXPECT_EQ(sortedNames(folder.path()), (std::vector<std::string>{"sub", "wheel.svg"}))
            << c.what << ": a temporary file was left";
    }
}

TEST(WriteOutputs, AFullDiskBeforeTheLastFileKeepsEveryOldFile) {
    SmallDisk disk;
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    const fs::path first = disk.path() / "wheel.svg";
    const fs::path second = disk.path() / "holder.svg";
    std::ofstream(first, std::ios::binary) << "old wheel";
    std::ofstream(second, std::ios::binary) << "old holder";
    disk.fill(4096);  // room for the first page's temporary file, not the second's
    const OutputFailure failure = writeOutputs(
        {{first.string(), std::string(100, 'w')}, {second.string(), std::string(20000, 'h')}});
    EXPECT_EQ(failure.error, ENOSPC) << failure.message();
    EXPECT_EQ(failure.name, second.string());
    EXPECT_EQ(fileBytes(first), "old wheel");
    EXPECT_EQ(fileBytes(second), "old holder");
    EXPECT_EQ(sortedNames(disk.path()),
              (std::vector<std::string>{"filler", "holder.svg", "wheel.svg"}));
}

}  // namespace
}  // namespace nv::test
