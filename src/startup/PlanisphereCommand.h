// noctivisora-chart --planisphere: the kit to print for a latitude, or the
// assembled card set to a moment with the stars its window shows.
#pragma once

#include <string>
#include <vector>

#include "startup/ChartCommand.h"

namespace nv {

// The kit's pages for a checked --planisphere request (wheel and holder, or
// the card set to its moment), and with --csv the stars seen through the
// card's window. Throws ProgramError when the data files cannot be read.
void drawKit(const ChartRequest& request, const char* programPath,
             std::vector<std::string>& pages, std::string& windowCsv);

// The kit's pages (wheel, holder) for the latitude of the chart the program
// last drew; none before a chart or outside the latitudes a card serves.
std::vector<std::string> kitPagesForChart(const Program& program, Paper paper = Paper::A4);

// The same for a latitude in radians, as the chart step computes it; none
// outside the latitudes a card serves.
std::vector<std::string> kitPagesForLatitude(const Tables& tables, double latitudeRad,
                                             Paper paper = Paper::A4);

// Whether a card serves the latitude (radians): 10 to 85 degrees, north or south.
bool kitServesLatitude(double latitudeRad);

// The file the holder's page goes to beside the wheel's: "kit.svg" gives
// "kit-soporte.svg".
std::string holderPageFile(const std::string& wheelFile);

// "40° 25′ N" from the latitude as typed.
std::string latitudeText(const Observation& obs);

}  // namespace nv
