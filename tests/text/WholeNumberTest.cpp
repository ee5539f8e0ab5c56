// The plain whole numbers of the command line's dates and scales and of the
// gazetteer's populations: what is one, and its value.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "text/WholeNumber.h"

namespace nv {
namespace {

TEST(WholeNumber, ReadsWholeTextsOnlyAndLeavesTheValueOtherwise) {
    struct Case {
        std::string_view text;
        std::optional<long long> value;
    };
    constexpr long long kMost = std::numeric_limits<long long>::max();
    constexpr long long kLeast = std::numeric_limits<long long>::min();
    for (const Case& c : {
             Case{"0", 0},
             Case{"42", 42},
             Case{"-7", -7},
             Case{"007", 7},
             Case{"-0", 0},
             Case{"9223372036854775807", kMost},
             Case{"-9223372036854775808", kLeast},
             // Past a long long either way.
             Case{"9223372036854775808", std::nullopt},
             Case{"-9223372036854775809", std::nullopt},
             Case{"99999999999999999999999999", std::nullopt},
             // Not a whole number, or not only one.
             Case{"", std::nullopt},
             Case{"-", std::nullopt},
             Case{"+5", std::nullopt},
             Case{"--5", std::nullopt},
             Case{" 5", std::nullopt},
             Case{"5 ", std::nullopt},
             Case{"12a", std::nullopt},
             Case{"1.0", std::nullopt},
             Case{"1e3", std::nullopt},
             Case{"0x1F", std::nullopt},
             Case{std::string_view("5\0" "1", 3), std::nullopt},
         }) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        long long value = 123;
        EXPECT_EQ(wholeNumber(c.text, value), c.value.has_value());
        EXPECT_EQ(value, c.value.value_or(123));
    }
}

// A view into a longer text is read to its own end only.
TEST(WholeNumber, ReadsTheViewNotWhatFollowsIt) {
    const std::string_view date = "1988-03-05";
    long long year = 0;
    ASSERT_TRUE(wholeNumber(date.substr(0, 4), year));
    EXPECT_EQ(year, 1988);
}

}  // namespace
}  // namespace nv
