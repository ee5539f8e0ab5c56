// Random keys through the whole program on the replay backend: every named
// key, digits, letters, punctuation and waits, with valid data entries mixed
// in so that the options are reached. The run must end by itself (the script
// runs out or option 6 is chosen) with no program error; under the sanitizer
// build any undefined behaviour or bad memory access stops it.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/TestNames.h"

namespace nv::test {
namespace {

const std::vector<std::string> kNamedKeys = {
    "ENTER", "ESC",  "BACKSPACE", "TAB", "SPACE", "UP", "DOWN", "LEFT", "RIGHT", "HOME", "END",
    "PGUP",  "PGDN", "INS",       "DEL", "F1",    "F2", "F3",   "F4",   "F5",    "F6",   "F7",
    "F8",    "F9",   "F10",       "F11", "F12"};
// "@" stands for the two-byte letter.
const std::string kCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-.,;:!?()/*=_ \"\\@";

class Storm {
public:
    explicit Storm(unsigned seed) : random_(seed) {}

    std::string script(int keys) {
        out_ = kPastFirstPage;
        count_ = 0;
        while (count_ < keys) {
            switch (below(12)) {
                case 0: entry(); break;
                case 1: option("0", [this] { text(pick({"3", "-2.4", "24", ".5", "0", "25", "x"}), true); noise(4); key("\"F\""); }); break;
                case 2: option("1", [this] { text(pick({"cMA", "MARTE", "SOL", "aCMA", "z", "LUNA", "bORI"}), true); noise(3); key(pick({"\"S\"", "\"N\"", "\"n\""})); }); break;
                case 3:
                    // The circle walks and asks at every step until an object
                    // is under it; the option holds the storm until then, so
                    // it comes less often than the others.
                    if (below(3) != 0) break;
                    option("2", [this] {
                        for (int n = 0; n < 60; ++n) {
                            key(pick({"UP", "DOWN", "LEFT", "RIGHT", "\"+\"", "\"-\""}));
                            key("\"0\"");
                        }
                        key(pick({"\"S\"", "\"N\"", "ESC"}));
                        key("\"N\"");
                    });
                    break;
                case 4: option("3", [this] { arrows(); key("\"0\""); }); break;
                case 5: option("4", [this] { text(std::to_string(below(95)), true); noise(3); key(pick({"\"S\"", "\"N\""})); }); break;
                case 6: key("\"M\" \"5\""); entry(); break;
                case 7: key("WAIT " + std::to_string(below(3000))); break;
                case 8: key("ESC"); noise(3); break;
                default: noise(8); break;
            }
        }
        return out_;
    }

private:
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    std::string pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + below(static_cast<int>(choices.size())));
    }
    void key(const std::string& k) {
        out_ += k + ' ';
        ++count_;
    }
    void text(const std::string& t, bool enter) {
        for (char c : t) key(std::string("\"") + c + "\"");
        if (enter) key("ENTER");
    }
    // Any key at all: named keys, digits, letters, punctuation, a two-byte letter.
    void noise(int most) {
        for (int n = below(most + 1); n > 0; --n) {
            if (below(3) == 0) {
                key(kNamedKeys[static_cast<std::size_t>(below(static_cast<int>(kNamedKeys.size())))]);
            } else {
                const char c = kCharacters[static_cast<std::size_t>(below(static_cast<int>(kCharacters.size())))];
                if (c == '"' || c == '\\') {
                    key(std::string("\"\\") + c + "\"");
                } else if (c == '@') {
                    key("\"\u00D1\"");
                } else {
                    key(std::string("\"") + c + "\"");
                }
            }
        }
    }
    void arrows() {
        for (int n = below(25); n > 0; --n) {
            key(pick({"UP", "DOWN", "LEFT", "RIGHT", "UP", "LEFT", "\"+\"", "\"-\""}));
        }
    }
    void option(const char* number, const std::function<void()>& body) {
        key("\"M\"");
        key(std::string("\"") + number + "\"");
        key("SPACE");  // past the option's help page
        body();
        noise(2);
    }
    // A valid data entry, typed wherever the storm happens to be.
    void entry() {
        out_ += observationKeys(1 + below(28), 1 + below(12), 1500 + below(1000), below(24),
                                below(60), below(180) - 89, below(60), below(360) - 179, below(60));
        count_ += 18;
    }

    std::mt19937 random_;
    std::string out_;
    int count_ = 0;
};

class KeyStorm : public ::testing::TestWithParam<unsigned> {};

TEST_P(KeyStorm, EndsWithoutAnErrorOrAHang) {
    TemporaryFolder current;
    TemporaryFolder user;
    Harness h(Storm(GetParam()).script(4000), {current.path()}, user.path() / "noctivisora");
    EXPECT_EQ(h.runWholeProgram(), 0);
    EXPECT_FALSE(h.backend().errorText().has_value()) << *h.backend().errorText();
    EXPECT_TRUE(h.backend().finished());
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyStorm, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u),
    [](const auto& testCase) { return numbered("seed", testCase.param); });

}  // namespace
}  // namespace nv::test
