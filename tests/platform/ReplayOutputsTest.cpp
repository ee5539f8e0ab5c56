// What the replay writes and how it reads its script: every file replaces
// what was at its name without following a link, a file that cannot be
// written ends the run with status 1 naming it, the replay's own names are
// kept for its own files, and a long wait takes no time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "screen/VirtualScreen.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/KeyScript.h"
#include "support/Harness.h"
#include "support/SmallDisk.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ReplayRun {
    int status = -1;
    std::string err;
};

// The replay executable on a script, in a folder of its own, writing into out.
ReplayRun replay(const TemporaryFolder& run, const std::string& script, const fs::path& out) {
    run.write("run.keys", script);
    fs::copy_file(fs::path(NV_TEST_DATA_DIR) / "ESCL", run.path() / "ESCL",
                  fs::copy_options::overwrite_existing);
    const std::string command = "cd " + quoted(run.path()) + " && XDG_CONFIG_HOME=" +
                                quoted(run.path() / "config") + " " +
                                quoted(NV_REPLAY_EXECUTABLE) + " run.keys --out " + quoted(out) +
                                " > stdout.log 2> stderr.log";
    const int raw = std::system(command.c_str());
    ReplayRun result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.err = fileBytes(run.path() / "stderr.log");
    return result;
}

constexpr const char* kToTheChart =
    "WAIT 2500 SPACE \"5\" ENTER \"3\" ENTER \"1988\" ENTER \"21\" ENTER \"30\" ENTER "
    "\"40\" ENTER \"25\" ENTER \"3\" ENTER \"41\" ENTER ";

TEST(ReplayFiles, PlantedLinksAreReplacedNotFollowed) {
    TemporaryFolder run;
    const fs::path out = run.path() / "out";
    fs::create_directories(out);
    const std::vector<std::string> names = {"chart.png", "chart.txt", "chart.objects.csv",
                                            "events.log", "final.png", "final.txt"};
    for (const std::string& name : names) {
        // Every other one dangling; the rest point at a file that must stay.
        const bool dangling = (&name - names.data()) % 2 == 0;
        const fs::path victim = run.path() / ("victim-" + name);
        if (!dangling) std::ofstream(victim) << "keep me\n";
        fs::create_symlink(victim, out / name);
    }
    const ReplayRun result = replay(run, std::string(kToTheChart) + "SNAP chart \"M\" \"6\"", out);
    ASSERT_EQ(result.status, 0) << result.err;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_FALSE(fs::is_symlink(out / names[i]));
        EXPECT_TRUE(fs::is_regular_file(out / names[i]));
        const fs::path victim = run.path() / ("victim-" + names[i]);
        if (i % 2 == 0) {
            EXPECT_FALSE(fs::exists(victim));
        } else {
            EXPECT_EQ(fileBytes(victim), "keep me\n");
        }
    }
    EXPECT_NE(fileBytes(out / "chart.txt").find("SOLAR"), std::string::npos) << fileBytes(out / "chart.txt");
    EXPECT_EQ(fileBytes(out / "events.log").rfind("0 open I ANAG\n", 0), 0u);
}

TEST(ReplayFiles, ASnapshotThatCannotBeWrittenEndsTheRunWithStatusOne) {
    TemporaryFolder run;
    const std::string longName(300, 'n');
    const ReplayRun result =
        replay(run, "SNAP first SNAP " + longName + " SNAP after", run.path() / "out");
    EXPECT_EQ(result.status, 1);
    const fs::path file = run.path() / "out" / (longName + ".png");
    EXPECT_NE(result.err.find("cannot write " + file.string() + ": File name too long"),
              std::string::npos)
        << result.err;
    // The run goes on and writes what it can.
    EXPECT_TRUE(fs::is_regular_file(run.path() / "out" / "first.png"));
    EXPECT_TRUE(fs::is_regular_file(run.path() / "out" / "after.txt"));
    EXPECT_TRUE(fs::is_regular_file(run.path() / "out" / "final.txt"));
}

TEST(ReplayFiles, AFullDiskEndsTheRunWithStatusOne) {
    SmallDisk disk;
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    // Room for the log and a few small files, not for the pictures.
    disk.fill(6 * 1024);
    TemporaryFolder run;
    const ReplayRun result = replay(run, std::string(kToTheChart) + "SNAP chart", disk.path());
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("cannot write " + disk.path().string() + "/"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    // What could not be written is not there half-written, nor a temporary file.
    for (const auto& e : fs::directory_iterator(disk.path())) {
        const std::string name = e.path().filename();
        EXPECT_NE(name.front(), '.') << name;
        if (e.path().extension() == ".png") {
            EXPECT_EQ(fileBytes(e.path()).substr(0, 4), "\x89PNG") << name;
        }
    }
}

TEST(ReplayScript, TheReplaysOwnNamesAreRefusedAndABomIsSkipped) {
    for (const char* name : {"final", "error"}) {
        try {
            parseKeyScript(std::string("\"a\"\nSNAP ") + name);
            ADD_FAILURE() << name << " accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, 2);
            EXPECT_NE(std::string(error.what()).find("SNAP " + std::string(name)), std::string::npos)
                << error.what();
        }
    }
    for (const char* name : {"finals", "error2", "Final", "events"}) {
        EXPECT_EQ(parseKeyScript(std::string("SNAP ") + name).size(), 1u) << name;
    }
    const std::vector<ScriptStep> steps = parseKeyScript("\xEF\xBB\xBF\"a\" ENTER");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].key, "a");
    EXPECT_EQ(steps[1].key, "\r");
    // Only at the very start.
    EXPECT_THROW(parseKeyScript("\"a\" \xEF\xBB\xBF"), ScriptError);
}

// The clock and what was logged after a backend is driven one way or another.
struct Driven {
    std::vector<std::string> keys;
    std::vector<std::int64_t> times;
    std::int64_t endedAt = -1;
    std::string log;
};

template <typename Step>
Driven drive(const std::string& script, Step step) {
    VirtualScreen screen;
    HeadlessBackend backend(script);
    Driven d;
    try {
        for (int i = 0; i < 20; ++i) {
            d.keys.push_back(step(backend, screen));
            d.times.push_back(backend.clock());
        }
    } catch (const ProgramExit&) {
        d.endedAt = backend.clock();
    }
    d.log = backend.eventLog();
    return d;
}

TEST(ReplayClock, WaitingJumpsToWhatPollingReaches) {
    const char* scripts[] = {
        "\"a\" \"b\" \"c\"",
        "WAIT 5000 \"a\" WAIT 0 \"b\"",
        "SNAP one WAIT 20 \"x\" SNAP two",
        "",
        "\"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"g\" \"h\" \"i\" \"j\" \"k\" \"l\" \"m\" \"n\" "
        "\"o\" \"p\" \"q\" \"r\" WAIT 70000 ENTER",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const Driven polled = drive(script, [](HeadlessBackend& b, const VirtualScreen& s) {
            for (;;) {
                std::string key = b.pollKey(s);
                if (!key.empty()) return key;
            }
        });
        const Driven waited = drive(script, [](HeadlessBackend& b, const VirtualScreen& s) {
            return b.waitKey(s);
        });
        EXPECT_EQ(waited.keys, polled.keys);
        EXPECT_EQ(waited.times, polled.times);
        EXPECT_EQ(waited.endedAt, polled.endedAt);
        EXPECT_EQ(waited.log, polled.log);
        // A pause of many milliseconds is that many pauses of one.
        const Driven oneByOne = drive(script, [](HeadlessBackend& b, const VirtualScreen& s) {
            for (int i = 0; i < 997; ++i) b.pause(s, 1);
            return b.pollKey(s);
        });
        const Driven atOnce = drive(script, [](HeadlessBackend& b, const VirtualScreen& s) {
            b.pause(s, 997);
            return b.pollKey(s);
        });
        EXPECT_EQ(atOnce.keys, oneByOne.keys);
        EXPECT_EQ(atOnce.times, oneByOne.times);
        EXPECT_EQ(atOnce.endedAt, oneByOne.endedAt);
        EXPECT_EQ(atOnce.log, oneByOne.log);
    }
}

TEST(ReplayClock, TheLongestWaitIsOneStep) {
    VirtualScreen screen;
    HeadlessBackend backend("WAIT 999999999 \"z\" WAIT 999999999");
    EXPECT_EQ(backend.waitKey(screen), "z");
    EXPECT_EQ(backend.clock(), 999999999 + HeadlessBackend::kKeyDelayMs);
    // The run ends idle 5 s after the last step, which was the wait.
    EXPECT_THROW(backend.pause(screen, 2000000000), ProgramExit);
    EXPECT_TRUE(backend.finished());
    EXPECT_EQ(backend.clock(), 2LL * 999999999 + HeadlessBackend::kKeyDelayMs +
                                   HeadlessBackend::kIdleEndMs);
}

}  // namespace
}  // namespace nv::test
