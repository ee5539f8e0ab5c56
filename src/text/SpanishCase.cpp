#include "text/SpanishCase.h"

#include <array>
#include <utility>

#include "text/Utf8.h"

namespace nv {

namespace {

// The accented letters of Spanish, small and capital.
constexpr std::array<std::pair<char32_t, char32_t>, 7> kAccented = {
    {{U'á', U'Á'}, {U'é', U'É'}, {U'í', U'Í'}, {U'ó', U'Ó'}, {U'ú', U'Ú'}, {U'ü', U'Ü'}, {U'ñ', U'Ñ'}}};

// The capital and small forms of one letter, or the letter itself.
char32_t capitalOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    for (const auto& [small, capital] : kAccented) {
        if (c == small) return capital;
    }
    return c;
}

char32_t smallOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    for (const auto& [small, capital] : kAccented) {
        if (c == capital) return small;
    }
    return c;
}

bool isLetter(char32_t c) { return capitalOf(c) != smallOf(c); }

}  // namespace

std::string spanishCapitals(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) appendUtf8(out, capitalOf(decodeUtf8Step(text, i)));
    return out;
}

std::string spanishTitleCase(std::string_view text) {
    std::string out;
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decodeUtf8Step(text, i);
        appendUtf8(out, wordStart ? capitalOf(c) : smallOf(c));
        wordStart = !isLetter(c) && c != U'\'';
    }
    return out;
}

}  // namespace nv
