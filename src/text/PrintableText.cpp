// Escaping what a terminal could misread in a message.
#include "text/PrintableText.h"

#include "text/Utf8.h"

namespace nv {

bool isControlCharacter(char32_t ch) {
    return ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch <= 0x9F);
}

bool isBidiControl(char32_t ch) {
    return ch == 0x061C || ch == 0x200E || ch == 0x200F || (ch >= 0x202A && ch <= 0x202E) ||
           (ch >= 0x2066 && ch <= 0x2069);
}

std::string printableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto escape = [&out](unsigned char u) {
        out += "\\x";
        out += kHex[u >> 4];
        out += kHex[u & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t ch = decodeUtf8Step(text, i);
        if (isControlCharacter(ch) || isBidiControl(ch) || !validUtf8At(text, start)) {
            for (std::size_t k = start; k < i; ++k) escape(static_cast<unsigned char>(text[k]));
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string shownValue(std::string_view text, std::size_t longest) {
    const std::size_t cut = byteOffsetOf(text, longest);
    if (cut >= text.size()) return printableText(text);
    return printableText(text.substr(0, cut)) + "\u2026";
}

}  // namespace nv
