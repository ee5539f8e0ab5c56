// The replay over long runs and odd input: snapshots written to a folder are
// not kept, a long string is read as the run goes, and the messages about a
// script show its control bytes escaped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer run-time, which replaces malloc's own counts.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "platform/KeyScript.h"
#include "platform/headless/HeadlessBackend.h"
#include "screen/VirtualScreen.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks and mapped ones
#endif
}

TEST(ReplayMemory, SnapshotsAndEventsWrittenToTheFolderAreNotKept) {
    TemporaryFolder folder;
    VirtualScreen screen;
    HeadlessBackend b("SNAP one WAIT 10 SNAP two WAIT 10 SNAP three", folder.path());
    for (int i = 0; i < 50; ++i) b.pollKey(screen);
    for (int i = 0; i < 100; ++i) b.tone(1000, 1);
    EXPECT_TRUE(b.events().empty());
    EXPECT_EQ(folder.read("events.log").substr(0, 12), "0 snap one\n1");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "one.png"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "three.png"));
    EXPECT_EQ(b.snapshots().size(), 1u);
    EXPECT_NE(b.snapshot("three"), nullptr);
}

TEST(ReplayMemory, ALongStringCostsNothingPerCharacter) {
    constexpr std::size_t kCharacters = 1000000;
    const std::string script = "\"" + std::string(kCharacters, 'a') + "\" ENTER";
    const std::size_t before = allocatedBytes();
    HeadlessBackend b(script);
    const std::size_t grown = allocatedBytes() - before;
    // The script's own copy and the string being read: a few bytes a character.
    EXPECT_LT(grown, 3 * kCharacters);
    VirtualScreen screen;
    b.pause(screen, 1000);  // ten keys are due, sixteen fit the buffer
    EXPECT_EQ(b.pollKey(screen), "a");
    EXPECT_FALSE(b.scriptFinished());
}

TEST(ReplayMessages, ControlBytesFromTheScriptAreShownEscaped) {
    struct Bad {
        std::string script;
        std::string shown;
    };
    for (const Bad& c : {Bad{"ENTER \x1B[2J", "unknown token \"\\x1B[2J\""},
                         Bad{"\"ab\x07\"X", "the string \"ab\\x07\""},
                         Bad{"\x01\x7F", "unknown token \"\\x01\\x7F\""}}) {
        try {
            parseKeyScript(c.script);
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.shown), std::string::npos) << message;
            for (char ch : message) {
                const auto u = static_cast<unsigned char>(ch);
                EXPECT_FALSE(u < 0x20 || u == 0x7F) << message;
            }
        }
    }
    EXPECT_EQ(describeKey("\x07"), "\"\\x07\"");
    EXPECT_EQ(describeKey("\x7F"), "\"\\x7F\"");
}

TEST(ReplayMessages, AVeryLongUnknownTokenIsShortened) {
    try {
        parseKeyScript(std::string(5000, 'Q'));
        ADD_FAILURE() << "accepted";
    } catch (const ScriptError& error) {
        EXPECT_LT(std::string(error.what()).size(), 200u);
    }
}

}  // namespace
}  // namespace nv::test
