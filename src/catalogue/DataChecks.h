// Reading a data file field by field with every value checked where it is
// read: its shape (a number and nothing else, a text whose characters the
// field can hold, a closing quote with nothing after it), its range, and a
// file that ends inside a field or line, as a cut file does. A failure ends
// the run with a report naming the file, its folder, the record, the line and
// what was wrong.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace nv {

class CheckedReader {
public:
    // For the file open as this number.
    CheckedReader(Platform& io, int number);

    void setRecord(std::string record) { record_ = std::move(record); }

    // A real: decimal digits with at most one point, an optional exponent E
    // or D that a 32-bit real can have (-38 to 38), within low..high.
    double number(const char* what, double low, double high);
    // A whole number: an optional sign and digits, within low..high.
    int wholeNumber(const char* what, int low, int high);

    enum class TextKind {
        Designation,  // printable ASCII
        Name,         // UTF-8 text without control characters
    };
    std::string text(const char* what, TextKind kind);

    // A line of a text page: UTF-8 text without control characters, at most
    // maxCharacters long, ended by its line end.
    std::string line(std::size_t maxCharacters);

    [[noreturn]] void fail(const std::string& what);

private:
    [[noreturn]] void fail(int line, const std::string& what);
    void checkEnded(const FileService::Field& field, const std::string& what);

    Platform& io_;
    int number_;
    std::string where_;  // "\"NAME\" in folder F"
    std::string record_;
};

// The widest line of a help page: in the line form each line is followed by a
// line end, so a line of 80 characters would wrap and push the rest down; in
// the page form the lines are printed back to back, 80 characters to a row.
inline constexpr std::size_t kLineFormWidth = 79;
inline constexpr std::size_t kPageFormWidth = 80;

// The first count lines of the text page open as this number, each checked
// as CheckedReader::line does.
std::vector<std::string> readTextPage(Platform& io, int number, int count,
                                      std::size_t maxCharacters);

// The text of a field as a message shows it, cut short when long.
std::string shownText(const std::string& text);

// A data file read whole, as the files the loaders read at once are (the
// gazetteer, the zone grid): found in the data folders as the others are, a
// copy in a data folder checked against the file the build installed.
struct WholeDataFile {
    std::string text;
    std::string where;  // "\"NAME\" in folder F", as the reports name it
};
// A missing or unreadable file throws ProgramError naming it.
WholeDataFile readWholeDataFile(const FileService& files, const char* name);

}  // namespace nv
