// The exporter's command line: the moment and the place as people write them,
// checked by the data entry's own rules, then the chart drawn as the program
// draws it and written in the formats asked for.
#include "startup/ChartCommand.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

#include "catalogue/Catalogue.h"
#include "catalogue/Tables.h"
#include "chart/PreciseChart.h"
#include "chart/Tonight.h"
#include "entry/ObservationEntry.h"
#include "image/Png.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/NullHost.h"
#include "screen/Display.h"
#include "screen/Numbers.h"
#include "screen/ShownScreen.h"
#include "startup/ObservationArgs.h"
#include "startup/PlanisphereCommand.h"
#include "startup/Startup.h"
#include "startup/Version.h"
#include "text/WholeNumber.h"

namespace nv {

const char* const kChartUsage =
    "usage: noctivisora-chart --date YYYY-MM-DD --time HH:MM --lat D:M --lon D:M\n"
    "                         [--png FILE [--scale N]] [--svg FILE [--background white|black]]\n"
    "                         [--csv FILE|-] [--night] [--pdf FILE]\n"
    "                         [--precise [--refraction]] [--tonight FILE|-]\n"
    "       noctivisora-chart --planisphere --lat D:M [--svg FILE] [--pdf FILE]\n"
    "                         [--paper a4|letter] [--date YYYY-MM-DD --time HH:MM\n"
    "                         [--lon D:M] [--csv FILE|-]]\n"
    "       noctivisora-chart --places QUERY\n"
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
    "  --pdf FILE     the same drawing as the SVG, as a PDF\n"
    "  --planisphere  the planisphere to print, cut and turn for the latitude\n"
    "                 (10 to 85 degrees north or south): the star wheel and the\n"
    "                 holder with the horizon window, at true size on --paper a4\n"
    "                 (default) or letter; --svg FILE holds the wheel and\n"
    "                 FILE-soporte.svg the holder, --pdf one page each. With --date\n"
    "                 and --time, the card assembled and set to that moment on one\n"
    "                 page, and --csv the stars seen through its window\n"
    "  --precise      the chart, the PNG, the SVG and the CSV in the precise sky\n"
    "                 (apparent places seen from the place, to a hundredth of a\n"
    "                 degree); --refraction lifts them by the air's refraction\n"
    "  --tonight FILE the night from the solar noon of the date: rise, transit and\n"
    "                 set of the Sun, the Moon and the planets and the twilights,\n"
    "                 in the precise sky, as CSV; - writes to standard output\n"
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

std::string quoted(const std::string& option, const std::string& value) {
    return option + " " + value;
}

// Two outputs naming one file would leave only the last one written. Names
// are compared as the file system resolves them (links, "..", "./"); "-" is
// standard output, which only one output can take.
std::string sameOutputTwice(const ChartRequest& request) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--png", &request.pngFile}, {"--svg", &request.svgFile}, {"--csv", &request.csvFile},
        {"--pdf", &request.pdfFile}, {"--tonight", &request.tonightFile}};
    auto resolved = [](const std::string& name) {
        if (name == "-") return std::filesystem::path("-");
        std::error_code ec;
        std::filesystem::path path = std::filesystem::weakly_canonical(name, ec);
        if (ec) path = std::filesystem::absolute(name, ec).lexically_normal();
        if (ec) path = std::filesystem::path(name).lexically_normal();
        return path;
    };
    for (std::size_t a = 0; a < std::size(outputs); ++a) {
        if (outputs[a].second->empty()) continue;
        for (std::size_t b = a + 1; b < std::size(outputs); ++b) {
            if (outputs[b].second->empty()) continue;
            if (resolved(*outputs[a].second) == resolved(*outputs[b].second)) {
                return std::string(outputs[a].first) + " and " + outputs[b].first +
                       " name the same file " + *outputs[b].second;
            }
        }
    }
    return {};
}

// The planisphere's combinations. The kit alone needs only the latitude; the
// rest of the checks then run on a stand-in moment that nothing uses.
bool planisphereArguments(ChartRequest& request, const std::optional<std::string>& scale,
                          const std::optional<std::string>& background,
                          ObservationOptions& given, const std::optional<std::string>& paper,
                          std::string& error) {
    std::optional<std::string>& date = given.date;
    std::optional<std::string>& time = given.time;
    std::optional<std::string>& lon = given.lon;
    const bool clock = given.now || given.utc;
    const std::pair<const char*, bool> refused[] = {
        {"--png", !request.pngFile.empty()}, {"--scale", scale.has_value()},
        {"--background", background.has_value()}, {"--night", request.night}};
    for (const auto& [name, present] : refused) {
        if (present) {
            error = std::string(name) + " does not go with --planisphere: the kit is drawn in "
                                        "black on white, as SVG or PDF";
            return false;
        }
    }
    if (!given.lat && !given.place) {
        error = "--lat is missing: the kit is drawn for a latitude";
        return false;
    }
    if (!clock && date.has_value() != time.has_value()) {
        error = date ? "--date goes with --time: the card is set to a date and an hour"
                     : "--time goes with --date: the card is set to a date and an hour";
        return false;
    }
    request.planisphereSet = clock || date.has_value();
    if (!request.planisphereSet) {
        if (lon || !request.csvFile.empty()) {
            error = std::string(lon ? "--lon" : "--csv") +
                    " goes with --date and --time when the card is set to a moment";
            return false;
        }
        date = "2001-01-01";
        time = "0:00";
    }
    if (!lon && !given.place) lon = "0";
    if (request.svgFile.empty() && request.pdfFile.empty()) {
        error = "nothing to write: give --svg or --pdf";
        return false;
    }
    if (paper) {
        if (*paper == "a4") {
            request.paper = Paper::A4;
        } else if (*paper == "letter") {
            request.paper = Paper::Letter;
        } else {
            error = quoted("--paper", *paper) + ": give a4 or letter";
            return false;
        }
    }
    return true;
}

// A one-pole card serves from 10 to 85 degrees north or south.
bool kitLatitude(const Observation& obs, const std::string& latitudeArgument, std::string& error) {
    const double degrees = std::fabs(obs.latitudeDegrees + obs.latitudeMinutes / 60);
    if (degrees < kKitLowestLatitude) {
        error = latitudeArgument +
                ": within 10 degrees of the equator both poles lie on the horizon and the sky "
                "turns about both; a card turned about one pole would stretch the other half of "
                "the sky round its rim past use (the kit serves 10 to 85 degrees north or south)";
        return false;
    }
    if (degrees > kKitHighestLatitude) {
        error = latitudeArgument +
                ": within 5 degrees of a pole the pole stands almost at the zenith, the window "
                "becomes a circle about the pin and every direction looks the same on the card "
                "(the kit serves 10 to 85 degrees north or south)";
        return false;
    }
    return true;
}

}  // namespace

std::optional<ChartRequest> parseChartArguments(const std::vector<std::string>& args,
                                                std::string& error,
                                                const ObservationSources& sources) {
    ChartRequest request;
    ObservationOptions given;
    std::optional<std::string> scale, background, paper;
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
        if (arg == "--night" || arg == "--planisphere") {
            if (inlineValue) {
                error = arg + " takes no value";
                return std::nullopt;
            }
            (arg == "--night" ? request.night : request.planisphere) = true;
            continue;
        }
        if (arg == "--precise" || arg == "--refraction") {
            if (inlineValue) {
                error = arg + " takes no value";
                return std::nullopt;
            }
            (arg == "--precise" ? request.precise : request.refraction) = true;
            continue;
        }
        std::string* target = nullptr;
        std::optional<std::string>* optionalTarget = nullptr;
        if (arg == "--scale") optionalTarget = &scale;
        else if (arg == "--places") optionalTarget = &request.placesQuery;
        else if (arg == "--background") optionalTarget = &background;
        else if (arg == "--paper") optionalTarget = &paper;
        else if (arg == "--pdf") target = &request.pdfFile;
        else if (arg == "--png") target = &request.pngFile;
        else if (arg == "--svg") target = &request.svgFile;
        else if (arg == "--csv") target = &request.csvFile;
        else if (arg == "--tonight") target = &request.tonightFile;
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
        if (looksLikeOption(value)) {
            // "--png --svg out.svg" lost the PNG's name: never a file called "--svg".
            error = arg + " needs a value (" + value + " is an option" +
                    (target != nullptr ? "; write ./" + value + " for a file of that name)"
                                       : ")");
            return std::nullopt;
        }
        if (target != nullptr && !target->empty()) {
            error = arg + " is given twice";
            return std::nullopt;
        }
        if (target != nullptr) *target = value;
        else *optionalTarget = value;
    }

    if (request.placesQuery) return request;
    if (request.planisphere) {
        if (!planisphereArguments(request, scale, background, given, paper, error)) {
            return std::nullopt;
        }
    } else if (paper) {
        error = "--paper goes with --planisphere";
        return std::nullopt;
    }
    const std::optional<TypedObservation> typed = resolveObservation(given, sources, error);
    if (!typed) return std::nullopt;
    request.observation = typed->observation;
    if (request.pngFile.empty() && request.svgFile.empty() && request.csvFile.empty() &&
        request.pdfFile.empty() && request.tonightFile.empty()) {
        error = "nothing to write: give --png, --svg, --csv or --pdf (or --tonight)";
        return std::nullopt;
    }
    if (request.refraction && !request.precise) {
        error = "--refraction goes with --precise";
        return std::nullopt;
    }
    if (request.csvFile == "-" && request.tonightFile == "-") {
        error = "--csv - and --tonight - cannot both write to standard output";
        return std::nullopt;
    }
    if (const std::string clash = sameOutputTwice(request); !clash.empty()) {
        error = clash;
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
        if (request.svgFile.empty() && request.pdfFile.empty()) {
            error = "--background goes with --svg or --pdf";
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
    if (request.planisphere &&
        !kitLatitude(request.observation,
                     given.lat ? quoted("--lat", *given.lat) : quoted("--place", *given.place),
                     error)) {
        return std::nullopt;
    }
    return request;
}

namespace {

// Each output replaces its file in one step, or leaves what was there.
bool writeOutput(const std::string& file, const std::string& bytes, std::ostream& err) {
    const int error = replaceFile(file, bytes);
    if (error == 0) return true;
    err << "noctivisora-chart: cannot write " << file << ": " << std::strerror(error)
        << " (any file there before is left as it was)\n";
    return false;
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

int runChartCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                    const PdfWriter& pdf) {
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
    if (request->planisphere) return runPlanisphereCommand(*request, argv0, out, err, pdf);

    // Nothing is typed and nothing is shown.
    NullInput noKeys;
    NullOutput nothingShown;
    FileService files(folders);
    Platform platform(noKeys, nothingShown, files);
    auto program = std::make_unique<Program>(platform);
    program->sky.precise = request->precise;
    program->sky.refraction = request->refraction;
    try {
        loadTables(*program);
        showChartFor(*program, request->observation);
        settlePreciseStars(*program);  // the exports read the stars' places
    } catch (const ProgramError& e) {
        err << "noctivisora-chart: " << e.message << '\n';
        return 1;
    }

    int status = 0;
    if (!request->pngFile.empty()) {
        std::vector<std::uint32_t> rgb;
        renderShown(platform.screen(), request->night, rgb);
        const std::string png =
            request->pngScale == 0
                ? encodePng(VirtualScreen::kDisplayWidth, VirtualScreen::kDisplayHeight, rgb)
                : encodePng(kPictureWidth * request->pngScale, kPictureHeight * request->pngScale,
                            enlargeToFourByThree(rgb, request->pngScale));
        if (!writeOutput(request->pngFile, png, err)) status = 1;
    }
    if (!request->svgFile.empty() &&
        !writeOutput(request->svgFile, chartSvg(*program, request->background), err)) {
        status = 1;
    }
    if (!request->pdfFile.empty()) {
        const int s = writePdfFile(pdf, {chartSvg(*program, request->background)},
                                   request->pdfFile, err);
        if (s != 0 && status == 0) status = s;
    }
    auto writeCsv = [&](const std::string& file, const std::string& csv) {
        if (file == "-") {
            out << csv;
            out.flush();
            if (!out) {
                err << "noctivisora-chart: cannot write standard output\n";
                status = 1;
            }
        } else if (!writeOutput(file, csv, err)) {
            status = 1;
        }
    };
    if (!request->csvFile.empty()) writeCsv(request->csvFile, visibleObjectsCsv(visibleObjects(*program)));
    if (!request->tonightFile.empty()) writeCsv(request->tonightFile, tonightCsv(request->observation));
    return status;
}

}  // namespace nv
