// The classic Sun, Moon and planets: orbital elements for a moment, the
// orbit solved, the ecliptic turned onto the equator. Pure functions of
// plain values.
#pragma once

#include <array>

#include "ephemeris/Ephemeris.h"

namespace nv {

// a in AU, e, the angles in radians.
Orbit solveOrbit(double a, double e, double meanAnomaly, double perihelionLongitude);
// lambda and beta in radians.
Equatorial eclipticToEquatorial(double lambda, double beta, double cosEps, double sinEps);
// The inclination and the node's longitude in radians.
Ecliptic planetToEcliptic(const Orbit& orbit, double inclination, double nodeLongitude,
                          const SunState& sun);
// Orbital elements for T Julian centuries since 1900 January 0.5; A is the
// long-period argument of Jupiter and Saturn (longPeriodArgument).
OrbitalElements sunElements(double centuries);
double obliquity(double centuries);
double longPeriodArgument(double centuries);
OrbitalElements mercuryElements(double centuries);
OrbitalElements venusElements(double centuries);
OrbitalElements marsElements(double centuries);
OrbitalElements jupiterElements(double centuries, double longPeriodA);
OrbitalElements saturnElements(double centuries, double longPeriodA);
// The Sun for T centuries; fills the state kept for the Moon and planets.
Equatorial computeSun(double centuries, SunState& sun);
Equatorial computeMoon(double centuries, const SunState& sun);
// Mercury, Venus, Mars, Jupiter, Saturn in this order (objects 3..7).
std::array<Equatorial, 5> computePlanets(double centuries, const SunState& sun);
// 0 new, 1 first quarter, 2 full, -1 last quarter.
int computeMoonPhase(double moonRightAscension, double sunRightAscension);

}  // namespace nv
