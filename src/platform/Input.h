// Where keys and time come from, as the program asks for them: a key poll,
// a wait for a key, a pause. Implemented by the replay's key script on its
// virtual clock (ScriptedKeys, headless/), the window's events (SdlBackend,
// sdl/), the page's keyboard (WebBackend, web/) and, for the programs that
// read no keys, NullInput (NullHost.h).
//
// Every call gets the screen as the program has left it: a source whose
// time drives a display (the window, the page, the script's snapshot
// points) shows it there while the program waits.
#pragma once

#include <string>

namespace nv {

class VirtualScreen;

class Input {
public:
    virtual ~Input() = default;

    // One keyboard poll: "" when no key waits, one UTF-8 character for an
    // ordinary key, a zero byte and the scan code for an extended key.
    // May throw ProgramExit when the user closes the window or the keys
    // have run out.
    virtual std::string pollKey(const VirtualScreen& screen) = 0;

    // Polls until a key arrives and gives it. A source with a virtual clock
    // may let the time it would spend polling pass in one step.
    virtual std::string waitKey(const VirtualScreen& screen) {
        for (;;) {
            std::string key = pollKey(screen);
            if (!key.empty()) return key;
        }
    }

    // Lets about ms milliseconds pass while keeping the display responsive.
    virtual void pause(const VirtualScreen& screen, int ms) = 0;

    // Called when the program has read the last of the keys typed on the
    // user's behalf (Platform::typeAhead).
    virtual void typedKeysRead() {}
};

}  // namespace nv
