// UTF-8 as the program reads and writes it: text is decoded one character
// at a time, and a byte that does not start a valid sequence stands for the
// Latin-1 character of the same code, so no text is refused. The screen
// draws what the decoder gives; the file checks, the line editor and the
// backends count and step by the same characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nv {

// The character starting at byte i of s (i < s.size()); i moves past it.
char32_t decodeUtf8Step(std::string_view s, std::size_t& i);

// Appends the UTF-8 bytes of ch.
void appendUtf8(std::string& out, char32_t ch);

inline bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Counting, cutting and stepping through text go by the decoder's
// characters, the ones the screen draws: a valid sequence is one character,
// and so is every byte outside one (a stray continuation byte, a cut or
// overlong sequence), which the screen draws as its Latin-1 character. What
// passes a limit counted here takes that many columns on the screen.
std::size_t characterCount(std::string_view s);

// Where the character starting at byte i ends (i < s.size()).
std::size_t nextCharacterOffset(std::string_view s, std::size_t i);

// The byte offset after the first count characters (s.size() when there are
// fewer).
std::size_t byteOffsetOf(std::string_view s, std::size_t count);

// Where the last character starts (s not empty).
std::size_t lastCharacterOffset(std::string_view s);

// Whether the character at byte i is valid UTF-8 (ASCII or a whole,
// shortest sequence of a code point), not a byte read as Latin-1.
bool validUtf8At(std::string_view s, std::size_t i);

// Whether the whole text is valid UTF-8: every character a valid one.
bool validUtf8(std::string_view s);

// The length of the sequence starting at byte i when its lead byte announces
// one (1 to 4 bytes) and the bytes that follow are all continuation bytes;
// 0 otherwise (a continuation or 0xF8..0xFF lead, or the text ends first).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);

}  // namespace nv
