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
#include "chart/PreciseChart.h"
#include "chart/Tonight.h"
#include "entry/ObservationEntry.h"
#include "image/Png.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "screen/Display.h"
#include "screen/Numbers.h"
#include "screen/ShownScreen.h"
#include "startup/PlanisphereCommand.h"
#include "startup/Startup.h"
#include "startup/Version.h"

namespace nv {

const char* const kChartUsage =
    "usage: noctivisora-chart --date YYYY-MM-DD --time HH:MM --lat D:M --lon D:M\n"
    "                         [--png FILE [--scale N]] [--svg FILE [--background white|black]]\n"
    "                         [--csv FILE|-] [--night] [--pdf FILE]\n"
    "                         [--precise [--refraction]] [--tonight FILE|-]\n"
    "       noctivisora-chart --planisphere --lat D:M [--svg FILE] [--pdf FILE]\n"
    "                         [--paper a4|letter] [--date YYYY-MM-DD --time HH:MM\n"
    "                         [--lon D:M] [--csv FILE|-]]\n"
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

// An unsigned decimal number: digits with at most one point, read as the
// program reads a typed answer (the browser's C++ library has no
// floating-point from_chars).
bool plainNumber(std::string_view text, double& value) {
    int points = 0;
    bool digits = false;
    for (char c : text) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            digits = true;
        } else {
            return false;
        }
    }
    if (!digits || points > 1) return false;
    value = textToNumber(text);
    return std::isfinite(value);
}

// Answers are single-precision reals, as when they are typed.
double typed(double v) { return static_cast<float>(v); }

struct Angle {
    bool negative = false;
    double degrees = 0;
    double minutes = 0;
};

// "[-]D[:M]" with D and M unsigned decimals.
bool parseAngle(std::string_view text, Angle& angle) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        angle.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return plainNumber(text, angle.degrees);
    return plainNumber(text.substr(0, colon), angle.degrees) &&
           plainNumber(text.substr(colon + 1), angle.minutes);
}

// Degrees and minutes as they are typed into the program with this sign: the
// sign goes with the degrees, or with the minutes when the degrees are 0.
void typedAngle(const Angle& angle, bool negative, double& degrees, double& minutes) {
    degrees = typed(angle.degrees);
    minutes = typed(angle.minutes);
    if (!negative) return;
    if (degrees != 0) {
        degrees = -degrees;
    } else {
        minutes = -minutes;
    }
}

bool parseDate(std::string_view text, Observation& obs) {
    // The year may carry a sign; the last two dashes part month and day.
    const std::size_t second = text.rfind('-');
    if (second == std::string_view::npos || second == 0) return false;
    const std::size_t first = text.rfind('-', second - 1);
    if (first == std::string_view::npos || first == 0) return false;
    long long year = 0;
    long long month = 0;
    long long day = 0;
    std::string_view yearText = text.substr(0, first);
    if (yearText[0] == '+') yearText.remove_prefix(1);
    const std::string_view monthText = text.substr(first + 1, second - first - 1);
    const std::string_view dayText = text.substr(second + 1);
    auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(monthText) || !digits(dayText)) return false;
    if (!wholeNumber(yearText, year) || !wholeNumber(monthText, month) ||
        !wholeNumber(dayText, day)) {
        return false;
    }
    if (std::llabs(year) > 9999999) return false;  // beyond a float's whole numbers
    obs.year = typed(static_cast<double>(year));
    obs.month = typed(static_cast<double>(month));
    obs.day = typed(static_cast<double>(day));
    return true;
}

bool parseTime(std::string_view text, Observation& obs) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    double hour = 0;
    double minute = 0;
    if (!plainNumber(text.substr(0, colon), hour) || !plainNumber(text.substr(colon + 1), minute)) {
        return false;
    }
    obs.hour = typed(hour);
    obs.minute = typed(minute);
    return true;
}

std::string quoted(const std::string& option, const std::string& value) {
    return option + " " + value;
}

// The planisphere's combinations. The kit alone needs only the latitude; the
// rest of the checks then run on a stand-in moment that nothing uses.
bool planisphereArguments(ChartRequest& request, const std::optional<std::string>& scale,
                          const std::optional<std::string>& background,
                          std::optional<std::string>& date, std::optional<std::string>& time,
                          const std::optional<std::string>& lat, std::optional<std::string>& lon,
                          const std::optional<std::string>& paper, std::string& error) {
    const std::pair<const char*, bool> refused[] = {
        {"--png", !request.pngFile.empty()}, {"--scale", scale.has_value()},
        {"--background", background.has_value()}, {"--night", request.night}};
    for (const auto& [name, given] : refused) {
        if (given) {
            error = std::string(name) + " does not go with --planisphere: the kit is drawn in "
                                        "black on white, as SVG or PDF";
            return false;
        }
    }
    if (!lat) {
        error = "--lat is missing: the kit is drawn for a latitude";
        return false;
    }
    if (date.has_value() != time.has_value()) {
        error = date ? "--date goes with --time: the card is set to a date and an hour"
                     : "--time goes with --date: the card is set to a date and an hour";
        return false;
    }
    request.planisphereSet = date.has_value();
    if (!request.planisphereSet) {
        if (lon || !request.csvFile.empty()) {
            error = std::string(lon ? "--lon" : "--csv") +
                    " goes with --date and --time when the card is set to a moment";
            return false;
        }
        date = "2001-01-01";
        time = "0:00";
    }
    if (!lon) lon = "0";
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
bool kitLatitude(const Observation& obs, const std::string& lat, std::string& error) {
    const double degrees = std::fabs(obs.latitudeDegrees + obs.latitudeMinutes / 60);
    if (degrees < kKitLowestLatitude) {
        error = quoted("--lat", lat) +
                ": within 10 degrees of the equator both poles lie on the horizon and the sky "
                "turns about both; a card turned about one pole would stretch the other half of "
                "the sky round its rim past use (the kit serves 10 to 85 degrees north or south)";
        return false;
    }
    if (degrees > kKitHighestLatitude) {
        error = quoted("--lat", lat) +
                ": within 5 degrees of a pole the pole stands almost at the zenith, the window "
                "becomes a circle about the pin and every direction looks the same on the card "
                "(the kit serves 10 to 85 degrees north or south)";
        return false;
    }
    return true;
}

}  // namespace

std::optional<ChartRequest> parseChartArguments(const std::vector<std::string>& args,
                                                std::string& error) {
    ChartRequest request;
    std::optional<std::string> date, time, lat, lon, scale, background, paper;
    for (std::size_t i = 0; i < args.size(); ++i) {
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
        if (arg == "--date") optionalTarget = &date;
        else if (arg == "--time") optionalTarget = &time;
        else if (arg == "--lat") optionalTarget = &lat;
        else if (arg == "--lon") optionalTarget = &lon;
        else if (arg == "--scale") optionalTarget = &scale;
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
        if (target != nullptr) *target = value;
        else *optionalTarget = value;
    }

    if (request.planisphere) {
        if (!planisphereArguments(request, scale, background, date, time, lat, lon, paper, error)) {
            return std::nullopt;
        }
    } else if (paper) {
        error = "--paper goes with --planisphere";
        return std::nullopt;
    }
    for (const auto& [name, value] : {std::pair{"--date", &date}, std::pair{"--time", &time},
                                      std::pair{"--lat", &lat}, std::pair{"--lon", &lon}}) {
        if (!*value) {
            error = std::string(name) + " is missing";
            return std::nullopt;
        }
    }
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

    Observation& obs = request.observation;
    const auto builtIn = std::make_unique<Tables>();
    loadBuiltInTables(*builtIn);
    MonthTable months = builtIn->monthTable;
    if (!parseDate(*date, obs)) {
        error = quoted("--date", *date) + ": write the date as YEAR-MONTH-DAY, as 1988-03-05";
        return std::nullopt;
    }
    if (!acceptDate(obs, months)) {
        if (!(obs.month >= 1 && obs.month <= 12)) {
            error = quoted("--date", *date) + ": the month must be 1 to 12";
        } else {
            error = quoted("--date", *date) + ": the day must be 1 to " +
                    std::to_string(static_cast<int>(months[12 + static_cast<std::size_t>(
                                                               obs.month)])) +
                    " in that month";
        }
        return std::nullopt;
    }
    if (!parseTime(*time, obs)) {
        error = quoted("--time", *time) + ": write the solar time as HOURS:MINUTES, as 21:30";
        return std::nullopt;
    }
    if (!acceptSolarTime(obs)) {
        error = quoted("--time", *time) + ": the hour must be 0 to 23 and the minutes below 60";
        return std::nullopt;
    }
    Angle latitude;
    if (!parseAngle(*lat, latitude)) {
        error = quoted("--lat", *lat) + ": write degrees and minutes, as 40:25 or -33:52";
        return std::nullopt;
    }
    typedAngle(latitude, latitude.negative, obs.latitudeDegrees, obs.latitudeMinutes);
    if (!acceptLatitude(obs)) {
        error = quoted("--lat", *lat) +
                ": the latitude must lie within 90 degrees of the equator, minutes below 60";
        return std::nullopt;
    }
    Angle longitude;
    if (!parseAngle(*lon, longitude)) {
        error = quoted("--lon", *lon) + ": write degrees and minutes, as -3:41 (west) or 2:10";
        return std::nullopt;
    }
    // People write west negative; the program takes west positive.
    double lonDegrees = 0;
    typedAngle(longitude, !longitude.negative, lonDegrees, obs.longitudeMinutes);
    if (!acceptLongitude(obs, lonDegrees)) {
        error = quoted("--lon", *lon) +
                ": the longitude must lie within 180 degrees of Greenwich, minutes below 60";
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
    if (request.planisphere && !kitLatitude(request.observation, *lat, error)) return std::nullopt;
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

int runChartCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                    const PdfWriter& pdf) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string error;
    const std::optional<ChartRequest> request = parseChartArguments(args, error);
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
    if (request->planisphere) {
        return runPlanisphereCommand(*request, argc > 0 ? argv[0] : nullptr, out, err, pdf);
    }

    // Nothing is typed and nothing waits: the headless backend with no keys.
    HeadlessBackend backend("");
    FileService files(defaultDataFolders(argc > 0 ? argv[0] : nullptr));
    Platform platform(backend, files);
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
    if (!request->pdfFile.empty()) {
        const int s = writePdfFile(pdf, {chartSvg(*program, request->background)},
                                   request->pdfFile, err);
        if (s != 0 && status == 0) status = s;
    }
    auto writeCsv = [&](const std::string& file, const std::string& csv) {
        if (file == "-") {
            out << csv;
            out.flush();
            if (!out) cannotWrite("standard output");
        } else if (!writeText(file, csv)) {
            cannotWrite(file);
        }
    };
    if (!request->csvFile.empty()) writeCsv(request->csvFile, visibleObjectsCsv(visibleObjects(*program)));
    if (!request->tonightFile.empty()) writeCsv(request->tonightFile, tonightCsv(request->observation));
    return status;
}

}  // namespace nv
