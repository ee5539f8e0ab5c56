#include "platform/Output.h"

#include <cstdio>

namespace nv {

namespace {

// A number as the log prints it: 1000, 18.2, 0.5.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

}  // namespace

std::string toneEvent(double hertz, double ticks) {
    return "tone " + number(hertz) + " " + number(ticks);
}

}  // namespace nv
