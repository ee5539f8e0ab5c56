#include "platform/NullHost.h"

#include "platform/Errors.h"

namespace nv {

std::string NullInput::pollKey(const VirtualScreen& screen) {
    (void)screen;
    if (++polls_ >= kPollsToEnd) throw ProgramExit{0};
    return {};
}

std::string NullInput::waitKey(const VirtualScreen& screen) {
    (void)screen;
    throw ProgramExit{0};
}

void NullInput::pause(const VirtualScreen& screen, int ms) {
    (void)screen;
    (void)ms;
}

void NullOutput::tone(double hertz, double ticks) {
    (void)hertz;
    (void)ticks;
}

void NullOutput::beep() {}

void NullOutput::reportError(const VirtualScreen& screen, const std::string& text) {
    (void)screen;
    (void)text;
}

}  // namespace nv
