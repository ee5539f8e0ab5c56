// The window backend: the 640 x 200 screen in a resizable SDL2 window at a
// 4:3 display aspect inside the border colour, keys as a PC gives them, and
// tones as a square wave through the sound device (silent when there is none).
// Alt+Enter or F11 switches between a window and the full screen; Alt+N
// turns night colours on and off (every colour a red of its brightness, in
// the window and in its pictures), saved in the settings file;
// PrintScreen or Ctrl+S saves the screen as a PNG picture; closing the window
// ends the program.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"
#include "platform/Settings.h"

namespace nv {

class SdlBackend : public Backend {
public:
    struct Options {
        std::string title = "Noctivisora";
        bool sound = true;
        // The GPU renderer instead of the software one (more threads and
        // memory, the same pixels).
        bool gpu = false;
        // The settings as the program read them at its start: night colours
        // start as settings.night.
        Settings settings;
        // Where a change of night colours is saved (its own line of the
        // settings file); none: nothing is kept.
        std::optional<std::filesystem::path> settingsFolder;
    };

    // Opens the window; throws std::runtime_error when there is no display
    // (SDL falling back to its offscreen or dummy driver without being asked
    // to through SDL_VIDEODRIVER counts as none).
    SdlBackend();
    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::string pollKey(const VirtualScreen& screen) override;
    void pause(const VirtualScreen& screen, int ms) override;
    void tone(double hertz, double ticks) override;
    void beep() override;
    void reportError(const VirtualScreen& screen, const std::string& text) override;

    bool nightColours() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nv
