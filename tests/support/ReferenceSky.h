// Independent, more precise references for the bodies and the sidereal
// angle: the Sun from the standard low-precision solar formulae (0.01 deg),
// the Moon from the main terms of the modern lunar series (Meeus, chapter 47,
// about 0.01 deg with the terms kept), the planets from the J2000 Keplerian
// elements with their rates (Standish, for 1800-2050), solved to convergence
// and precessed to the equinox of date, and the mean sidereal time from its
// standard polynomial. ReferenceSkyTest checks each against a published
// worked example.
#pragma once

#include <numbers>

namespace nv::test {

inline constexpr double kDeg = std::numbers::pi / 180;

struct RaDec {
    double ra = 0, dec = 0;  // radians
};

// Julian Date at 0 h UT of a Gregorian calendar date, by the usual
// year-from-March reckoning (an independent day count).
double julianDate(int year, int month, double day);

// Ecliptic longitude and latitude to the equator, all in degrees.
RaDec eclipticToRaDec(double lambdaDeg, double betaDeg, double epsDeg);
// Mean obliquity of date, degrees; t in Julian centuries from J2000.
double meanObliquity(double t);

// The Sun, apparent of date.
RaDec referenceSun(double jd);
// The Moon, geometric of date: ecliptic longitude and latitude in degrees,
// and the same on the equator.
void referenceMoonEcliptic(double jd, double& lambda, double& beta);
RaDec referenceMoon(double jd);

// J2000 elements and rates per century: a, e, I, L, long. perihelion, node.
struct J2000Elements {
    double a, e, i, l, w, node;
    double da, de, di, dl, dw, dnode;
};
extern const J2000Elements kMercury, kVenus, kEarth, kMars, kJupiter, kSaturn;

// A planet geometric of date: geocentric J2000 ecliptic place, the longitude
// moved by the general precession (5029.0966" a century), then to the equator
// with the obliquity of date.
RaDec referencePlanet(const J2000Elements& k, double jd);

// Local mean sidereal angle, radians; longitude west positive in degrees.
double referenceSidereal(double jdUt, double longitudeWest);

// Great-circle distance in degrees.
double separation(const RaDec& a, const RaDec& b);

// Hours, minutes and seconds of right ascension in radians.
double raHours(double hours, double minutes, double seconds);

}  // namespace nv::test
