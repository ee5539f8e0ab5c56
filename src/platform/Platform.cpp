// The service layer's own operations: wiring, the end of the program and the
// error report.
#include "platform/Platform.h"

#include <cstdio>
#include <vector>

#include "platform/Errors.h"
#include "text/Utf8.h"

namespace nv {

namespace {

constexpr int kReportWidth = 78;  // text columns used by the error report

// A line on standard error, whole even with a zero byte in it.
void printError(const std::string& message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
}

// Breaks text into lines of at most width characters, at blanks where it can.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
        std::string line;
        std::size_t pos = 0;
        while (pos < paragraph.size()) {
            std::size_t end = paragraph.find(' ', pos);
            if (end == std::string_view::npos) end = paragraph.size();
            std::string_view word = paragraph.substr(pos, end - pos);
            while (characterCount(word) > width) {
                // A word longer than a line (a long path) is cut.
                if (!line.empty()) lines.push_back(std::move(line));
                line.clear();
                std::size_t cut = byteOffsetOf(word, width);
                lines.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
            }
            std::size_t needed = characterCount(line) + (line.empty() ? 0 : 1) + characterCount(word);
            if (needed > width) {
                lines.push_back(std::move(line));
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
            pos = end + 1;
        }
        lines.push_back(std::move(line));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace

Platform::Platform(Input& input, Output& output, FileService& files)
    : input_(input), output_(output), files_(files) {
    files_.setEventSink([this](const std::string& what) { output_.logEvent(what); });
}

std::string Platform::inkey() {
    if (nextTyped_ == typed_.size()) return input_.pollKey(screen_);
    std::string key = std::move(typed_[nextTyped_++]);
    if (nextTyped_ == typed_.size()) {
        typed_.clear();
        nextTyped_ = 0;
        input_.typedKeysRead();
    }
    return key;
}

std::string Platform::waitKey() {
    // Keys typed on the user's behalf come first, as inkey gives them.
    if (nextTyped_ < typed_.size()) return inkey();
    return input_.waitKey(screen_);
}

void Platform::typeAhead(std::vector<std::string> keys) {
    held_ = std::move(keys);
}

void Platform::releaseTypedKeys() {
    if (held_.empty()) return;
    typed_ = std::move(held_);
    nextTyped_ = 0;
    held_.clear();
}

void Platform::endProgram() {
    files_.closeAll();
    output_.programEnded(screen_);
    throw ProgramExit{0};
}

void Platform::showError(const std::string& message) {
    try {
        files_.closeAll();
    } catch (const ProgramError& error) {
        // The report shows the first error; a second one only goes to standard error.
        printError(error.message);
    }
    screen_.setScreen(0);
    screen_.setColor(15, 1, 1);
    screen_.cls();
    int row = 2;
    for (const std::string& line : wrap(message, kReportWidth)) {
        if (row > 21) break;
        screen_.locate(row++, 2);
        screen_.printText(line);
    }
    screen_.locate(row + 1 < 23 ? row + 1 : 23, 2);
    screen_.printText("PULSA UNA TECLA PARA TERMINAR");
    printError(message);
    output_.reportError(screen_, message);
    output_.programEnded(screen_);
}

}  // namespace nv
