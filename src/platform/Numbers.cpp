// Number reading and printing in the style of a single-precision interpreter:
// values are doubles, but they are printed from their 7 significant digits so
// that 0.1 + 0.2 prints as .3 and a stored 1.46 never shows a binary tail.
// GCC 12 reports a false -Wrestrict overlap inside std::string's inlined
// concatenation at -O2 and above (GCC bug 105329); the code is sound.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "platform/Numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace nv {

namespace {

// A decimal value: digits d1 d2 ... (no leading zero unless the value is 0)
// standing for d1.d2d3... x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;  // empty for zero
    int exponent = 0;
};

// The value rounded to 7 significant digits, trailing zeros removed.
Decimal toDecimal(double v) {
    Decimal d;
    d.negative = std::signbit(v) && v != 0.0;
    const double a = std::fabs(v);
    if (a == 0.0) {
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", a);  // "d.dddddde+XX"
    const std::string text(buf);
    const std::size_t e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.exponent = std::atoi(text.c_str() + e + 1);
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

// The plain or E form of a non-zero value's digits, without any sign.
std::string unsignedText(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < -2 || d.exponent > 6) {
        // E form: the first digit, the others after a point, a two-digit exponent.
        std::string s = d.digits.substr(0, 1);
        if (n > 1) {
            s += '.';
            s += d.digits.substr(1);
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        return s + buf;
    }
    if (d.exponent < 0) {
        std::string s(static_cast<std::size_t>(-d.exponent), '0');
        s[0] = '.';
        return s + d.digits;
    }
    const int whole = d.exponent + 1;
    if (n <= whole) {
        return d.digits + std::string(static_cast<std::size_t>(whole - n), '0');
    }
    std::string s = d.digits;
    s.insert(static_cast<std::size_t>(whole), 1, '.');
    return s;
}

// The largest single-precision value, which an overflowing result prints as.
constexpr const char* kOverflowDigits = "1.701412E+38";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double textToNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    std::string number;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        number += text[i];
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    while (i < n) {
        if (isDigit(text[i])) {
            anyDigit = true;
            number += text[i];
        } else if (text[i] == '.' && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
        ++i;
    }
    if (!anyDigit) {
        return 0.0;
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            exponent += text[j];
            ++j;
        }
        bool exponentDigit = false;
        while (j < n && isDigit(text[j])) {
            exponentDigit = true;
            exponent += text[j];
            ++j;
        }
        if (exponentDigit) {
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

std::string formatNumberBare(double v) {
    if (std::isnan(v)) {
        return "0";
    }
    if (std::isinf(v)) {
        return std::string(v < 0 ? "-" : "") + kOverflowDigits;
    }
    const Decimal d = toDecimal(v);
    if (d.digits.empty()) {
        return "0";
    }
    return (d.negative ? "-" : "") + unsignedText(d);
}

std::string formatNumber(double v) {
    const std::string bare = formatNumberBare(v);
    return (bare[0] == '-' ? "" : " ") + bare + " ";
}

std::string formatUsing(std::string_view picture, double v) {
    // The field is the run of '#' with at most one '.'; text around it is copied.
    const std::size_t begin = picture.find_first_of("#.");
    if (begin == std::string_view::npos) {
        return std::string(picture);
    }
    std::size_t end = begin;
    int before = 0;
    int after = 0;
    bool point = false;
    while (end < picture.size()) {
        const char c = picture[end];
        if (c == '#') {
            (point ? after : before) += 1;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++end;
    }
    const std::size_t width = end - begin;

    // Round the 7-digit decimal value half away from zero to `after` decimals.
    Decimal d = toDecimal(std::isfinite(v) ? v : 0.0);
    std::string scaled;  // the value times 10^after, as decimal digits
    if (!d.digits.empty()) {
        const int keep = d.exponent + 1 + after;  // digits left of the cut
        if (keep >= 0) {
            std::string digits = d.digits;
            if (static_cast<int>(digits.size()) < keep + 1) {
                digits.resize(static_cast<std::size_t>(keep + 1), '0');
            }
            scaled = digits.substr(0, static_cast<std::size_t>(keep));
            if (digits[static_cast<std::size_t>(keep)] >= '5') {
                int k = keep - 1;
                while (k >= 0 && scaled[static_cast<std::size_t>(k)] == '9') {
                    scaled[static_cast<std::size_t>(k)] = '0';
                    --k;
                }
                if (k >= 0) {
                    ++scaled[static_cast<std::size_t>(k)];
                } else {
                    std::string carried(1, '1');
                    carried += scaled;
                    scaled = std::move(carried);
                }
            }
        }
    }
    // Drop leading zeros; a value that rounds to zero prints without a sign.
    const std::size_t firstNonZero = scaled.find_first_not_of('0');
    scaled = firstNonZero == std::string::npos ? "" : scaled.substr(firstNonZero);
    const bool negative = d.negative && !scaled.empty();
    if (static_cast<int>(scaled.size()) < after + 1) {
        scaled.insert(0, static_cast<std::size_t>(after + 1) - scaled.size(), '0');
    }
    std::string whole = scaled.substr(0, scaled.size() - static_cast<std::size_t>(after));
    const std::string fraction = scaled.substr(whole.size());
    if (whole == "0" && before == 0) {
        whole.clear();  // no place for the zero before the point
    }
    std::string field = negative ? "-" : "";
    field += whole;
    if (point) {
        field += '.';
        field += fraction;
    }
    if (field.size() > width) {
        field.insert(0, 1, '%');
    } else {
        field.insert(0, width - field.size(), ' ');
    }
    return std::string(picture.substr(0, begin)) + field + std::string(picture.substr(end));
}

}  // namespace nv
