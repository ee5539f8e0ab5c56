// Number reading and printing in the style of a single-precision interpreter:
// values are doubles, but they are printed from their 7 significant digits so
// that 0.1 + 0.2 prints as .3 and a stored 1.46 never shows a binary tail.
// GCC 12 reports a false -Wrestrict overlap inside std::string's inlined
// concatenation at -O2 and above (GCC bug 105329); the code is sound.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "screen/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <version>

namespace nv {

namespace {

// A decimal value: digits d1 d2 ... (no leading zero unless the value is 0)
// standing for d1.d2d3... x 10^exponent.
struct Decimal {
    bool negative = false;
    char digits[8] = {};
    int count = 0;  // 0 for zero
    int exponent = 0;
};

// The scientific form with 6 decimals, "d.dddddde+XX", correctly rounded
// from the exact binary value; to_chars and printf's "%.6e" give the same
// characters, to_chars much faster. Returns the end of the text.
char* scientific6(char* buf, std::size_t size, double a) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(buf, buf + size, a, std::chars_format::scientific, 6).ptr;
#else
    // Standard libraries without a floating-point to_chars.
    const int n = std::snprintf(buf, size, "%.6e", a);
    return buf + (n > 0 ? n : 0);
#endif
}

// The value rounded to 7 significant digits, trailing zeros removed.
Decimal toDecimal(double v) {
    Decimal d;
    d.negative = std::signbit(v) && v != 0.0;
    const double a = std::fabs(v);
    if (a == 0.0) {
        return d;
    }
    if (a < 1e7 && a == std::floor(a)) {
        // A whole number of up to seven digits is its own rounding.
        auto n = static_cast<std::uint32_t>(a);
        char reversed[8];
        int count = 0;
        while (n != 0) {
            reversed[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        d.exponent = count - 1;
        for (int k = 0; k < count; ++k) d.digits[k] = reversed[count - 1 - k];
        d.count = count;
        while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
        return d;
    }
    char buf[32];
    const char* end = scientific6(buf, sizeof buf, a);
    // buf: one digit, '.', six digits, 'e', sign, at least two digits.
    d.digits[0] = buf[0];
    std::memcpy(d.digits + 1, buf + 2, 6);
    d.count = 7;
    int exponent = 0;
    for (const char* p = buf + 10; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    d.exponent = buf[9] == '-' ? -exponent : exponent;
    while (d.count > 0 && d.digits[d.count - 1] == '0') {
        --d.count;
    }
    return d;
}

// Appends characters to a NumberText.
struct Writer {
    NumberText& out;
    void put(char c) { out.text[out.size++] = c; }
    void put(const char* s, std::size_t n) {
        std::memcpy(out.text + out.size, s, n);
        out.size += n;
    }
    void zeros(int n) {
        for (int i = 0; i < n; ++i) put('0');
    }
};

// The plain or E form of a non-zero value's digits, without any sign.
void putUnsigned(Writer& w, const Decimal& d) {
    const int n = d.count;
    if (d.exponent < -2 || d.exponent > 6) {
        // E form: the first digit, the others after a point, a two-digit exponent.
        w.put(d.digits[0]);
        if (n > 1) {
            w.put('.');
            w.put(d.digits + 1, static_cast<std::size_t>(n - 1));
        }
        const int e = std::abs(d.exponent);
        w.put('E');
        w.put(d.exponent < 0 ? '-' : '+');
        if (e >= 100) w.put(static_cast<char>('0' + e / 100));
        w.put(static_cast<char>('0' + e / 10 % 10));
        w.put(static_cast<char>('0' + e % 10));
        return;
    }
    if (d.exponent < 0) {
        w.put('.');
        w.zeros(-d.exponent - 1);
        w.put(d.digits, static_cast<std::size_t>(n));
        return;
    }
    const int whole = d.exponent + 1;
    if (n <= whole) {
        w.put(d.digits, static_cast<std::size_t>(n));
        w.zeros(whole - n);
        return;
    }
    w.put(d.digits, static_cast<std::size_t>(whole));
    w.put('.');
    w.put(d.digits + whole, static_cast<std::size_t>(n - whole));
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

NumberText bareNumberText(double v) {
    NumberText out;
    Writer w{out};
    if (std::isnan(v)) {
        w.put('0');
        return out;
    }
    if (std::isinf(v)) {
        if (v < 0) w.put('-');
        w.put(kOverflowDigits, std::strlen(kOverflowDigits));
        return out;
    }
    const Decimal d = toDecimal(v);
    if (d.count == 0) {
        w.put('0');
        return out;
    }
    if (d.negative) w.put('-');
    putUnsigned(w, d);
    return out;
}

NumberText numberText(double v) {
    const NumberText bare = bareNumberText(v);
    NumberText out;
    Writer w{out};
    if (bare.text[0] != '-') w.put(' ');
    w.put(bare.text, bare.size);
    w.put(' ');
    return out;
}

std::string formatNumberBare(double v) { return std::string(bareNumberText(v).view()); }

std::string formatNumber(double v) { return std::string(numberText(v).view()); }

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
    const Decimal d = toDecimal(std::isfinite(v) ? v : 0.0);
    std::string scaled;  // the value times 10^after, as decimal digits
    if (d.count != 0) {
        const int keep = d.exponent + 1 + after;  // digits left of the cut
        if (keep >= 0) {
            std::string digits(d.digits, static_cast<std::size_t>(d.count));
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
