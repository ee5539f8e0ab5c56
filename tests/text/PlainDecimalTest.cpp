// The plain decimal numbers of the gazetteer's degrees and of the command
// line's dates, times and angles: what is one, and its value.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "text/PlainDecimal.h"

namespace nv {
namespace {

struct DecimalCase {
    std::string_view text;
    std::optional<double> unsignedValue;  // plainDecimal(text, DecimalSign::None)
    std::optional<double> signedValue;    // plainDecimal(text, DecimalSign::Minus)
};

constexpr std::optional<double> kNone = std::nullopt;

TEST(PlainDecimal, ReadsWholeDecimalsOnly) {
    const std::string hundredDigits(100, '9');
    const std::string tooManyDigits(400, '9');
    const std::string minusTooMany = "-" + tooManyDigits;
    for (const DecimalCase& c : {
             DecimalCase{"0", 0.0, 0.0},
             DecimalCase{"40", 40.0, 40.0},
             DecimalCase{"40.5", 40.5, 40.5},
             DecimalCase{"007.25", 7.25, 7.25},
             DecimalCase{".5", 0.5, 0.5},
             DecimalCase{"5.", 5.0, 5.0},
             DecimalCase{"-33.87", kNone, -33.87},
             DecimalCase{"-.5", kNone, -0.5},
             DecimalCase{"-0", kNone, -0.0},
             DecimalCase{hundredDigits, 1e100, 1e100},
             // No digit, or no number at all.
             DecimalCase{"", kNone, kNone},
             DecimalCase{".", kNone, kNone},
             DecimalCase{"-", kNone, kNone},
             DecimalCase{"-.", kNone, kNone},
             // Signs other than one leading minus.
             DecimalCase{"+5", kNone, kNone},
             DecimalCase{"--5", kNone, kNone},
             DecimalCase{"5-", kNone, kNone},
             DecimalCase{"-+5", kNone, kNone},
             // Junk before, inside or after the number.
             DecimalCase{" 5", kNone, kNone},
             DecimalCase{"5 ", kNone, kNone},
             DecimalCase{"5\n", kNone, kNone},
             DecimalCase{"1.2.3", kNone, kNone},
             DecimalCase{"40,5", kNone, kNone},
             DecimalCase{"12a", kNone, kNone},
             DecimalCase{"0x10", kNone, kNone},
             DecimalCase{std::string_view("5\0" "1", 3), kNone, kNone},
             // Exponents are not plain, however small or large.
             DecimalCase{"1e5", kNone, kNone},
             DecimalCase{"1e999", kNone, kNone},
             DecimalCase{"1E-2", kNone, kNone},
             DecimalCase{"1d2", kNone, kNone},
             // Words strtod would read.
             DecimalCase{"inf", kNone, kNone},
             DecimalCase{"-infinity", kNone, kNone},
             DecimalCase{"nan", kNone, kNone},
             DecimalCase{"NAN(1)", kNone, kNone},
             // Digits past a double's range.
             DecimalCase{tooManyDigits, kNone, kNone},
             DecimalCase{minusTooMany, kNone, kNone},
         }) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(plainDecimal(c.text, DecimalSign::None), c.unsignedValue);
        const std::optional<double> read = plainDecimal(c.text, DecimalSign::Minus);
        EXPECT_EQ(read, c.signedValue);
        if (read && *read == 0) {
            EXPECT_EQ(std::signbit(*read), std::signbit(*c.signedValue));
        }
    }
}

// A text that is a view into a longer one is read to its own end only.
TEST(PlainDecimal, ReadsTheViewNotWhatFollowsIt) {
    const std::string_view line = "40.25:30";
    EXPECT_EQ(plainDecimal(line.substr(0, 5), DecimalSign::None), 40.25);
    EXPECT_EQ(plainDecimal(line.substr(6), DecimalSign::None), 30.0);
    EXPECT_EQ(plainDecimal(line.substr(0, 2), DecimalSign::Minus), 40.0);
}

// Underflow is not overflow: a tiny value reads as what strtod makes of it.
TEST(PlainDecimal, ReadsTinyValuesAsTheirNearestDouble) {
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(plainDecimal(tiny, DecimalSign::None), 0.0);
    EXPECT_EQ(plainDecimal("0.000001", DecimalSign::None), 1e-6);
}

}  // namespace
}  // namespace nv
