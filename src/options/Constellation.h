// Option 4, locating a constellation: the pieces that need no screen.
#pragma once

#include <array>
#include <string>

#include "state/Program.h"

namespace nv {

// The catalogue stars run from the brightest down; those up to this object
// are the ones brighter than magnitude 3.5.
inline constexpr int kBrightStarLimit = 293;

// The constellation number for a typed value: 0 when it is outside 1..88,
// else the nearest whole number (an exact half to the even neighbour).
int constellationNumberFromInput(double typed);

// The visible members of one constellation on the chart on the screen.
struct ConstellationMembers {
    // Room for every object of the catalogue, so no visible member is ever
    // dropped however many the chart holds.
    std::array<int, kObjectCount + 1> memberList{};  // 1..foundCount
    int foundCount = 0;
    bool memberSeen = false;  // a member was examined, on the chart or not
};

// Collects the members among the chart's objects and, unless the whole-sky
// chart already shows more than 10, among the catalogue's bright stars not
// yet on the chart. Those are projected; on an enlarged chart they also pass
// through the zones of every level, so that they stand where the enlarged
// chart would draw them, and are left out when they fall outside it.
ConstellationMembers collectMembers(Program& program, const std::string& abbreviation);

}  // namespace nv
