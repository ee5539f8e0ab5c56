// Names for the cases of parameterised tests: short, made of the characters
// GoogleTest allows (letters, digits, '_'), and the same from build to build.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace nv::test {

// "22 h on 31 December, +3 h" -> "22HOn31DecemberPlus3H": every word
// capitalised and joined; a sign in front of a digit is spelt out.
inline std::string caseName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto c = static_cast<unsigned char>(words[i]);
        const bool digitNext = i + 1 < words.size() &&
                               std::isdigit(static_cast<unsigned char>(words[i + 1])) != 0;
        if (std::isalnum(c) != 0 && c < 0x80) {
            name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            wordStart = false;
        } else {
            if (digitNext && c == '+') name += "Plus";
            if (digitNext && c == '-') name += "Minus";
            wordStart = true;
        }
    }
    return name;
}

// The bytes themselves where they are ASCII letters or digits, the others in
// hexadecimal: "a" -> "a", "\xc3\xb1" -> "xC3xB1", "{" -> "x7B".
inline std::string bytesName(std::string_view bytes) {
    std::string name;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80 && std::isalnum(c) != 0) {
            name += ch;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned>(c));
            name += hex;
        }
    }
    return name.empty() ? "empty" : name;
}

// A label and a whole number: ("level", 2) -> "level2", ("mag", -25) -> "magMinus25".
inline std::string numbered(std::string_view label, long long n) {
    std::string name(label);
    if (n < 0) name += "Minus";
    name += std::to_string(n < 0 ? -n : n);
    return name;
}

}  // namespace nv::test
