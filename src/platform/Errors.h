// How the program stops: a normal end (endProgram, the window closed) or a
// program error such as a missing or short data file.
#pragma once

#include <string>
#include <string_view>

namespace nv {

// Thrown to unwind the program when it ends; status is the exit status.
struct ProgramExit {
    int status = 0;
};

// A run-time error in the style of the old interpreters: a number and a
// message naming the file and what was wrong.
struct ProgramError {
    int code = 0;
    std::string message;
};

// Common error numbers.
inline constexpr int kErrorBadData = 13;  // a data file's value of the wrong kind or range
inline constexpr int kErrorInputPastEnd = 62;
inline constexpr int kErrorFileNotFound = 53;
inline constexpr int kErrorBadFileNumber = 52;
inline constexpr int kErrorPathAccess = 75;

// Text from a file or a script as a message may show it: control bytes
// written as \xNN, so that a message never carries them to a terminal.
inline std::string printableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace nv
