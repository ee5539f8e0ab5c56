#include "platform/Output.h"

#include "text/PrintfNumbers.h"

namespace nv {

// The numbers as the log prints them: 1000, 18.2, 0.5.
std::string toneEvent(double hertz, double ticks) {
    return "tone " + significantDigits(hertz, 10) + " " + significantDigits(ticks, 10);
}

}  // namespace nv
