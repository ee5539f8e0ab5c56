// The exporter's command line: the moment and the place as people write them,
// checked by the data entry's own rules, then the chart drawn as the program
// draws it and written in the formats asked for.
#include "startup/ChartCommand.h"

#include <charconv>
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
#include "entry/ObservationEntry.h"
#include "platform/Display.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Platform.h"
#include "platform/ShownScreen.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/Png.h"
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

enum class DateParse { Ok, Shape, Year };

DateParse parseDate(std::string_view text, Observation& obs) {
    // The year may carry a sign; the last two dashes part month and day.
    const std::size_t second = text.rfind('-');
    if (second == std::string_view::npos || second == 0) return DateParse::Shape;
    const std::size_t first = text.rfind('-', second - 1);
    if (first == std::string_view::npos || first == 0) return DateParse::Shape;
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
    if (!digits(monthText) || !digits(dayText)) return DateParse::Shape;
    const std::string_view yearDigits =
        !yearText.empty() && yearText[0] == '-' ? yearText.substr(1) : yearText;
    if (!digits(yearDigits)) return DateParse::Shape;
    // Digits too many for any integer are a year out of range, not a bad shape.
    if (!wholeNumber(yearText, year)) return DateParse::Year;
    if (year < static_cast<long long>(kFirstYear) || year > static_cast<long long>(kLastYear)) {
        return DateParse::Year;
    }
    if (!wholeNumber(monthText, month) || !wholeNumber(dayText, day)) {
        month = 0;  // too many digits: out of range as a month or a day
        day = 0;
    }
    obs.year = typed(static_cast<double>(year));
    obs.month = typed(static_cast<double>(month));
    obs.day = typed(static_cast<double>(day));
    return DateParse::Ok;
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

// "--svg" or "-h" in the place of a value: an option whose own value was left out.
bool looksLikeOption(const std::string& value) {
    return value.rfind("--", 0) == 0 || value == "-h";
}

// Two outputs naming one file would leave only the last one written. Names
// are compared as the file system resolves them (links, "..", "./"); "-" is
// standard output, which only the CSV can take.
std::string sameOutputTwice(const ChartRequest& request) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--png", &request.pngFile}, {"--svg", &request.svgFile}, {"--csv", &request.csvFile}};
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

}  // namespace

std::optional<ChartRequest> parseChartArguments(const std::vector<std::string>& args,
                                                std::string& error) {
    ChartRequest request;
    std::optional<std::string> date, time, lat, lon, scale, background;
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
        if (arg == "--date") optionalTarget = &date;
        else if (arg == "--time") optionalTarget = &time;
        else if (arg == "--lat") optionalTarget = &lat;
        else if (arg == "--lon") optionalTarget = &lon;
        else if (arg == "--scale") optionalTarget = &scale;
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

    for (const auto& [name, value] : {std::pair{"--date", &date}, std::pair{"--time", &time},
                                      std::pair{"--lat", &lat}, std::pair{"--lon", &lon}}) {
        if (!*value) {
            error = std::string(name) + " is missing";
            return std::nullopt;
        }
    }
    if (request.pngFile.empty() && request.svgFile.empty() && request.csvFile.empty()) {
        error = "nothing to write: give --png, --svg or --csv";
        return std::nullopt;
    }
    if (const std::string clash = sameOutputTwice(request); !clash.empty()) {
        error = clash;
        return std::nullopt;
    }

    Observation& obs = request.observation;
    const auto builtIn = std::make_unique<Tables>();
    loadBuiltInTables(*builtIn);
    MonthTable months = builtIn->monthTable;
    const DateParse dateShape = parseDate(*date, obs);
    if (dateShape == DateParse::Shape) {
        error = quoted("--date", *date) + ": write the date as YEAR-MONTH-DAY, as 1988-03-05";
        return std::nullopt;
    }
    if (dateShape == DateParse::Year) {
        error = quoted("--date", *date) + ": the year must be " +
                std::to_string(static_cast<long long>(kFirstYear)) + " to " +
                std::to_string(static_cast<long long>(kLastYear));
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

// Each output replaces its file in one step, or leaves what was there.
bool writeOutput(const std::string& file, const std::string& bytes, std::ostream& err) {
    const int error = replaceFile(file, bytes);
    if (error == 0) return true;
    err << "noctivisora-chart: cannot write " << file << ": " << std::strerror(error)
        << " (any file there before is left as it was)\n";
    return false;
}

}  // namespace

int runChartCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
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

    // Nothing is typed and nothing waits: the headless backend with no keys.
    HeadlessBackend backend("");
    FileService files(defaultDataFolders(argc > 0 ? argv[0] : nullptr));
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
    if (!request->csvFile.empty()) {
        const std::string csv = visibleObjectsCsv(visibleObjects(*program));
        if (request->csvFile == "-") {
            out << csv;
            out.flush();
            if (!out) {
                err << "noctivisora-chart: cannot write standard output\n";
                status = 1;
            }
        } else if (!writeOutput(request->csvFile, csv, err)) {
            status = 1;
        }
    }
    return status;
}

}  // namespace nv
