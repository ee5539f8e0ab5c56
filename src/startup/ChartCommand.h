// noctivisora-chart: the chart for a date, a solar time and a place given on
// the command line, written as a PNG picture, an SVG page and a CSV list.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "chart/Export.h"
#include "chart/Planisphere.h"
#include "ephemeris/Ephemeris.h"
#include "startup/ObservationArgs.h"

namespace nv {

struct ChartRequest {
    Observation observation;  // as the data entry leaves it
    WallClock wallClock;      // the zone it came with, if any
    ExactMoment exactMoment;  // its moment to the second, if it came with one
    std::string pngFile;
    int pngScale = 0;  // 0: the 640 x 200 screen; N: 640 N x 480 N at 4:3
    std::string svgFile;
    SvgBackground background = SvgBackground::White;
    std::string csvFile;  // "-" for standard output
    bool night = false;   // the PNG in night colours, the SVG red on black
    std::string pdfFile;  // the SVG drawing as a PDF
    // The planisphere kit for the latitude (with a date and a time: the
    // assembled card set to that moment; the longitude is then optional).
    bool planisphere = false;
    bool planisphereSet = false;
    bool kitClock = false;    // the holder's hours in the zone's clock (a longitude and a zone)
    Paper paper = Paper::A4;
    bool precise = false;     // the chart in the precise sky
    bool refraction = false;  // with refraction (only in the precise sky)
    std::string tonightFile;  // the night's events ("-" for standard output)
    std::string describeFile; // the sky in words ("-" for standard output)
    std::optional<std::string> placesQuery;  // --places: list the matches instead
    bool help = false;
    bool version = false;
};

// The arguments without the program's name; on a mistake, error names the
// argument and what is wrong with it, and the request is empty.
std::optional<ChartRequest> parseChartArguments(const std::vector<std::string>& args,
                                                std::string& error,
                                                const ObservationSources& sources = {});

// The outputs a request writes, in the order they are written: the option
// that names each and its file ("-" for standard output), the files an
// output writes beside its own included (the kit's holder page).
struct NamedOutput {
    std::string option;  // "--svg", or "the holder page of --svg" for a file beside it
    std::string name;
};
std::vector<NamedOutput> requestOutputs(const ChartRequest& request);

// SVG pages drawn as the bytes of one PDF; on a failure error says why.
// Given by the executable when it has a renderer.
using PdfWriter = std::function<bool(const std::vector<std::string>& svgPages,
                                     std::string& pdf, std::string& error)>;

// The whole command: 0 when everything asked for was written, 2 for bad
// arguments, 1 when the data files or an output cannot be used.
int runChartCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                    const PdfWriter& pdf = {});

// The exporter's usage text (--help), its outputs' lines from the table of
// outputs.
const std::string& chartUsage();

}  // namespace nv
