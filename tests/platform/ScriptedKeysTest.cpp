// The script's keys drive any Output, not only the replay's record: an
// Output of the test's own hears the snapshot points with the screen of
// their moment, the keys the full buffer drops, and the idle end, once.
#include "platform/headless/ScriptedKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace nv {
namespace {

// Writes down what it is told, with the text of the screen's first row.
class Listening : public Output {
public:
    void tone(double, double) override { heard.push_back("tone"); }
    void beep() override { heard.push_back("beep"); }
    void logEvent(const std::string& what) override { heard.push_back(what); }
    void snapshotPoint(const VirtualScreen& screen, const std::string& name) override {
        heard.push_back("snap " + name + ": " + firstRow(screen));
    }
    void reportError(const VirtualScreen&, const std::string& text) override {
        heard.push_back("error " + text);
    }
    void programEnded(const VirtualScreen& screen) override {
        heard.push_back("end: " + firstRow(screen));
    }
    std::vector<std::string> heard;

private:
    static std::string firstRow(const VirtualScreen& screen) {
        std::string row = screen.textRow(1);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    }
};

TEST(ScriptedKeys, DriveAnOutputOfTheirOwn) {
    Listening output;
    // Seventeen keys at once overflow the sixteen-key buffer by one.
    std::string script = "\"x\" SNAP typed WAIT 2000 ";
    for (int i = 0; i < 17; ++i) script += "\"k\" ";
    ScriptedKeys keys(script, output);
    FileService files({});
    Platform io(keys, output, files);
    io.printAt(1, 1, "ANTES");
    EXPECT_EQ(io.waitKey(), "x");
    io.cls();
    io.printAt(1, 1, "DESPUES");
    io.beep();
    io.pause(5000);  // every "k" arrives meanwhile, one too many
    int read = 0;
    try {
        for (;;) read += io.waitKey() == "k";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
    EXPECT_EQ(read, 16);
    // The snapshot point is reached at the first pause or poll after "x"
    // has been read: the beep before it, the new screen in it.
    EXPECT_EQ(output.heard, (std::vector<std::string>{"beep", "snap typed: DESPUES",
                                                      "key dropped, buffer full: \"k\"",
                                                      "end: DESPUES"}));
    EXPECT_TRUE(keys.scriptFinished());
}

}  // namespace
}  // namespace nv
