// Rising, transit, setting and twilight in the precise sky, by sampling the
// window every ten minutes and closing on each crossing by bisection.
#include "ephemeris/Events.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ephemeris/PreciseSky.h"

namespace nv::precise {

namespace {

constexpr double kSunRadiusKm = 695700;
constexpr double kMoonRadiusKm = 1737.4;
// Thirty-four arcminutes, about 0.567 degrees, held in radians; horizonAltitude subtracts it for
// each body.
constexpr double kRefractionAtHorizon = 34.0 / 60 * kDegree;
constexpr int kSamples = 144;           // ten minutes apart
constexpr double kSecond = 1.0 / 86400;

// Fixes the body and the observer's place so that the search functions depend on time alone; the
// site is built anew for each instant.
struct Sampler {
    int body;
    double latitude;
    double longitudeWest;
    Place at(double jd) const { return bodyPlace(makeSite(jd, latitude, longitudeWest), body); }
};

// The zero of f between a (f < 0 side given by its sign) and b, to a second.
double bisect(const std::function<double(double)>& f, double a, double b) {
    // Only the sign at a is kept, so the same loop closes on a rising or a falling zero. The
    // caller must pass ends of opposite sign.
    const double fa = f(a);
    // A ten-minute step is 600 s, so eleven halvings bring it to about 0.29 s, and the midpoint
    // returned lies within 0.15 s of the sign change.
    while (b - a > 0.5 * kSecond) {
        const double m = (a + b) / 2;
        if ((f(m) < 0) == (fa < 0)) {
            a = m;
        } else {
            b = m;
        }
    }
    return (a + b) / 2;
}

SkyEvent eventAt(const Sampler& s, EventKind kind, double jd) {
    const Site site = makeSite(jd, s.latitude, s.longitudeWest);
    const Place place = bodyPlace(site, s.body);
    SkyEvent e;
    e.body = s.body;
    e.kind = kind;
    e.julianDayUt = jd;
    e.altitude = place.horizontal.altitude;
    e.azimuth = place.horizontal.azimuth;
    // For every other body the field keeps the default that SkyEvent gives it.
    if (s.body == 1) e.illuminated = moonIlluminatedFraction(site);
    return e;
}

// Each crossing of f through zero in the window, upward and downward.
void crossings(const std::function<double(double)>& f, double start, std::vector<double>& upward,
               std::vector<double>& downward, const std::function<bool(double, double)>& genuine) {
    double t0 = start;
    double f0 = f(t0);
    for (int i = 1; i <= kSamples; ++i) {
        // Counted from the start each time, so rounding does not build up over the 144 steps.
        const double t1 = start + static_cast<double>(i) / kSamples;
        const double f1 = f(t1);
        // Zero counts as not negative, so samples of -1, 0, 1 give one crossing, not two. Two
        // crossings inside one step leave the signs equal and are not found.
        if ((f0 < 0) != (f1 < 0) && genuine(f0, f1)) {
            const double t = bisect(f, t0, t1);
            if (t < start + 1) (f0 < 0 ? upward : downward).push_back(t);
        }
        t0 = t1;
        f0 = f1;
    }
}

}  // namespace

// The names are string literals, so the caller never frees them.
const char* eventName(EventKind kind) {
    switch (kind) {
        case EventKind::rise: return "rise";
        case EventKind::transit: return "transit";
        case EventKind::set: return "set";
        case EventKind::civilDusk: return "civil_dusk";
        case EventKind::nauticalDusk: return "nautical_dusk";
        case EventKind::astronomicalDusk: return "astronomical_dusk";
        case EventKind::astronomicalDawn: return "astronomical_dawn";
        case EventKind::nauticalDawn: return "nautical_dawn";
        case EventKind::civilDawn: return "civil_dawn";
        case EventKind::alwaysUp: return "always_up";
        case EventKind::neverUp: return "never_up";
    }
    return "";
}

// The altitude of the body's centre, in radians, when its upper limb touches the refracted
// horizon. For the Sun at 1 AU this is -0.567 - 0.267, about -0.833 degrees; bodies other than 1
// and 2 are treated as points.
double horizonAltitude(int body, double distanceAu) {
    const double distanceKm = distanceAu * kAuKm;
    double semidiameter = 0;
    if (body == 1) semidiameter = std::asin(kMoonRadiusKm / distanceKm);
    if (body == 2) semidiameter = std::asin(kSunRadiusKm / distanceKm);
    return -kRefractionAtHorizon - semidiameter;
}

std::vector<SkyEvent> bodyEvents(int body, double startJulianDayUt, double geodeticLatitude,
                                 double longitudeWestDegrees) {
    const Sampler s{body, geodeticLatitude, longitudeWestDegrees};
    std::vector<SkyEvent> events;
    const auto always = [](double, double) { return true; };

    // Rising and setting: the upper limb against the refracted horizon.
    const auto limb = [&](double jd) {
        // The distance is taken at the same instant as the altitude, so the semidiameter follows
        // the body through the day.
        const Place p = s.at(jd);
        return p.horizontal.altitude - horizonAltitude(body, p.distanceAu);
    };
    std::vector<double> rises;
    std::vector<double> sets;
    crossings(limb, startJulianDayUt, rises, sets, always);
    for (double t : rises) events.push_back(eventAt(s, EventKind::rise, t));
    for (double t : sets) events.push_back(eventAt(s, EventKind::set, t));
    // Without a crossing the limb stayed on one side at every sample, so its sign at the start
    // decides between the two kinds. The event carries the start time.
    if (rises.empty() && sets.empty()) {
        SkyEvent e = eventAt(s, EventKind::neverUp, startJulianDayUt);
        if (limb(startJulianDayUt) >= 0) e.kind = EventKind::alwaysUp;
        events.push_back(e);
    }

    // Transit: the hour angle from east (negative) to west (positive); its
    // jump from +pi to -pi at the lower culmination is no crossing.
    const auto hourAngle = [&](double jd) {
        const Site site = makeSite(jd, s.latitude, s.longitudeWest);
        // The remainder brings the angle into -pi..pi, whatever whole turns the two angles
        // contain.
        return std::remainder(site.localSidereal - bodyPlace(site, body).rightAscension, kTwoPi);
    };
    std::vector<double> transits;
    std::vector<double> lower;
    // Ten minutes move the hour angle by roughly 0.04 rad, so a transit passes the test, while a
    // jump from 3.12 to -3.12 differs by 6.24 and is refused.
    crossings(hourAngle, startJulianDayUt, transits, lower,
              [](double a, double b) { return std::fabs(a - b) < kPi; });
    for (double t : transits) events.push_back(eventAt(s, EventKind::transit, t));

    if (body == 2) {
        // These limits apply to the altitude of the centre, without the allowance of
        // horizonAltitude. A limit the Sun does not cross adds no event: if it sinks only to -15
        // degrees, the -18 pair is absent.
        const struct {
            double degrees;
            EventKind dusk, dawn;
        } twilights[] = {{-6, EventKind::civilDusk, EventKind::civilDawn},
                         {-12, EventKind::nauticalDusk, EventKind::nauticalDawn},
                         {-18, EventKind::astronomicalDusk, EventKind::astronomicalDawn}};
        for (const auto& twilight : twilights) {
            const auto depth = [&](double jd) {
                return s.at(jd).horizontal.altitude - twilight.degrees * kDegree;
            };
            std::vector<double> dawns;
            std::vector<double> dusks;
            crossings(depth, startJulianDayUt, dawns, dusks, always);
            for (double t : dusks) events.push_back(eventAt(s, twilight.dusk, t));
            for (double t : dawns) events.push_back(eventAt(s, twilight.dawn, t));
        }
    }
    // The events were gathered kind by kind and need ordering by time; equal times keep the order
    // in which they were added.
    std::stable_sort(events.begin(), events.end(), [](const SkyEvent& a, const SkyEvent& b) {
        return a.julianDayUt < b.julianDayUt;
    });
    return events;
}

}  // namespace nv::precise
