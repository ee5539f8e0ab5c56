// The replay's keys: a key script on a virtual clock in milliseconds.
// Nothing waits in real time.
//
// The clock advances by the length of every pause and by 1 ms for every poll
// that finds no key. Each key of the script arrives 100 ms after the step
// before it was taken, plus the waits written between them; keys that arrive
// during a pause wait in the keyboard buffer, as on a PC, so the program's
// discard loops drop keys typed during a long pause but not the next scripted
// key. A snapshot point (SNAP name) is passed to the Output at the first poll
// or pause after its waits have passed and the keys before it have been read
// by the program. When the script is used up and 5 s pass without a key, the
// run ends: the Output hears programEnded, then ProgramExit{0} is thrown.
//
// The script is read one step at a time as the run goes (a long string costs
// nothing per character), after one pass that finds any error in it first.
// While the program only waits (waitKey, pause) the clock jumps to the next
// moment a step is due, so a long WAIT costs nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Input.h"
#include "platform/KeyScript.h"
#include "platform/Output.h"

namespace nv {

class ScriptedKeys : public Input {
public:
    static constexpr int kKeyDelayMs = kScriptKeyDelayMs;
    static constexpr int kIdleEndMs = 5000;
    static constexpr std::size_t kKeyBufferSize = kScriptKeyBufferSize;

    // Throws ScriptError when the script cannot be read. The snapshot
    // points, the script's own events (a key dropped) and the idle end go to
    // output, which is only kept here, not used, until the first call.
    ScriptedKeys(std::string_view script, Output& output);
    ScriptedKeys(const ScriptedKeys&) = delete;
    ScriptedKeys& operator=(const ScriptedKeys&) = delete;

    std::string pollKey(const VirtualScreen& screen) override;
    std::string waitKey(const VirtualScreen& screen) override;
    void pause(const VirtualScreen& screen, int ms) override;

    // The script waits for the keys typed on the user's behalf: its steps
    // start, as from the start of a run, once the program has read them.
    void holdScriptForTypedKeys() { held_ = true; }
    void typedKeysRead() override;

    std::int64_t clock() const { return clock_; }
    bool scriptFinished() const { return !pending_; }

private:
    void takeDueSteps(const VirtualScreen& screen);
    void endIfIdle(const VirtualScreen& screen);
    // The first clock from now at which a step can be taken or the run can
    // end as idle; the clock can jump there when the program only waits.
    std::int64_t nextChange() const;
    // Reads the step after the current one into pending_.
    void advance();

    std::string script_;
    KeyScriptReader reader_;
    Output& output_;
    std::optional<ScriptStep> pending_;
    std::int64_t clock_ = 0;
    std::int64_t stepBase_ = 0;      // when the last step was taken
    std::int64_t lastActivity_ = 0;  // last step taken or key read
    std::deque<std::string> buffer_;
    bool held_ = false;
};

}  // namespace nv
