// The replay's virtual clock: when scripted keys arrive, what the program's
// discard loops drop, when snapshots are taken and when an idle run ends.
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace nv {
namespace {

namespace fs = std::filesystem;

// A key the program read, with the clock when it came.
struct Got {
    std::string key;
    std::int64_t time;
    bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Got& g) {
    return os << describeKey(g.key) << "@" << g.time;
}

// The program's usual wait: polls until a key comes.
std::string waitKey(HeadlessBackend& b, const VirtualScreen& screen) {
    std::string k;
    while (k.empty()) k = b.pollKey(screen);
    return k;
}

// The program's discard loop: n polls whose keys are dropped; gives what was dropped.
std::vector<std::string> discard(HeadlessBackend& b, const VirtualScreen& screen, int n) {
    std::vector<std::string> dropped;
    for (int i = 0; i < n; ++i) {
        std::string k = b.pollKey(screen);
        if (!k.empty()) dropped.push_back(k);
    }
    return dropped;
}

TEST(HeadlessClockTest, EachKeyComesAHundredMillisecondsAfterTheStepBefore) {
    VirtualScreen screen;
    HeadlessBackend b("\"a\" \"b\" WAIT 250 ENTER");
    std::vector<Got> got;
    for (int i = 0; i < 3; ++i) {
        std::string k = waitKey(b, screen);
        got.push_back({k, b.clock()});
    }
    EXPECT_EQ(got, (std::vector<Got>{{"a", 100}, {"b", 200}, {"\r", 550}}));
}

TEST(HeadlessClockTest, DiscardAfterAKeyDoesNotSwallowTheNextScriptedKey) {
    VirtualScreen screen;
    HeadlessBackend b("\"a\" \"b\"");
    EXPECT_EQ(waitKey(b, screen), "a");
    EXPECT_TRUE(discard(b, screen, 40).empty());
    EXPECT_EQ(waitKey(b, screen), "b");
    EXPECT_EQ(b.clock(), 200);
}

TEST(HeadlessClockTest, KeysTypedDuringALongPauseAreDroppedByTheDiscard) {
    VirtualScreen screen;
    // "x" and "y" come at 600 and 700, while the program pauses; "z" at 3800.
    HeadlessBackend b("WAIT 500 \"x\" \"y\" WAIT 3000 \"z\"");
    b.pause(screen, 2000);
    EXPECT_EQ(b.clock(), 2000);
    EXPECT_EQ(discard(b, screen, 40), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(waitKey(b, screen), "z");
    EXPECT_EQ(b.clock(), 3800);
}

TEST(HeadlessClockTest, KeysWaitInTheBufferUntilRead) {
    VirtualScreen screen;
    HeadlessBackend b("\"1\" \"2\"");
    b.pause(screen, 1000);
    EXPECT_EQ(b.pollKey(screen), "1");
    EXPECT_EQ(b.pollKey(screen), "2");
    EXPECT_EQ(b.pollKey(screen), "");
    EXPECT_EQ(b.clock(), 1001);
}

// A tiny program: prints each key it reads, "<OK>" for Enter, and draws a
// pixel at (key count, 199), below the text, so snapshots show the picture too.
void echoForever(HeadlessBackend& b, VirtualScreen& screen) {
    int n = 0;
    for (;;) {
        std::string k = waitKey(b, screen);
        screen.printText(k == "\r" ? "<OK>" : k);
        screen.pset(n++, 199, 1);
    }
}

TEST(HeadlessClockTest, SnapshotAfterAKeyShowsTheKeysEffect) {
    VirtualScreen screen;
    screen.setScreen(2);
    HeadlessBackend b("SNAP before \"Z\" ENTER SNAP after WAIT 40 SNAP later \"q\"");
    EXPECT_THROW(echoForever(b, screen), ProgramExit);

    const Snapshot* before = b.snapshot("before");
    const Snapshot* after = b.snapshot("after");
    const Snapshot* later = b.snapshot("later");
    const Snapshot* final = b.snapshot("final");
    ASSERT_TRUE(before && after && later && final);
    EXPECT_EQ(before->rows[0], "");
    EXPECT_EQ(after->rows[0], "Z<OK>");
    EXPECT_EQ(later->rows[0], "Z<OK>");
    EXPECT_EQ(final->rows[0], "Z<OK>q");
    EXPECT_EQ(before->time, 0);
    EXPECT_EQ(after->time, 200);
    EXPECT_EQ(later->time, 240);
    // The pixels drawn after each key, and not the one after.
    EXPECT_EQ(after->pixel(0, 199), after->pixel(1, 199));
    EXPECT_NE(after->pixel(1, 199), after->pixel(2, 199));
    EXPECT_EQ(after->pixel(2, 199), before->pixel(2, 199));
    EXPECT_NE(before->pixel(0, 199), after->pixel(0, 199));
    EXPECT_EQ(final->pixel(2, 199), final->pixel(0, 199));
}

TEST(HeadlessClockTest, SnapshotWaitsUntilTheKeysBeforeItAreRead) {
    VirtualScreen screen;
    HeadlessBackend b("\"k\" SNAP s");
    b.pause(screen, 500);  // "k" arrives at 100 during the pause
    EXPECT_EQ(b.snapshot("s"), nullptr);
    EXPECT_EQ(b.pollKey(screen), "k");
    screen.printText("read");
    EXPECT_EQ(b.snapshot("s"), nullptr);
    b.pollKey(screen);
    ASSERT_NE(b.snapshot("s"), nullptr);
    EXPECT_EQ(b.snapshot("s")->rows[0], "read");
    EXPECT_EQ(b.snapshot("s")->time, 500);
}

struct IdleCase {
    const char* script;
    bool pauses;  // the program pauses 700 ms at a time instead of polling
    std::int64_t endsAt;
};

TEST(HeadlessClockTest, FiveIdleSecondsAfterTheScriptEndTheRun) {
    const std::vector<IdleCase> cases = {
        {"", false, 5000}, {"\"q\"", false, 5100}, {"\"q\" WAIT 8000", false, 13100},
        {"", true, 5000},  {"\"q\"", true, 5700},  // the key is read at 700, after the first pause
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.pauses ? " with pauses" : ""));
        VirtualScreen screen;
        HeadlessBackend b(c.script);
        try {
            for (int i = 0; i < 100000; ++i) {
                if (c.pauses) {
                    b.pause(screen, 700);
                    b.pollKey(screen);
                } else {
                    b.pollKey(screen);
                }
            }
            ADD_FAILURE() << "the run did not end";
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.status, 0);
        }
        EXPECT_EQ(b.clock(), c.endsAt);
        EXPECT_TRUE(b.finished());
        EXPECT_NE(b.snapshot("final"), nullptr);
        ASSERT_FALSE(b.events().empty());
        EXPECT_EQ(b.events().back().what, "end");
    }
}

TEST(HeadlessClockTest, ExtendedKeysReachInkeyAsZeroAndScanCode) {
    FileService files({});
    HeadlessBackend b("UP LEFT F1 F10 DEL ESC \"ñ\" \"A\"");
    Platform io(b, files);
    auto next = [&io] {
        std::string k;
        while (k.empty()) k = io.inkey();
        return k;
    };
    const std::vector<std::string> expected = {std::string("\0H", 2),
                                               std::string("\0K", 2),
                                               std::string("\0;", 2),
                                               std::string("\0D", 2),
                                               std::string("\0S", 2),
                                               "\x1B",
                                               "ñ",
                                               "A"};
    for (const std::string& e : expected) EXPECT_EQ(next(), e);
    // The program tells an arrow by the code of the second character of key + "A".
    HeadlessBackend arrows("UP DOWN \"x\"");
    Platform io2(arrows, files);
    std::vector<int> codes;
    while (codes.size() < 3) {
        std::string k = io2.inkey();
        if (!k.empty()) codes.push_back(static_cast<unsigned char>((k + "A")[1]));
    }
    EXPECT_EQ(codes, (std::vector<int>{72, 80, 65}));
}

TEST(HeadlessClockTest, EventsCarryTheVirtualTime) {
    VirtualScreen screen;
    HeadlessBackend b("WAIT 300 SNAP one");
    b.beep();
    b.pause(screen, 250);
    b.tone(1000, 1);
    b.tone(523.25, 0.5);
    b.logEvent("open I ESCL");
    for (int i = 0; i < 60; ++i) b.pollKey(screen);
    EXPECT_EQ(b.eventLog(),
              "0 beep\n"
              "250 tone 1000 1\n"
              "250 tone 523.25 0.5\n"
              "250 open I ESCL\n"
              "300 snap one\n");
}

class HeadlessFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nv-headless-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    static std::string get(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(HeadlessFolderTest, SnapshotsAndTheLogAreWrittenToTheFolder) {
    VirtualScreen screen;
    screen.setScreen(0);
    screen.locate(3, 5);
    screen.printText("HOLA   ");
    std::vector<fs::path> hooked;
    HeadlessBackend b("SNAP page", dir_);
    b.setSnapshotHook([&hooked](const fs::path& base) { hooked.push_back(base); });
    b.pollKey(screen);

    std::string expectedText = "\n\n    HOLA\n";
    for (int r = 4; r <= 25; ++r) expectedText += "\n";
    EXPECT_EQ(get(dir_ / "page.txt"), expectedText);
    const std::string png = get(dir_ / "page.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(get(dir_ / "events.log"), "0 snap page\n");
    EXPECT_EQ(hooked, std::vector<fs::path>{dir_ / "page"});
}

TEST_F(HeadlessFolderTest, AProgramErrorLeavesTheReportAndTheFinalScreen) {
    FileService files({dir_});
    HeadlessBackend b("", dir_);
    Platform io(b, files);
    io.setScreen(2);
    io.showError("Error 53: file not found \"ASTBRIL\" (looked in: " + dir_.string() + ")");

    EXPECT_EQ(get(dir_ / "error.txt"),
              "Error 53: file not found \"ASTBRIL\" (looked in: " + dir_.string() + ")\n");
    ASSERT_TRUE(b.errorText().has_value());
    EXPECT_TRUE(b.finished());
    const Snapshot* final = b.snapshot("final");
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->rows[1].rfind(" Error 53: file not found \"ASTBRIL\"", 0), 0u)
        << final->rows[1];
    bool prompt = false;
    for (const std::string& row : final->rows) {
        if (row == " PULSA UNA TECLA PARA TERMINAR") prompt = true;
    }
    EXPECT_TRUE(prompt) << final->text();
    EXPECT_EQ(get(dir_ / "final.txt"), final->text());
    EXPECT_EQ(io.screen().mode(), 0);
}

TEST_F(HeadlessFolderTest, EndProgramClosesFilesAndTakesTheFinalScreen) {
    fs::create_directories(dir_ / "data");
    FileService files({dir_ / "data"});
    HeadlessBackend b("", dir_);
    Platform io(b, files);
    io.openFile('O', 1, "ESCL");
    io.writeNumber(1, 0.043);
    EXPECT_THROW(io.endProgram(), ProgramExit);
    EXPECT_EQ(get(dir_ / "data" / "ESCL"), ".043");
    EXPECT_EQ(get(dir_ / "events.log"), "0 open O ESCL\n0 write ESCL\n0 snap final\n0 end\n");
}

}  // namespace
}  // namespace nv
