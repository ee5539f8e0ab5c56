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

// Stepping through text by its lead bytes, where the text is counted, cut or
// taken apart without decoding it: a character is a byte that does not
// continue a sequence (anything but 10xxxxxx) with the continuation bytes
// after it. For valid UTF-8 these are the decoder's characters; a stray
// continuation byte goes with the character before it.
inline bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The bytes that start a character (a stray continuation byte at the very
// start is not counted).
std::size_t characterCount(std::string_view s);

// Where the character starting at byte i ends (i < s.size()): past the byte
// at i and the continuation bytes after it.
std::size_t nextCharacterOffset(std::string_view s, std::size_t i);

// The byte offset after the first count characters (s.size() when there are
// fewer); the first byte starts a character whatever it is.
std::size_t byteOffsetOf(std::string_view s, std::size_t count);

// Where the last character starts (s not empty): the last byte that is not a
// continuation byte, or 0.
std::size_t lastCharacterOffset(std::string_view s);

// The length of the sequence starting at byte i when its lead byte announces
// one (1 to 4 bytes) and the bytes that follow are all continuation bytes;
// 0 otherwise (a continuation or 0xF8..0xFF lead, or the text ends first).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);

}  // namespace nv
