// UTF-8 as the emulated screen reads and writes it: text is decoded one
// character at a time, and a byte that does not start a valid sequence
// stands for the Latin-1 character of the same code, so no text is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nv {

// The character starting at byte i of s (i < s.size()); i moves past it.
char32_t decodeUtf8Step(std::string_view s, std::size_t& i);

// Appends the UTF-8 bytes of ch.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace nv
