// How the program stops: a normal end (endProgram, the window closed) or a
// program error such as a missing or short data file.
#pragma once

#include <string>
#include <string_view>

// printableText, for the messages of errors.
#include "text/PrintableText.h"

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

}  // namespace nv
