// noctivisora-chart --planisphere: the kit to print for a latitude, or the
// assembled card set to a moment with the stars its window shows.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "startup/ChartCommand.h"

namespace nv {

// The whole command for a checked request; the status as runChartCommand's.
int runPlanisphereCommand(const ChartRequest& request, const char* programPath, std::ostream& out,
                          std::ostream& err, const PdfWriter& pdf);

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

// Writes a file through a temporary one in the same folder renamed over it,
// so it is replaced whole or not at all.
bool writeWholeFile(const std::string& file, const std::string& text);

// The pages as a PDF through the writer, saying on err what went wrong; 0, or
// 1 when the file could not be written, 2 when this build has no writer.
int writePdfFile(const PdfWriter& pdf, const std::vector<std::string>& pages,
                 const std::string& file, std::ostream& err);

}  // namespace nv
