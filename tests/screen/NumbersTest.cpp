// Reading typed text as a number and the printed forms of numbers.
#include "screen/Numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nv {
namespace {

struct ReadCase {
    std::string text;
    double value;
};

// Leading blanks, tabs and line ends are skipped, and D or E in either case starts an exponent, so
// "2D-2" is 2 x 0.01 = 0.02. An exponent without digits is dropped ("1E-" gives 1), and text with
// no digits where the number should start gives 0, as does a blank after the sign.
TEST(NumbersTextToNumber, ReadsTheLeadingNumberAndStopsAtTheFirstOtherCharacter) {
    const std::vector<ReadCase> cases = {
        {"40,5", 40},    {"12abc", 12},  {"", 0},          {"  -3.5", -3.5}, {"+7", 7},
        {"1.5E3", 1500}, {"2D-2", 0.02}, {"1,5", 1},       {".5", 0.5},      {"-.25", -0.25},
        {"1.2.3", 1.2},  {"E5", 0},      {"1E", 1},        {"\t\n 9", 9},    {"\r\n-12", -12},
        {"3e+2x", 300},  {"7d1", 70},    {"-", 0},         {".", 0},         {"- 5", 0},
        {"abc", 0},      {"1E-", 1},     {"0.043", 0.043}, {"1988", 1988},
    };
    for (const ReadCase& c : cases) {
        // The quotes in the message make blank and empty texts visible.
        EXPECT_DOUBLE_EQ(textToNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

struct PrintCase {
    double value;
    // The first character is the minus or a blank in its place, and a blank always follows the
    // last digit.
    std::string printed;
    // The same digits without either blank; a minus stays.
    std::string bare;
};

TEST(NumbersFormatNumber, PlainDecimalWithSignPlaceAndTrailingBlank) {
    const std::vector<PrintCase> cases = {
        {0.5, " .5 ", ".5"},
        {-3, "-3 ", "-3"},
        {1988, " 1988 ", "1988"},
        {0.043, " .043 ", ".043"},
        {0.0384, " .0384 ", ".0384"},
        {-1.46, "-1.46 ", "-1.46"},
        {-0.5, "-.5 ", "-.5"},
        {0, " 0 ", "0"},
        {-0.0, " 0 ", "0"},
        {10, " 10 ", "10"},
        {120.25, " 120.25 ", "120.25"},
        {0.01, " .01 ", ".01"},
        {9999999, " 9999999 ", "9999999"},
        {1234567.5, " 1234568 ", "1234568"},  // seven digits kept
        {146 / 100.0, " 1.46 ", "1.46"},
        {0.1 + 0.2, " .3 ", ".3"},
        {1.0 / 3.0, " .3333333 ", ".3333333"},
        {2.0 / 3.0, " .6666667 ", ".6666667"},
    };
    for (const PrintCase& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.printed) << c.value;
        EXPECT_EQ(formatNumberBare(c.value), c.bare) << c.value;
    }
}

// The form is chosen after rounding to seven digits: 9999999.7 becomes 10000000 and so prints as
// 1E+07, while 0.0099999 needs no rounding and stays below .01.
TEST(NumbersFormatNumber, ExponentFormOutsideTheDecimalRange) {
    const std::vector<PrintCase> cases = {
        {0.001, " 1E-03 ", "1E-03"},       {0.0099999, " 9.9999E-03 ", "9.9999E-03"},
        {0.00999999999, " .01 ", ".01"},  // rounds up into the decimal range
        {1.5e7, " 1.5E+07 ", "1.5E+07"},   {1e7, " 1E+07 ", "1E+07"},
        {9999999.7, " 1E+07 ", "1E+07"},   {-123456789, "-1.234568E+08 ", "-1.234568E+08"},
        {2.5e-12, " 2.5E-12 ", "2.5E-12"},
    };
    for (const PrintCase& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.printed) << c.value;
        EXPECT_EQ(formatNumberBare(c.value), c.bare) << c.value;
    }
}

struct UsingCase {
    // Each # is a place for a digit or the minus; other characters print as they stand.
    std::string picture;
    double value;
    // A leading % marks a number wider than its picture, which is printed in full, not cut.
    std::string printed;
};

TEST(NumbersFormatUsing, RightAlignedRoundedToThePicture) {
    const std::vector<UsingCase> cases = {
        {"##.##", -1.46, "-1.46"},
        {"##.##", 0.5, " 0.50"},
        {"##.##", 12.345, "12.35"},  // half away from zero on the decimal value
        {"##.##", -12.345, "%-12.35"},
        {"##.##", 3, " 3.00"},
        {"##.##", 0, " 0.00"},
        {"##.##", 0.004, " 0.00"},
        {"##.##", -0.004, " 0.00"},  // rounds to zero: no sign
        {"##.##", 0.005, " 0.01"},
        {"##.##", 9.995, "10.00"},
        {"##.##", 99.995, "%100.00"},
        {"##.##", 123.456, "%123.46"},
        {"##.##", 146 / 100.0, " 1.46"},
        {"###", 2.5, "  3"},
        {"###", -7.4, " -7"},
        {"#", 12, "%12"},
        {"#.#", 0.25, "0.3"},
        {".##", 0.5, ".50"},
        {"x=##.#!", 4.25, "x= 4.3!"},
    };
    for (const UsingCase& c : cases) {
        EXPECT_EQ(formatUsing(c.picture, c.value), c.printed) << c.picture << " " << c.value;
    }
}

}  // namespace
}  // namespace nv
