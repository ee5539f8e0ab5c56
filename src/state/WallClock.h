// The clock on the wall: what the clocks of the observation's time zone read,
// for the panel's official time and the tonight list, when the observation
// came with a zone (a --zone, a --clock time, a place by name, the clock of
// the system or the page). The zone rules are the host's: the tz database
// natively, the browser's Intl in the page; this is only how they are asked.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ephemeris/Ephemeris.h"

namespace nv {

// A zone's reading at a moment.
struct ZoneReading {
    std::int64_t year = 2000;
    int month = 1, day = 1;                // the zone's date
    int hour = 0, minute = 0, second = 0;  // its time of day
    int offset = 0;       // UTC offset in force, seconds, east positive
    bool summer = false;  // summer (daylight-saving) time in force
};

// The reading of one zone at a moment (seconds of UT since 1970-01-01 00:00);
// nothing where the zone's rules are not known (years outside its tables).
using ZoneReader = std::function<std::optional<ZoneReading>(std::int64_t unixSeconds)>;

// The zones whose official time the panel gives as Spain's: Spain's own.
inline bool isSpanishZone(const std::string& zone) {
    return zone == "Europe/Madrid" || zone == "Atlantic/Canary" || zone == "Africa/Ceuta";
}

struct WallClock {
    std::string zone;  // the tz database's name; empty: no zone came with the observation
    ZoneReader read;   // its clocks (empty with no zone)
    // The observation the zone came with, as the data entry leaves it, and
    // its moment to the second.
    Observation observation;
    std::int64_t unixSeconds = 0;
    // Set by each chart: whether it is that observation's (a person may type
    // another at the entry, which has no zone) and its solar time, from which
    // a time-lapse counts its hours.
    bool onChart = false;
    double chartSolarHours = 0;

    // The panel gives this zone's official time rather than Spain's.
    bool ownPanel() const { return onChart && read && !isSpanishZone(zone); }
    // The moment of the chart on the screen, at a solar time reached from it.
    std::int64_t momentAt(double solarHours) const {
        return unixSeconds + std::llround((solarHours - chartSolarHours) * 3600);
    }
};

// Whether two observations are the same answers of the data entry.
inline bool sameObservation(const Observation& a, const Observation& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year && a.hour == b.hour &&
           a.minute == b.minute && a.latitudeDegrees == b.latitudeDegrees &&
           a.latitudeMinutes == b.latitudeMinutes && a.longitude == b.longitude &&
           a.longitudeMinutes == b.longitudeMinutes;
}

}  // namespace nv
