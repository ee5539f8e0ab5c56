// Rising, transit, setting and twilight in the precise sky. The hour angle
// grows steadily, so the culminations are found by bracketing its passages
// through 0 and pi; the altitude has one extremum near each culmination,
// found by golden-section search, and between two extrema it only rises or
// only falls, so each crossing of a line lies between two of them, however
// briefly the body stays on the other side, and is closed on by bisection.
#include "ephemeris/Events.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ephemeris/PreciseSky.h"

namespace nv::precise {

namespace {

constexpr double kSunRadiusKm = 695700;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kRefractionAtHorizon = 34.0 / 60 * kDegree;
constexpr double kSecond = 1.0 / 86400;
// The hour angle is sampled every two hours (30 degrees, less than the half
// turn between culminations). Each culmination's extremum is looked for
// from halfway to the culmination before to halfway to the one after, where
// the hour angle is within 90 degrees of the culmination's: there the
// altitude has one extremum at most (its rate is the declination's drift
// against the diurnal motion's, k sin H, which meets a steady drift once in
// such a half turn). The culminations are found from half a day before the
// window to half a day after it, so that every part of it has its own.
constexpr double kHourAngleStep = 2.0 / 24;
constexpr double kAround = 0.5;

struct Sampler {
    int body;
    double latitude;
    double longitudeWest;
    Place at(double jd) const { return bodyPlace(makeSite(jd, latitude, longitudeWest), body); }
    // The topocentric hour angle, -pi..pi.
    double hourAngle(double jd) const {
        const Site site = makeSite(jd, latitude, longitudeWest);
        return std::remainder(site.localSidereal - bodyPlace(site, body).rightAscension, kTwoPi);
    }
};

// The zero of f between a and b (f(a), f(b) of opposite signs), to half a second.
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

// Where f is largest in [a, b] when it has one maximum there (or is
// monotonic: then an end), to a fraction of a second. Golden-section search.
double argMax(const std::function<double(double)>& f, double a, double b) {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double c = b - r * (b - a);
    double d = a + r * (b - a);
    double fc = f(c);
    double fd = f(d);
    while (b - a > 0.2 * kSecond) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - r * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + r * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2;
}

struct Culmination {
    double julianDayUt;
    bool upper;  // the hour angle passing 0; otherwise pi (the lower culmination)
};

// The culminations in [from, to] in time order.
std::vector<Culmination> culminations(const Sampler& s, double from, double to) {
    std::vector<Culmination> found;
    // The hour angle unwrapped: it only grows, by less than pi a step.
    double t0 = from;
    double h0 = s.hourAngle(t0);
    while (t0 < to) {
        const double t1 = std::min(t0 + kHourAngleStep, to);
        const double h1 = h0 + std::remainder(s.hourAngle(t1) - h0, kTwoPi);
        // A multiple of pi passed between the two.
        const double k = std::floor(h1 / kPi);
        if (k * kPi > h0) {
            const bool upper = std::fmod(std::fabs(k), 2.0) == 0;
            const double target = k * kPi;
            const auto past = [&](double jd) {
                return std::remainder(s.hourAngle(jd) - target, kTwoPi);
            };
            found.push_back({bisect(past, t0, t1), upper});
        }
        t0 = t1;
        h0 = h1;
    }
    return found;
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

// The window's ends and the altitude's extrema inside it, in time order:
// between two of them the altitude only rises or only falls. In: the
// culminations from kAround before the window to as long after it (one a
// little outside may have its extremum inside).
std::vector<double> monotonicPieces(const Sampler& s, double start,
                                    const std::vector<Culmination>& around) {
    const double end = start + 1;
    std::vector<double> points{start};
    const auto altitude = [&](double jd) { return s.at(jd).horizontal.altitude; };
    const auto depth = [&](double jd) { return -s.at(jd).horizontal.altitude; };
    for (std::size_t i = 0; i < around.size(); ++i) {
        const Culmination& c = around[i];
        const double before = i > 0 ? around[i - 1].julianDayUt : c.julianDayUt - 0.25;
        const double after =
            i + 1 < around.size() ? around[i + 1].julianDayUt : c.julianDayUt + 0.25;
        const double a = std::max((before + c.julianDayUt) / 2, start);
        const double b = std::min((c.julianDayUt + after) / 2, end);
        if (!(a < b)) continue;
        const double t = c.upper ? argMax(altitude, a, b) : argMax(depth, a, b);
        if (t > start && t < end) points.push_back(t);
    }
    points.push_back(end);
    std::sort(points.begin(), points.end());
    return points;
}

// Each crossing of f through zero in the window, upward and downward: at
// most one between two consecutive points, where f is monotonic.
void crossings(const std::function<double(double)>& f, const std::vector<double>& points,
               std::vector<double>& upward, std::vector<double>& downward) {
    double f0 = f(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double f1 = f(points[i]);
        if ((f0 < 0) != (f1 < 0)) {
            const double t = bisect(f, points[i - 1], points[i]);
            if (t < points.back()) (f0 < 0 ? upward : downward).push_back(t);
        }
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
    const double end = startJulianDayUt + 1;
    const std::vector<Culmination> around =
        culminations(s, startJulianDayUt - kAround, end + kAround);
    const std::vector<double> points = monotonicPieces(s, startJulianDayUt, around);

    // Rising and setting: the upper limb against the refracted horizon. With
    // neither, every extremum lies on one side of it.
    const auto limb = [&](double jd) {
        const Place p = s.at(jd);
        return p.horizontal.altitude - horizonAltitude(body, p.distanceAu);
    };
    std::vector<double> rises;
    std::vector<double> sets;
    crossings(limb, points, rises, sets);
    for (double t : rises) events.push_back(eventAt(s, EventKind::rise, t));
    for (double t : sets) events.push_back(eventAt(s, EventKind::set, t));
    if (rises.empty() && sets.empty()) {
        SkyEvent e = eventAt(s, EventKind::neverUp, startJulianDayUt);
        if (limb(startJulianDayUt) >= 0) e.kind = EventKind::alwaysUp;
        events.push_back(e);
    }

    // Transit: the upper culminations in the window.
    for (const Culmination& c : around) {
        if (c.upper && c.julianDayUt >= startJulianDayUt && c.julianDayUt < end) {
            events.push_back(eventAt(s, EventKind::transit, c.julianDayUt));
        }
    }

    if (body == 2) {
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
            crossings(depth, points, dawns, dusks);
            for (double t : dusks) events.push_back(eventAt(s, twilight.dusk, t));
            for (double t : dawns) events.push_back(eventAt(s, twilight.dawn, t));
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const SkyEvent& a, const SkyEvent& b) {
        return a.julianDayUt < b.julianDayUt;
    });
    return events;
}

}  // namespace nv::precise
