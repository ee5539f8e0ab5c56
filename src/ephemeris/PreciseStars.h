// The stars of the precise sky placed on the chart in one batch, straight
// from their catalogue directions and the site.
#pragma once

#include <cstddef>

#include "ephemeris/Projection.h"
#include "ephemeris/PreciseSky.h"

namespace nv::precise {

// A star's place on the chart straight from its catalogue unit vector: the
// site's one turn into (north, east, up) plus the aberration, then the
// zenith distance z from the vector's up and across parts by the batch's
// arctangent polynomial and the point at 10000 z / PI from the chart's
// centre in the azimuth's direction, east on the left, as the chart's
// projection (Projection.cpp) places an object of that altitude and azimuth.
// In: the site, the catalogue directions. Out: each job's chartX and chartY
// (chartX kNotOnChart below the horizon, chartY then left as it was); the
// jobs' other fields are not used. Reference: ERFA eraAtci13 + eraAtioq
// without refraction, folded into one matrix.
void projectStars(const Site& site, const Vector3* catalogueDirections, ProjectionJob* jobs,
                  std::size_t count);

}  // namespace nv::precise
