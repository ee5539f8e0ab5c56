// The service layer the whole program talks to: screen, keyboard, speaker and
// files. Drawing goes to the VirtualScreen, keys and time come from the
// Input, tones and the end of the run go to the Output, files to the
// FileService.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/Files.h"
#include "screen/VirtualScreen.h"

namespace nv {

// Scan codes of the extended keys (inkey gives a zero byte and the code).
namespace scan {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
}  // namespace scan

class Platform {
public:
    Platform(Input& input, Output& output, FileService& files);
    // A host that is both (Backend.h).
    Platform(Backend& host, FileService& files) : Platform(host, host, files) {}

    VirtualScreen& screen() { return screen_; }
    const VirtualScreen& screen() const { return screen_; }
    FileService& files() { return files_; }
    Input& input() { return input_; }
    Output& output() { return output_; }

    // screen
    NV_ALWAYS_INLINE void setScreen(int mode, std::optional<int> colourBurst = {}) {
        screen_.setScreen(mode, colourBurst);
    }
    NV_ALWAYS_INLINE void setColor(std::optional<int> a = {}, std::optional<int> b = {},
                                   std::optional<int> c = {}) {
        screen_.setColor(a, b, c);
    }
    NV_ALWAYS_INLINE void cls() { screen_.cls(); }
    NV_ALWAYS_INLINE void keyOff() { screen_.keyOff(); }
    NV_ALWAYS_INLINE void locate(int row, int column) { screen_.locate(row, column); }
    NV_ALWAYS_INLINE void printText(std::string_view s) { screen_.printText(s); }
    NV_ALWAYS_INLINE void newLine() { screen_.newLine(); }
    NV_ALWAYS_INLINE int cursorRow() const { return screen_.cursorRow(); }
    NV_ALWAYS_INLINE int cursorColumn() const { return screen_.cursorColumn(); }
    NV_ALWAYS_INLINE void printNumber(double v) { screen_.printNumber(v); }
    NV_ALWAYS_INLINE void printUsing(std::string_view format, double v) {
        screen_.printUsing(format, v);
    }
    NV_ALWAYS_INLINE void pset(double x, double y, std::optional<int> colour = {}) {
        screen_.pset(x, y, colour);
    }
    NV_ALWAYS_INLINE void preset(double x, double y) { screen_.preset(x, y); }
    NV_ALWAYS_INLINE void circle(double x, double y, double r, std::optional<int> colour = {},
                                 std::optional<double> start = {}, std::optional<double> end = {},
                                 std::optional<double> aspect = {}) {
        screen_.circle(x, y, r, colour, start, end, aspect);
    }
    NV_ALWAYS_INLINE void draw(std::string_view commands) { screen_.draw(commands); }
    NV_ALWAYS_INLINE void paint(double x, double y, int paintColour,
                                std::optional<int> borderColour = {}) {
        screen_.paint(x, y, paintColour, borderColour);
    }
    NV_ALWAYS_INLINE void getBlock(int x1, int y1, int x2, int y2, ScreenBlock& block) const {
        screen_.getBlock(x1, y1, x2, y2, block);
    }
    NV_ALWAYS_INLINE void putBlock(int x, int y, const ScreenBlock& block) {
        screen_.putBlock(x, y, block);
    }

    // Text at a place: with no line end, or followed by one.
    NV_ALWAYS_INLINE void printAt(int row, int column, std::string_view s) {
        screen_.locate(row, column);
        screen_.printText(s);
    }
    NV_ALWAYS_INLINE void printLineAt(int row, int column, std::string_view s) {
        printAt(row, column, s);
        screen_.newLine();
    }

    // keyboard, time and sound
    std::string inkey();
    // Keys typed on the user's behalf (an observation given up front): kept
    // until releaseTypedKeys, then read before any key of the Input, one a
    // poll; the Input hears when the last has been read.
    void typeAhead(std::vector<std::string> keys);
    void releaseTypedKeys();
    // Polls until a key arrives and gives it.
    std::string waitKey();
    void pause(int ms) { input_.pause(screen_, ms); }
    void beep() { output_.beep(); }
    void sound(double hertz, double ticks) { output_.tone(hertz, ticks); }

    // files
    void openFile(char mode, int number, const std::string& name) {
        files_.openFile(mode, number, name);
    }
    void closeAll() { files_.closeAll(); }
    double inputNumber(int n) { return files_.inputNumber(n); }
    std::string inputString(int n) { return files_.inputString(n); }
    std::string lineInput(int n) { return files_.lineInput(n); }
    void writeNumber(int n, double v) { files_.writeNumber(n, v); }
    void writeComma(int n) { files_.writeComma(n); }
    void writeLineEnd(int n) { files_.writeLineEnd(n); }

    // Closes all files and ends the program (throws ProgramExit{0}).
    [[noreturn]] void endProgram();

    // Shows a program error: on standard error and on the screen until a key
    // is pressed (the Output decides how), then the run exits with status 1.
    void showError(const std::string& message);

private:
    std::vector<std::string> held_;
    std::vector<std::string> typed_;  // read from nextTyped_ on
    std::size_t nextTyped_ = 0;
    VirtualScreen screen_;
    Input& input_;
    Output& output_;
    FileService& files_;
};

}  // namespace nv
