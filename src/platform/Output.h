// Where the screen and the sound go: the window (SdlBackend, sdl/), the
// page's canvas and Web Audio (WebBackend, web/), the replay's snapshots and
// event log (ReplayRecord, headless/) and, for the programs that show
// nothing, NullOutput (NullHost.h). The screen itself is drawn in the
// Platform's VirtualScreen; an Output shows it when its Input's time says so.
#pragma once

#include <string>

namespace nv {

class VirtualScreen;

// A tone's length is given in the PC clock's ticks, 18.2 a second.
inline constexpr double kTicksPerSecond = 18.2;

// A tone as a run's event log writes it: "tone 1000 1", "tone 440 18.2".
std::string toneEvent(double hertz, double ticks);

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

    // An error the program shows, already on the screen and on standard
    // error. Where someone reads the screen (the window, the page) it stays
    // until a key is pressed or the window is closed; elsewhere this returns
    // at once.
    virtual void reportError(const VirtualScreen& screen, const std::string& text) = 0;

    // Called just before the run unwinds, with the last screen: after
    // endProgram and after an error report.
    virtual void programEnded(const VirtualScreen& screen) { (void)screen; }
};

}  // namespace nv
