// What a night brings: the rising, transit and setting of the seven bodies
// and the Sun's twilights, found in the precise sky.
#pragma once

#include <vector>

namespace nv::precise {

enum class EventKind {
    rise,
    transit,
    set,
    civilDusk,
    nauticalDusk,
    astronomicalDusk,
    astronomicalDawn,
    nauticalDawn,
    civilDawn,
    alwaysUp,
    neverUp,
};

// The event's name in lists: "rise", "transit", "set", "civil_dusk",
// "nautical_dusk", "astronomical_dusk", "astronomical_dawn", "nautical_dawn",
// "civil_dawn", "always_up", "never_up".
const char* eventName(EventKind kind);

struct SkyEvent {
    int body = 0;               // 1 the Moon, 2 the Sun, 3..7 the planets
    EventKind kind = EventKind::rise;
    double julianDayUt = 0;     // the moment (UT1); the window's start for alwaysUp, neverUp
    double altitude = 0;        // radians, topocentric, no refraction
    double azimuth = 0;         // radians from north through east
    double illuminated = -1;    // the Moon's illuminated fraction 0..1; -1 for the others
};

// The altitude of the body's centre at which its upper limb touches the
// horizon seen through the standard 34' of refraction (radians): the Sun
// -0.8333 deg, the planets -0.5667 deg, the Moon from its topocentric
// semidiameter. In: the body and its distance from the observer (AU).
double horizonAltitude(int body, double distanceAu);

// Every event of the body in [start, start + 1 day): rise and set (the
// upper limb, 34' of refraction; the Moon with its parallax and
// semidiameter), transit (the topocentric hour angle passing 0), and for
// the Sun the dusks and dawns at -6, -12 and -18 degrees. A body that neither
// rises nor sets in the window gets one alwaysUp or neverUp event instead.
// In: the window's start (JD UT1), geodetic latitude (radians), longitude
// in degrees west positive. Result: the events in time order, to a second.
// Every crossing is found however brief (a Sun that dips under the horizon
// for three minutes sets and rises): the culminations bracket the altitude's
// extrema, between which it crosses each line at most once; alwaysUp and
// neverUp only when every extremum lies on one side of the horizon.
// Reference: Meeus ch. 15 (the conventions); the culminations and crossings
// by bisection, the extrema by golden-section search.
std::vector<SkyEvent> bodyEvents(int body, double startJulianDayUt, double geodeticLatitude,
                                 double longitudeWestDegrees);

}  // namespace nv::precise
