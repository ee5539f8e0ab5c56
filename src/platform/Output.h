// Where the screen and the sound go: the window (SdlBackend, sdl/), the
// page's canvas and Web Audio (WebBackend, web/), the replay's snapshots and
// event log (HeadlessBackend, headless/) and, for the programs that show
// nothing, NullOutput (NullHost.h). The screen itself is drawn in the
// Platform's VirtualScreen; an Output shows it when its Input's time says so.
#pragma once

#include <string>

namespace nv {

class VirtualScreen;

class Output {
public:
    virtual ~Output() = default;

    // Queues a note: frequency in hertz, duration in clock ticks (18.2 a second).
    virtual void tone(double hertz, double ticks) = 0;
    virtual void beep() = 0;

    // Notes an event of the run for the record: a file opened or written
    // ("open I ASTBRIL", "write ESCL"), a key a script could not type.
    virtual void logEvent(const std::string& what) { (void)what; }

    // A moment a key script names (SNAP name), with the screen as it is then.
    virtual void snapshotPoint(const VirtualScreen& screen, const std::string& name) {
        (void)screen;
        (void)name;
    }

    // An error the program shows (already on the screen and on standard
    // error), before the Input waits for it to be seen.
    virtual void reportError(const VirtualScreen& screen, const std::string& text) = 0;

    // Called just before the run unwinds, with the last screen: after
    // endProgram and after an error report has been seen.
    virtual void programEnded(const VirtualScreen& screen) { (void)screen; }
};

}  // namespace nv
