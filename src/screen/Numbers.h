// Number conversions shared by the screen and the file services: reading typed
// or stored text as a number, and the printed forms of numbers.
#pragma once

#include <cstddef>
#include <cstddef>
#include <string>
#include <string_view>

namespace nv {

// Leading blanks, tabs and line ends skipped; optional sign; digits with at
// most one decimal point; optional exponent E or D with a sign. Stops at the
// first other character; text without a number gives 0 ("40,5" reads 40).
double textToNumber(std::string_view text);

// The printed form of a number: a blank or minus sign, the digits in plain
// decimal form without trailing zeros and without a zero before the point,
// then one blank (.5 -> " .5 ", -3 -> "-3 ", 1988 -> " 1988 ").
std::string formatNumber(double v);

// formatNumber without its leading and trailing blank (0.043 -> ".043").
std::string formatNumberBare(double v);

// The same two forms written into a small buffer, without allocating; the
// longest form ("-1.234567E-300 ") has 15 characters.
struct NumberText {
    char text[24];
    std::size_t size = 0;
    std::string_view view() const { return {text, size}; }
};
NumberText numberText(double v);      // formatNumber's characters
NumberText bareNumberText(double v);  // formatNumberBare's characters

// PRINT USING with a "#...#.##" picture: right-aligned, rounded to the
// picture's decimals ("##.##": -1.46 -> "-1.46", 0.5 -> " 0.50").
std::string formatUsing(std::string_view picture, double v);

}  // namespace nv
