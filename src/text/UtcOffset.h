// A UTC offset (seconds, east positive) written out: as ISO 8601 writes it
// beside a time ("+02:00"), and as the panel and the printed card label a
// zone ("UTC+2").
#pragma once

#include <string>

namespace nv {

// "+02:00", "-03:00", "+05:45", with seconds when it has them ("-00:14:44",
// a local mean time). Reference: ISO 8601's extended format of a UTC offset.
std::string isoOffset(int offset);

// "UTC+1", "UTC-3", "UTC+5:45", "UTC-0:14:44": hours without a leading zero,
// minutes and seconds only when they are not 0.
std::string utcOffsetLabel(int offset);

}  // namespace nv
