// The exporter's command line: the moment and the place as people write them,
// checked by the data entry's own rules, then the chart drawn as the program
// draws it and written in the formats asked for.
#include "startup/ChartCommand.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "catalogue/Tables.h"
#include "entry/ObservationEntry.h"
#include "platform/Display.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Platform.h"
#include "platform/ShownScreen.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/Png.h"
#include "startup/ObservationArgs.h"
#include "startup/Startup.h"
#include "startup/Version.h"

namespace nv {

const char* const kChartUsage =
    "usage: noctivisora-chart --date YYYY-MM-DD --time HH:MM --lat D:M --lon D:M\n"
    "                         [--png FILE [--scale N]] [--svg FILE [--background white|black]]\n"
    "                         [--csv FILE|-] [--night]\n"
    "  Draws the chart of the sky the planisphere shows for a date, a local mean\n"
    "  solar time and a place, and writes it:\n"
    "  --png FILE     the 640 x 200 screen as the program shows it; with --scale N\n"
    "                 (1 to 8) enlarged to 640N x 480N, the screen's 4:3 shape\n"
    "  --svg FILE     the chart as vector graphics for printing, on a white\n"
    "                 (default) or black background\n"
    "  --csv FILE     the objects of the chart above the horizon, the Sun, the Moon\n"
    "                 and the planets first, then the stars brightest first, with\n"
    "                 magnitude, right ascension, declination, altitude and\n"
    "                 azimuth (from north through east); - writes to standard output\n"
    "  --night        night vision: the PNG with every colour turned into a red of\n"
    "                 its brightness, the SVG red on black (not with --background\n"
    "                 white); the CSV is the same\n"
    "  --lat          degrees and minutes, north positive, south negative\n"
    "  --lon          degrees and minutes, east positive, west negative\n"
    "  --utc YYYY-MM-DDTHH:MM[:SS]Z  Universal Time instead of --date and --time\n"
    "  --now          the system clock instead of --date and --time\n"
    "  --place NAME   a place of the gazetteer instead of --lat and --lon\n"
    "                 (\"Santiago, CL\" picks a country)\n"
    "  --places QUERY lists the places that match: name, country code, latitude\n"
    "                 and longitude in decimal degrees\n"
    "  --help, --version\n"
    "  Example: noctivisora-chart --date 1988-03-05 --time 21:30 --lat 40:25 "
    "--lon -3:41 --png chart.png\n";

namespace {

constexpr int kMaxScale = 8;

bool wholeNumber(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

std::string quoted(const std::string& option, const std::string& value) {
    return option + " " + value;
}

}  // namespace

std::optional<ChartRequest> parseChartArguments(const std::vector<std::string>& args,
                                                std::string& error,
                                                const ObservationSources& sources) {
    ChartRequest request;
    ObservationOptions given;
    std::optional<std::string> scale, background;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeObservationOption(args, i, given, error)) {
            if (!error.empty()) return std::nullopt;
            continue;
        }
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        if (arg == "-h" || arg == "--help") {
            request.help = true;
            return request;
        }
        if (arg == "--version") {
            request.version = true;
            return request;
        }
        if (arg == "--night") {
            if (inlineValue) {
                error = "--night takes no value";
                return std::nullopt;
            }
            request.night = true;
            continue;
        }
        std::string* target = nullptr;
        std::optional<std::string>* optionalTarget = nullptr;
        if (arg == "--scale") optionalTarget = &scale;
        else if (arg == "--places") optionalTarget = &request.placesQuery;
        else if (arg == "--background") optionalTarget = &background;
        else if (arg == "--png") target = &request.pngFile;
        else if (arg == "--svg") target = &request.svgFile;
        else if (arg == "--csv") target = &request.csvFile;
        if (target == nullptr && optionalTarget == nullptr) {
            error = "unknown argument " + args[i];
            return std::nullopt;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = arg + " needs a value";
            return std::nullopt;
        }
        if (value.empty()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        if (target != nullptr) *target = value;
        else *optionalTarget = value;
    }

    if (request.placesQuery) return request;
    const std::optional<TypedObservation> typed = resolveObservation(given, sources, error);
    if (!typed) return std::nullopt;
    request.observation = typed->observation;
    if (request.pngFile.empty() && request.svgFile.empty() && request.csvFile.empty()) {
        error = "nothing to write: give --png, --svg or --csv";
        return std::nullopt;
    }

    if (scale) {
        long long n = 0;
        if (request.pngFile.empty()) {
            error = "--scale goes with --png";
            return std::nullopt;
        }
        if (!wholeNumber(*scale, n) || n < 1 || n > kMaxScale) {
            error = quoted("--scale", *scale) + ": give a whole number from 1 to " +
                    std::to_string(kMaxScale);
            return std::nullopt;
        }
        request.pngScale = static_cast<int>(n);
    }
    if (background) {
        if (request.svgFile.empty()) {
            error = "--background goes with --svg";
            return std::nullopt;
        }
        if (*background == "white") {
            request.background = SvgBackground::White;
        } else if (*background == "black") {
            request.background = SvgBackground::Black;
        } else {
            error = quoted("--background", *background) + ": give white or black";
            return std::nullopt;
        }
        if (request.night && request.background == SvgBackground::White) {
            error = quoted("--background", *background) +
                    " does not go with --night: the night SVG is red on black";
            return std::nullopt;
        }
    }
    if (request.night) request.background = SvgBackground::Night;
    return request;
}

namespace {

bool writeText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

}  // namespace

namespace {

int listPlaces(const std::string& query, const std::vector<std::filesystem::path>& folders,
               std::ostream& out, std::ostream& err) {
    std::vector<Place> places;
    try {
        places = loadGazetteer(FileService(folders));
    } catch (const ProgramError& e) {
        err << "noctivisora-chart: " << e.message << '\n';
        return 1;
    }
    const PlaceSearch found = searchPlaces(places, query);
    if (found.matches.empty()) {
        err << "noctivisora-chart: --places " << query << ": no place of that name\n";
        return 2;
    }
    for (const Place* place : found.matches) out << placeLine(*place) << '\n';
    out.flush();
    return out ? 0 : 1;
}

}  // namespace

int runChartCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string error;
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    const std::optional<ChartRequest> request =
        parseChartArguments(args, error, programSources(argv0));
    if (!request) {
        err << "noctivisora-chart: " << error << "\n(noctivisora-chart --help shows the usage)\n";
        return 2;
    }
    if (request->help) {
        out << kChartUsage;
        return 0;
    }
    if (request->version) {
        out << "noctivisora-chart " << programVersion() << '\n';
        return 0;
    }

    const std::vector<std::filesystem::path> folders =
        defaultDataFolders(argc > 0 ? argv[0] : nullptr);
    if (request->placesQuery) return listPlaces(*request->placesQuery, folders, out, err);

    // Nothing is typed and nothing waits: the headless backend with no keys.
    HeadlessBackend backend("");
    FileService files(folders);
    Platform platform(backend, files);
    auto program = std::make_unique<Program>(platform);
    try {
        loadTables(*program);
        showChartFor(*program, request->observation);
    } catch (const ProgramError& e) {
        err << "noctivisora-chart: " << e.message << '\n';
        return 1;
    }

    int status = 0;
    auto cannotWrite = [&](const std::string& file) {
        err << "noctivisora-chart: cannot write " << file << '\n';
        status = 1;
    };
    if (!request->pngFile.empty()) {
        std::vector<std::uint32_t> rgb;
        renderShown(platform.screen(), request->night, rgb);
        bool written = false;
        if (request->pngScale == 0) {
            written = writePng(request->pngFile, VirtualScreen::kDisplayWidth,
                               VirtualScreen::kDisplayHeight, rgb);
        } else {
            written = writePng(request->pngFile, kPictureWidth * request->pngScale,
                               kPictureHeight * request->pngScale,
                               enlargeToFourByThree(rgb, request->pngScale));
        }
        if (!written) cannotWrite(request->pngFile);
    }
    if (!request->svgFile.empty() &&
        !writeText(request->svgFile, chartSvg(*program, request->background))) {
        cannotWrite(request->svgFile);
    }
    if (!request->csvFile.empty()) {
        const std::string csv = visibleObjectsCsv(visibleObjects(*program));
        if (request->csvFile == "-") {
            out << csv;
            out.flush();
            if (!out) cannotWrite("standard output");
        } else if (!writeText(request->csvFile, csv)) {
            cannotWrite(request->csvFile);
        }
    }
    return status;
}

}  // namespace nv
