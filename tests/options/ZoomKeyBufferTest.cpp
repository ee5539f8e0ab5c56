// The rectangle's key loop against a keyboard whose keys come back to back,
// one per poll: after each key exactly 15 polls are dropped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "options/Zoom.h"
#include "platform/Errors.h"

namespace nv {
namespace {

// Hands out one prepared poll result per call; when they are used up the
// run ends as if the window were closed.
class BackToBackKeys : public Backend {
public:
    explicit BackToBackKeys(std::vector<std::string> polls) : polls_(std::move(polls)) {}
    std::string pollKey(const VirtualScreen&) override {
        if (next_ >= polls_.size()) throw ProgramExit{0};
        return polls_[next_++];
    }
    void pause(const VirtualScreen&, int) override {}
    void tone(double, double) override {}
    void beep() override {}
    void reportError(const VirtualScreen&, const std::string&) override {}
    std::size_t used() const { return next_; }

private:
    std::vector<std::string> polls_;
    std::size_t next_ = 0;
};

const std::string kRight{'\0', static_cast<char>(scan::kRight)};
const std::string kDown{'\0', static_cast<char>(scan::kDown)};

std::vector<std::string> times(const std::string& key, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), key);
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct KeyCase {
    const char* what;
    std::vector<std::string> polls;
    bool returns;  // the key 0 got through
    double zoneX, zoneY;
};

TEST(ZoomKeys, FifteenPollsAreDroppedAfterEveryKey) {
    const KeyCase cases[] = {
        // A held arrow repeats into the dropped polls: one step only.
        {"held right", join({{kRight}, times(kRight, 15), {"0"}}), true, 321, 95},
        // Empty polls count among the fifteen.
        {"two rights", join({{kRight}, times("", 15), {kRight}, times("", 15), {"0"}}), true, 322,
         95},
        // "+" sets the step; its own repeats are dropped.
        {"plus then down", join({{"+"}, times(kRight, 15), {kDown}, times("", 15), {"0"}}), true,
         320, 107},
        // Any other key drops what follows too, a 0 included.
        {"other key", join({{"x"}, times("0", 15), {"0"}}), true, 320, 95},
        // A 0 as the fifteenth poll after a key is lost, so the loop waits on.
        {"zero dropped", join({{kRight}, times("", 14), {"0"}}), false, 321, 95},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        BackToBackKeys keys(c.polls);
        FileService files({});
        Platform io(keys, files);
        Program program(io);
        loadBuiltInTables(program.tables);
        io.setScreen(2);
        ZoneCursor cursor;
        bool returned = false;
        try {
            moveZone(program, cursor);
            returned = true;
        } catch (const ProgramExit&) {
        }
        EXPECT_EQ(returned, c.returns);
        if (c.returns) {
            EXPECT_EQ(keys.used(), c.polls.size());  // the 0 was the last poll
        }
        EXPECT_EQ(cursor.zoneX, c.zoneX);
        EXPECT_EQ(cursor.zoneY, c.zoneY);
    }
}

}  // namespace
}  // namespace nv
