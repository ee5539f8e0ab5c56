// Text from a file, a script or a command line as a message may show it,
// with nothing in it that a terminal could obey.
#pragma once

#include <string>
#include <string_view>

namespace nv {

// The control characters: C0 (U+0000..U+001F, ESC among them), DEL and C1
// (U+0080..U+009F, CSI among them).
bool isControlCharacter(char32_t ch);

// The characters that reorder the text around them when it is shown
// (Bidi_Control: U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069),
// so that what a message shows is not what it holds.
bool isBidiControl(char32_t ch);

// Every byte a terminal could take as part of a command, or that could make
// the message read otherwise than it is, written as \xNN: the bytes of
// control characters and of bidi controls, and the bytes that are not part
// of valid UTF-8 text. The rest stays as it is, so an ordinary text (letters
// with accents among them) comes back unchanged.
std::string printableText(std::string_view text);

// A value as a message names it: printable, and cut after its first longest
// characters with "…" after them, so that a value of any length takes one
// line at most.
std::string shownValue(std::string_view text, std::size_t longest = 40);

}  // namespace nv
