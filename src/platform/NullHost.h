// The host of the programs that read no keys and show nothing: the chart
// exporter, the printable kit (its command and the page's module) and the
// icon tool. They draw in the Platform's VirtualScreen and read it back
// themselves; nothing goes to a window, a file or a speaker.
#pragma once

#include "platform/Output.h"
#include "platform/Input.h"

namespace nv {

// No key ever comes and no time passes. A pause returns at once and a poll
// finds nothing; a wait for a key, or the kPollsToEnd-th poll (a loop that
// waits by polling), ends the run with status 0 (ProgramExit), as
// a replay ends once its script is used up: a program that would wait for
// the user never hangs here.
class NullInput : public Input {
public:
    static constexpr int kPollsToEnd = 5000;

    std::string pollKey(const VirtualScreen& screen) override;
    std::string waitKey(const VirtualScreen& screen) override;
    void pause(const VirtualScreen& screen, int ms) override;

private:
    int polls_ = 0;
};

// Shows nothing and plays nothing; an error report is the program's own
// message on standard error.
class NullOutput : public Output {
public:
    void tone(double hertz, double ticks) override;
    void beep() override;
    void reportError(const VirtualScreen& screen, const std::string& text) override;
};

}  // namespace nv
