// Reading key scripts: typed strings, named keys, waits, snapshots, comments
// and the errors for anything else.
#include "platform/KeyScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nv {
namespace {

std::string ext(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

// A step written compactly: "k:" + key, "w:" + ms, "s:" + name.
std::string show(const ScriptStep& s) {
    switch (s.kind) {
        case ScriptStep::Kind::Key:
            return "k:" + s.key;
        case ScriptStep::Kind::Wait:
            return "w:" + std::to_string(s.ms);
        case ScriptStep::Kind::Snap:
            return "s:" + s.name;
    }
    return "?";
}

std::vector<std::string> parse(const std::string& script) {
    std::vector<std::string> out;
    for (const ScriptStep& s : parseKeyScript(script)) out.push_back(show(s));
    return out;
}

using V = std::vector<std::string>;

TEST(HeadlessScriptTest, StringsTypeOneKeyPerCharacter) {
    EXPECT_EQ(parse("\"ab\""), (V{"k:a", "k:b"}));
    EXPECT_EQ(parse("\"a b\" \"\""), (V{"k:a", "k: ", "k:b"}));
    EXPECT_EQ(parse(R"("q\"x\\")"), (V{"k:q", "k:\"", "k:x", "k:\\"}));
    EXPECT_EQ(parse("\"ñé€\""), (V{"k:ñ", "k:é", "k:€"}));
    EXPECT_EQ(parse("\"40,5\"\t\"#\""), (V{"k:4", "k:0", "k:,", "k:5", "k:#"}));
}

TEST(HeadlessScriptTest, NamedKeysGiveWhatInkeyGives) {
    EXPECT_EQ(parse("ENTER ESC BACKSPACE TAB SPACE"), (V{"k:\r", "k:\x1B", "k:\b", "k:\t", "k: "}));
    EXPECT_EQ(parse("UP DOWN LEFT RIGHT HOME END PGUP PGDN INS DEL"),
              (V{"k:" + ext(72), "k:" + ext(80), "k:" + ext(75), "k:" + ext(77), "k:" + ext(71),
                 "k:" + ext(79), "k:" + ext(73), "k:" + ext(81), "k:" + ext(82), "k:" + ext(83)}));
    EXPECT_EQ(parse("F1 F2 F9 F10 F12"),
              (V{"k:" + ext(59), "k:" + ext(60), "k:" + ext(67), "k:" + ext(68), "k:" + ext(134)}));
}

TEST(HeadlessScriptTest, WaitsSnapshotsAndComments) {
    EXPECT_EQ(parse("# the title\nSNAP title WAIT 2500  # then the page\n"
                    "SNAP first-page.1 SPACE\r\nWAIT 0"),
              (V{"s:title", "w:2500", "s:first-page.1", "k: ", "w:0"}));
}

TEST(HeadlessScriptTest, StepsRememberTheirLines) {
    const std::vector<ScriptStep> steps = parseKeyScript("# one\n\"ab\"\n\nWAIT\n 10 ENTER");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].line, 2);
    EXPECT_EQ(steps[2].line, 4);  // the WAIT, whose number is on the next line
    EXPECT_EQ(steps[3].line, 5);
}

struct BadScript {
    std::string script;
    int line;
    std::string words;  // part of the message
};

TEST(HeadlessScriptTest, RejectsWhatItCannotRead) {
    const std::vector<BadScript> cases = {
        {"ENTER FOO", 1, "unknown token \"FOO\""},
        {"ENTER\n\n  enter", 3, "unknown token \"enter\""},
        {"\"5\" ENTER\nx", 2, "unknown token \"x\""},
        {"F13", 1, "unknown token \"F13\""},
        {"\"abc", 1, "not closed"},
        {"\"abc\nENTER\"", 1, "not closed"},
        {"\"a\\n\"", 1, "may follow"},
        {"\"a\"ENTER", 1, "blank must follow"},
        {"SPACE\nWAIT", 2, "WAIT needs"},
        {"WAIT -5", 1, "WAIT needs"},
        {"WAIT \"5\"", 1, "WAIT needs"},
        {"SNAP", 1, "SNAP needs"},
        {"SNAP ../etc", 1, "SNAP needs"},
        {"SNAP a/b", 1, "SNAP needs"},
        {"\"\xC3\"", 1, "not UTF-8"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            parseKeyScript(c.script);
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, c.line);
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.words), std::string::npos) << message;
        }
    }
}

TEST(HeadlessScriptTest, DescribesKeysByTheirScriptNames) {
    EXPECT_EQ(describeKey("\r"), "ENTER");
    EXPECT_EQ(describeKey(ext(75)), "LEFT");
    EXPECT_EQ(describeKey(ext(68)), "F10");
    EXPECT_EQ(describeKey("ñ"), "\"ñ\"");
}

}  // namespace
}  // namespace nv
