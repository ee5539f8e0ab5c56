// The host side of the platform: where the screen is shown, where keys come
// from, where tones go and how time passes. Two implementations: an SDL2
// window and a headless replay driven by a key script.
#pragma once

#include <string>

namespace nv {

class VirtualScreen;

class Backend {
public:
    virtual ~Backend() = default;

    // One keyboard poll: "" when no key waits, one UTF-8 character for an
    // ordinary key, a zero byte and the scan code for an extended key.
    // May throw ProgramExit when the user closes the window.
    virtual std::string pollKey(const VirtualScreen& screen) = 0;

    // Polls until a key arrives and gives it. A backend with a virtual clock
    // may let the time it would spend polling pass in one step.
    virtual std::string waitKey(const VirtualScreen& screen) {
        for (;;) {
            std::string key = pollKey(screen);
            if (!key.empty()) return key;
        }
    }

    // Waits about ms milliseconds while keeping the display responsive.
    virtual void pause(const VirtualScreen& screen, int ms) = 0;

    // Queues a note: frequency in hertz, duration in clock ticks (18.2 a second).
    virtual void tone(double hertz, double ticks) = 0;
    virtual void beep() = 0;

    // Notes a file event ("open I ASTBRIL", "write ESCL") for the record.
    virtual void fileEvent(const std::string& what) { (void)what; }

    // Called when the program has read the last of the keys typed on the
    // user's behalf (Platform::typeAhead).
    virtual void typedKeysRead() {}

    // Called by endProgram just before the run unwinds, with the last screen.
    virtual void programEnded(const VirtualScreen& screen) { (void)screen; }

    // Shows a program error to the user (the screen already shows it too).
    virtual void reportError(const VirtualScreen& screen, const std::string& text) = 0;
};

}  // namespace nv
