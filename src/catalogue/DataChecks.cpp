#include "catalogue/DataChecks.h"

#include <cmath>
#include <cstdio>

#include "platform/Errors.h"
#include "text/PrintableText.h"
#include "text/Utf8.h"

namespace nv {

namespace {

// The exponents a 32-bit real can have.
constexpr int kMaxExponent = 38;

bool isBlankChar(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A field that is a number and nothing else: an optional sign, digits with at
// most one point (none for a whole number), and for a real an optional
// exponent E or D with an optional sign.
bool isNumberText(std::string_view t, bool whole) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && isBlankChar(t[i])) ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false;
    bool point = whole;
    for (; i < n; ++i) {
        if (isDigit(t[i])) {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (!whole && i < n && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= n || !isDigit(t[i])) return false;
        int exponent = 0;
        for (; i < n && isDigit(t[i]); ++i) {
            exponent = exponent * 10 + (t[i] - '0');
            if (exponent > kMaxExponent) return false;
        }
    }
    while (i < n && isBlankChar(t[i])) ++i;
    return i == n;
}

std::string shortNumber(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// The first character of s that a field of this kind cannot hold, as its
// bytes; empty when there is none.
std::string badCharacter(std::string_view s, bool asciiOnly) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const char32_t ch = decodeUtf8Step(s, i);
        const bool bad =
            isControlCharacter(ch) || !validUtf8At(s, start) || (asciiOnly && ch >= 0x80);
        if (bad) return std::string(s.substr(start, i - start));
    }
    return {};
}

}  // namespace

std::string shownText(const std::string& text) {
    // Appended piece by piece: GCC 12 warns falsely on "\"" + std::string.
    std::string out(1, '"');
    const std::size_t cut = byteOffsetOf(text, 40);
    out += printableText(text.substr(0, cut));
    if (cut < text.size()) out += "...";
    out += '"';
    return out;
}

CheckedReader::CheckedReader(Platform& io, int number) : io_(io), number_(number) {
    const FileService::Source source = io_.files().sourceOf(number_);
    // Built in one reserved string: GCC 12 misreads "\"" + text as overlapping copies.
    const std::string name = printableText(source.name);
    where_.reserve(name.size() + 2);
    where_.push_back('"');
    where_.append(name);
    where_.push_back('"');
    if (!source.folder.empty()) where_ += " in folder " + printableText(source.folder.string());
}

void CheckedReader::fail(int line, const std::string& what) {
    std::string where = where_;
    if (!record_.empty()) where += ", " + record_;
    where += " (line " + std::to_string(line) + ")";
    throw ProgramError{kErrorBadData, "Error " + std::to_string(kErrorBadData) + ": bad data in " +
                                          where + ": " + what};
}

void CheckedReader::fail(const std::string& what) {
    fail(io_.files().lastField(number_).line, what);
}

void CheckedReader::checkEnded(const FileService::Field& field, const std::string& what) {
    if (field.endsFile) {
        fail(field.line,
             "the file ends right after " + what + ", with no line end: it was cut short");
    }
}

double CheckedReader::number(const char* what, double low, double high) {
    const double v = io_.inputNumber(number_);
    const FileService::Field field = io_.files().lastField(number_);
    const std::string named = std::string("the ") + what + " " + shownText(field.text);
    if (!isNumberText(field.text, false) || !std::isfinite(v) || v < low || v > high) {
        fail(field.line,
             named + " is not a number from " + shortNumber(low) + " to " + shortNumber(high));
    }
    checkEnded(field, named);
    return v;
}

int CheckedReader::wholeNumber(const char* what, int low, int high) {
    const double v = io_.inputNumber(number_);
    const FileService::Field field = io_.files().lastField(number_);
    const std::string named = std::string("the ") + what + " " + shownText(field.text);
    if (!isNumberText(field.text, true) || !(v >= low && v <= high)) {
        fail(field.line, named + " is not a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high));
    }
    checkEnded(field, named);
    return static_cast<int>(v);
}

std::string CheckedReader::text(const char* what, TextKind kind) {
    std::string value = io_.inputString(number_);
    const FileService::Field field = io_.files().lastField(number_);
    const std::string named = std::string("the ") + what + " " + shownText(value);
    if (field.quoted && !field.closed) {
        if (field.endsFile) {
            fail(field.line,
                 "the file ends inside " + named + ", before its closing quote: it was cut short");
        }
        fail(field.line, named + " has no closing quote before the line end");
    }
    if (!field.afterQuote.empty()) {
        fail(field.line,
             named + " has text after its closing quote: " + shownText(field.afterQuote));
    }
    const std::string bad = badCharacter(value, kind == TextKind::Designation);
    if (!bad.empty()) {
        fail(field.line, named + " holds a character " +
                             (kind == TextKind::Designation ? "a designation" : "a name") +
                             " cannot hold (" + printableText(bad) + ")");
    }
    checkEnded(field, named);
    return value;
}

std::string CheckedReader::line(std::size_t maxCharacters) {
    std::string value = io_.lineInput(number_);
    const FileService::Field field = io_.files().lastField(number_);
    const std::string named = "the line " + shownText(value);
    const std::string bad = badCharacter(value, false);
    if (!bad.empty()) {
        fail(field.line,
             named + " holds a character a text page cannot show (" + printableText(bad) + ")");
    }
    checkEnded(field, named);
    const std::size_t length = characterCount(value);
    if (length > maxCharacters) {
        fail(field.line, named + " is " + std::to_string(length) +
                             " characters long; a line of this page holds at most " +
                             std::to_string(maxCharacters));
    }
    return value;
}

std::vector<std::string> readTextPage(Platform& io, int number, int count,
                                      std::size_t maxCharacters) {
    CheckedReader reader(io, number);
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(reader.line(maxCharacters));
    return lines;
}

WholeDataFile readWholeDataFile(const FileService& files, const char* name) {
    const std::filesystem::path path = files.locate(name);
    if (path.empty()) {
        std::string where;
        for (const auto& folder : files.searchFolders()) {
            where += (where.empty() ? "" : ", ") + folder.string();
        }
        throw ProgramError{kErrorFileNotFound, "Error " + std::to_string(kErrorFileNotFound) +
                                                   ": file not found \"" + name +
                                                   "\" (looked in: " +
                                                   (where.empty() ? "no folder" : where) + ")"};
    }
    WholeDataFile file;
    if (!readWholeFile(path, file.text)) {
        throw ProgramError{kErrorPathAccess, "Error " + std::to_string(kErrorPathAccess) +
                                                 ": cannot read \"" + path.string() + "\""};
    }
    files.checkReadElsewhere(name, path, file.text);
    // Appended piece by piece to a string of its own: GCC 12 warns falsely of
    // "\"" + text, and of an assignment of "\"" to the member.
    std::string where(1, '"');
    where += name;
    where += "\" in folder ";
    where += printableText(path.parent_path().string());
    file.where = std::move(where);
    return file;
}

}  // namespace nv
