// The line editor on the graphics screen: echo, "_" cursor, Backspace,
// extended keys as two characters, Esc and back.
#include <gtest/gtest.h>

#include "entry/LineEditor.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

struct Edit {
    const char* name;
    const char* keys;
    std::string buffer;   // what editLine returns
    const char* row;      // row 5 afterwards, trailing blanks trimmed
};

class LineEditor : public ::testing::TestWithParam<Edit> {};

TEST_P(LineEditor, ReturnsTheTextAndLeavesItOnTheRow) {
    const Edit& c = GetParam();
    Harness h(c.keys);
    h.io().setScreen(2);
    h.io().locate(5, 10);
    h.io().printText("DIA: ");
    ASSERT_TRUE(h.run([](Program& p) { editLine(p); }));
    EXPECT_EQ(h.program().shared.editBuffer, c.buffer);
    EXPECT_EQ(h.row(5), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditor,
    ::testing::Values(
        Edit{"Empty", "ENTER", "", "         DIA:"},
        Edit{"BackspaceCorrects", "\"1\" \"2\" BACKSPACE \"5\" ENTER", "15", "         DIA: 15"},
        Edit{"BackspaceFirstDoesNothing", "BACKSPACE BACKSPACE \"7\" ENTER", "7", "         DIA: 7"},
        Edit{"BackspaceToEmpty", "\"4\" BACKSPACE ENTER", "", "         DIA:"},
        // An arrow is a zero byte and its scan code: two columns; one
        // Backspace takes the scan code only.
        Edit{"ArrowIsTwoCharacters", "\"1\" UP ENTER", std::string("1\0H", 3), "         DIA: 1 H"},
        Edit{"BackspaceAfterArrow", "\"1\" UP BACKSPACE \"2\" ENTER", std::string("1\0" "2", 3),
             "         DIA: 1 2"},
        // F12's scan code (134) is one character too, not part of a letter.
        Edit{"BackspaceAfterF12", "\"1\" F12 BACKSPACE \"5\" ENTER", std::string("1\0" "5", 3),
             "         DIA: 1 5"},
        // A letter of two bytes is one character.
        Edit{"SpanishLetter", "\"AÑ\" BACKSPACE \"O\" ENTER", "AO", "         DIA: AO"},
        Edit{"KeysAreNotFiltered", "\"-1,5 x\" ENTER", "-1,5 x", "         DIA: -1,5 x"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LineEditorCursor, ShowsTheMarkWhileTypingAndErasesItOnEnter) {
    Harness h("\"1\" \"2\" WAIT 10 SNAP typing BACKSPACE WAIT 10 SNAP back ENTER");
    h.io().setScreen(2);
    h.io().locate(5, 10);
    h.io().printText("DIA: ");
    ASSERT_TRUE(h.run([](Program& p) { editLine(p); }));
    EXPECT_EQ(h.backend().snapshot("typing")->rows[4], "         DIA: 12_");
    EXPECT_EQ(h.backend().snapshot("back")->rows[4], "         DIA: 1_");
    EXPECT_EQ(h.screen().cursorColumn(), 17);
}

TEST(LineEditorCursor, EscWithNoTopicClearsAndRestoresAtOnce) {
    Harness h("\"3\" WAIT 10 SNAP before ESC WAIT 10 SNAP after \"1\" ENTER");
    h.io().setScreen(2);
    h.io().locate(8, 25);
    h.io().printText("MINUTOS: ");
    h.io().circle(100, 100, 30);
    h.program().shared.helpTopic = 0;
    ASSERT_TRUE(h.run([](Program& p) { editLine(p); }));
    const Snapshot* before = h.backend().snapshot("before");
    const Snapshot* after = h.backend().snapshot("after");
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->rgb == after->rgb);
    EXPECT_EQ(before->rows, after->rows);
    EXPECT_EQ(h.program().shared.editBuffer, "31");
    EXPECT_EQ(h.row(8), "                        MINUTOS: 31");
}

// At the right edge the echo stops with a beep: the row keeps showing what the
// buffer holds, and Backspace and typing go on from there.
struct Edge {
    const char* name;
    int row, column;       // where the prompt starts
    const char* prompt;
    int typedCount;        // "x" keys typed
    int backspaces;
    const char* then;      // typed after the backspaces
    int wantBeeps;
    std::size_t wantLength;  // characters in the buffer
};

class LineEditorEdge : public ::testing::TestWithParam<Edge> {};

TEST_P(LineEditorEdge, TheRowAlwaysShowsTheBuffer) {
    const Edge& c = GetParam();
    std::string keys = "\"";
    keys.append(static_cast<std::size_t>(c.typedCount), 'x').append("\" ");
    for (int i = 0; i < c.backspaces; ++i) keys += "BACKSPACE ";
    keys += std::string("\"") + c.then + "\" WAIT 10 SNAP typed ENTER";
    Harness h(keys);
    h.io().setScreen(2);
    h.io().printAt(1, 1, "FIRST ROW");
    h.io().printAt(c.row, c.column, c.prompt);
    ASSERT_TRUE(h.run([](Program& p) { editLine(p); }));
    const std::string& buffer = h.program().shared.editBuffer;
    EXPECT_EQ(buffer.size(), c.wantLength);
    EXPECT_EQ(h.count("beep"), c.wantBeeps);
    const std::string shown = std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.prompt + buffer;
    const Snapshot& typedSnap = snap(h, "typed");
    EXPECT_EQ(typedSnap.rows[static_cast<std::size_t>(c.row - 1)], shown + "_");
    EXPECT_EQ(h.row(c.row), shown);
    EXPECT_EQ(h.row(1), "FIRST ROW");  // nothing scrolled
    if (c.row < 25) {
        EXPECT_EQ(h.row(c.row + 1), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorEdge,
    ::testing::Values(
        Edge{"FillsTheRow", 5, 10, "DIA: ", 65, 0, "", 0, 65},
        Edge{"RefusesPastTheEdge", 5, 10, "DIA: ", 70, 0, "", 5, 65},
        Edge{"BackspaceAtTheEdge", 5, 10, "DIA: ", 70, 3, "Z", 5, 63},
        Edge{"OnTheLastRow", 25, 1, "INTERVALO EN HORAS (DE -24 A 24): ", 50, 2, "12", 5, 45}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LineEditorEdgeKeys, AnArrowThatWouldPassTheEdgeIsRefusedWhole) {
    Harness h(std::string("\"").append(64, 'x').append("\" UP BACKSPACE UP ENTER"));
    h.io().setScreen(2);
    h.io().printAt(5, 10, "DIA: ");
    ASSERT_TRUE(h.run([](Program& p) { editLine(p); }));
    // 64 characters end at column 78: the arrow's two columns fit once only
    // after Backspace has freed one.
    EXPECT_EQ(h.count("beep"), 1);
    EXPECT_EQ(h.program().shared.editBuffer, std::string(63, 'x') + std::string("\0H", 2));
    EXPECT_EQ(h.row(5), "         DIA: " + std::string(63, 'x') + " H");
}

}  // namespace
}  // namespace nv::test
