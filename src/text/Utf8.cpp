// Decoding, encoding and stepping through UTF-8 text.
#include "text/Utf8.h"

namespace nv {

char32_t decodeUtf8Step(std::string_view s, std::size_t& i) {
    const auto byteAt = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const auto continuation = [&](std::size_t k) {
        return k < s.size() && (byteAt(k) & 0xC0u) == 0x80u;
    };
    const unsigned b = byteAt(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    char32_t ch = b;
    std::size_t length = 1;
    if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
        ch = ((b & 0x1Fu) << 6) | (byteAt(i + 1) & 0x3Fu);
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
        ch = ((b & 0x0Fu) << 12) | ((byteAt(i + 1) & 0x3Fu) << 6) | (byteAt(i + 2) & 0x3Fu);
        // Not an encoded UTF-16 surrogate (U+D800..U+DFFF), which no text holds.
        length = ch >= 0x800 && (ch < 0xD800 || ch > 0xDFFF) ? 3 : 1;
    } else if (b >= 0xF0 && b <= 0xF4 && continuation(i + 1) && continuation(i + 2) &&
               continuation(i + 3)) {
        ch = ((b & 0x07u) << 18) | ((byteAt(i + 1) & 0x3Fu) << 12) |
             ((byteAt(i + 2) & 0x3Fu) << 6) | (byteAt(i + 3) & 0x3Fu);
        length = ch >= 0x10000 && ch <= 0x10FFFF ? 4 : 1;
    }
    if (length == 1) {
        ch = b;
    }
    i += length;
    return ch;
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::size_t characterCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) decodeUtf8Step(s, i);
    return n;
}

std::size_t nextCharacterOffset(std::string_view s, std::size_t i) {
    decodeUtf8Step(s, i);
    return i;
}

std::size_t byteOffsetOf(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (; i < s.size() && count > 0; --count) decodeUtf8Step(s, i);
    return i;
}

std::size_t lastCharacterOffset(std::string_view s) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size();) {
        last = i;
        decodeUtf8Step(s, i);
    }
    return last;
}

bool validUtf8At(std::string_view s, std::size_t i) {
    if (static_cast<unsigned char>(s[i]) < 0x80) return true;
    std::size_t next = i;
    decodeUtf8Step(s, next);
    return next - i > 1;
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (!validUtf8At(s, i)) return false;
        decodeUtf8Step(s, i);
    }
    return true;
}

std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (lead < 0x80) {
        n = 1;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
    }
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (!isContinuationByte(s[i + k])) return 0;
    }
    return n;
}

}  // namespace nv
