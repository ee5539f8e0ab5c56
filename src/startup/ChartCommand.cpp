// The exporter's command line: the moment and the place as people write them,
// checked by the data entry's own rules, then the chart drawn as the program
// draws it and written in the formats asked for.
#include "startup/ChartCommand.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/Tables.h"
#include "chart/PreciseChart.h"
#include "chart/SkyDescription.h"
#include "chart/Tonight.h"
#include "ephemeris/PreciseSky.h"
#include "entry/ObservationEntry.h"
#include "image/Png.h"
#include "platform/DataDigests.h"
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
#include "text/PrintableText.h"
#include "text/WholeNumber.h"

namespace nv {

namespace {

constexpr int kMaxScale = 8;

std::string quoted(const std::string& option, const std::string& value) {
    return option + " " + value;
}

// What a run has drawn, for the outputs' writers: the chart (program and
// platform), or the kit's pages and the stars seen through its window.
struct Drawn {
    const ChartRequest& request;
    const PdfWriter& pdf;
    const Program* program = nullptr;
    const Platform* platform = nullptr;
    std::vector<std::string> pages;
    std::string windowCsv;
};

// A writer gives the files of its output (name and bytes, written together),
// or a status (1: cannot be written, 2: this build cannot) and why.
using OutputWriter = int (*)(const Drawn& drawn, const std::string& file,
                             std::vector<OutputFile>& files, std::string& problem);

int writePng(const Drawn& drawn, const std::string& file, std::vector<OutputFile>& files,
             std::string&) {
    const ChartRequest& request = drawn.request;
    std::vector<std::uint32_t> rgb;
    renderShown(drawn.platform->screen(), request.night, rgb);
    files.push_back(
        {file, request.pngScale == 0
                   ? encodePng(VirtualScreen::kDisplayWidth, VirtualScreen::kDisplayHeight, rgb)
                   : encodePng(kPictureWidth * request.pngScale,
                               kPictureHeight * request.pngScale,
                               enlargeToFourByThree(rgb, request.pngScale))});
    return 0;
}

int writeSvg(const Drawn& drawn, const std::string& file, std::vector<OutputFile>& files,
             std::string&) {
    if (drawn.program != nullptr) {
        files.push_back({file, chartSvg(*drawn.program, drawn.request.background, drawn.request.paper)});
        return 0;
    }
    // The kit's wheel, and its holder on a page beside it.
    files.push_back({file, drawn.pages[0]});
    if (drawn.pages.size() > 1) files.push_back({holderPageFile(file), drawn.pages[1]});
    return 0;
}

// Said when --pdf is asked of a build without a PDF writer, before anything
// is drawn or written.
std::string noPdfWriter(const std::string& file) {
    return "--pdf " + file + ": this build writes no PDF (it was built without librsvg and cairo)";
}

int writePdf(const Drawn& drawn, const std::string& file, std::vector<OutputFile>& files,
             std::string& problem) {
    if (!drawn.pdf) {
        problem = noPdfWriter(file);
        return 2;
    }
    const std::vector<std::string> pages =
        drawn.program != nullptr
            ? std::vector<std::string>{chartSvg(*drawn.program, drawn.request.background, drawn.request.paper)}
            : drawn.pages;
    std::string bytes;
    std::string error;
    if (!drawn.pdf(pages, bytes, error)) {
        problem = "cannot write " + file + ": " + error;
        return 1;
    }
    files.push_back({file, std::move(bytes)});
    return 0;
}

int writeCsv(const Drawn& drawn, const std::string& file, std::vector<OutputFile>& files,
             std::string&) {
    files.push_back({file, drawn.program != nullptr
                               ? visibleObjectsCsv(visibleObjects(*drawn.program))
                               : drawn.windowCsv});
    return 0;
}

int writeTonight(const Drawn& drawn, const std::string& file, std::vector<OutputFile>& files,
                 std::string&) {
    files.push_back({file, tonightCsv(drawn.request.observation, drawn.request.wallClock)});
    return 0;
}

int writeDescription(const Drawn& drawn, const std::string& file, std::vector<OutputFile>& files,
                     std::string&) {
    files.push_back({file, describeSky(*drawn.program)});
    return 0;
}

// What an output is to the planisphere kit.
enum class KitUse {
    Refused,     // not written with --planisphere (notInKit says why)
    Pages,       // the kit's pages: one of these is enough
    WithMoment,  // beside the pages, only for the card set to a moment
};

// The exporter's outputs, in the order a run writes them. "-" is standard
// output for each, which only one of them can take.
struct ChartOutput {
    const char* option;
    std::string ChartRequest::*file;
    KitUse kit;
    const char* notInKit;
    bool besideTheChart;  // not a drawing of the chart: named last, in parentheses
    OutputWriter write;
    const char* synopsis;  // in the usage's first form, with what goes with it
    const char* help;      // the usage's lines after "  --option FILE", each ending in \n
};

constexpr ChartOutput kChartOutputs[] = {
    {"--png", &ChartRequest::pngFile, KitUse::Refused,
     "the kit is drawn in black on white, as SVG or PDF", false, writePng,
     "--png FILE [--scale N]",
     "the 640 x 200 screen as the program shows it; with --scale N\n"
     "(1 to 8) enlarged to 640N x 480N, the screen's 4:3 shape\n"},
    {"--svg", &ChartRequest::svgFile, KitUse::Pages, nullptr, false, writeSvg,
     "--svg FILE [--background white|black]",
     "the chart as vector graphics for printing, on a white\n"
     "(default) or black background, on an A4 (default) or\n"
     "Letter sheet in landscape with 10 mm margins\n"},
    {"--csv", &ChartRequest::csvFile, KitUse::WithMoment, nullptr, false, writeCsv,
     "--csv FILE",
     "the objects of the chart above the horizon, the Sun, the Moon\n"
     "and the planets first, then the stars brightest first, with\n"
     "magnitude, right ascension, declination, altitude and\n"
     "azimuth (from north through east)\n"},
    {"--pdf", &ChartRequest::pdfFile, KitUse::Pages, nullptr, false, writePdf,
     "--pdf FILE",
     "the same drawing as the SVG, as a PDF\n"},
    {"--tonight", &ChartRequest::tonightFile, KitUse::Refused,
     "the night's events are listed for the chart, without --planisphere", true, writeTonight,
     "--tonight FILE",
     "the night from the solar noon of the date: rise, transit and\n"
     "set of the Sun, the Moon and the planets and the twilights,\n"
     "in the precise sky, as CSV\n"},
    {"--describe", &ChartRequest::describeFile, KitUse::Refused,
     "the card shows no one moment's sky to describe", true, writeDescription,
     "--describe FILE",
     "the sky of the chart in words, in Spanish: the Moon, the\n"
     "planets and the Sun above the horizon, the brightest stars,\n"
     "each with its direction and height, and how many stars\n"},
};

const ChartOutput* outputOption(const std::string& option) {
    for (const ChartOutput& o : kChartOutputs) {
        if (option == o.option) return &o;
    }
    return nullptr;
}

// The usage: its synopsis and the lines on each output come from the table.
std::string buildUsage() {
    const std::string indent(25, ' ');
    const std::size_t width = 80;  // a terminal's
    std::string text = "usage: noctivisora-chart --date YYYY-MM-DD --time HH:MM --lat D:M --lon D:M\n";
    std::string line = indent;
    std::vector<std::string> items;
    for (const ChartOutput& o : kChartOutputs) items.push_back(std::string("[") + o.synopsis + "]");
    items.insert(items.end(), {"[--paper a4|letter]", "[--night]", "[--precise [--refraction]]"});
    for (const std::string& item : items) {
        if (line.size() > indent.size() && line.size() + 1 + item.size() > width) {
            text += line + "\n";
            line = indent;
        }
        if (line.size() > indent.size()) line += ' ';
        line += item;
    }
    text += line + "\n";
    std::string pages, beside;
    for (const ChartOutput& o : kChartOutputs) {
        std::string& to = o.kit == KitUse::Pages ? pages : beside;
        if (o.kit != KitUse::Refused) to += std::string(" [") + o.option + " FILE]";
    }
    text += "       noctivisora-chart --planisphere --lat D:M" + pages + "\n" + indent +
            "[--paper a4|letter] [--date YYYY-MM-DD --time HH:MM\n" + indent + "[--lon D:M]" +
            beside + "]\n"
            "       noctivisora-chart --places QUERY\n"
            "  Draws the chart of the sky the planisphere shows for a date, a local mean\n"
            "  solar time and a place, and writes it. A FILE of - is standard output (for\n"
            "  one output at most); a device or a FIFO is written through, a file replaced\n"
            "  whole or left as it was:\n";
    for (const ChartOutput& o : kChartOutputs) {
        std::string head = std::string("  ") + o.option + " FILE";
        head.resize(std::max<std::size_t>(head.size() + 1, 17), ' ');
        std::string_view help = o.help;
        bool first = true;
        while (!help.empty()) {
            const std::size_t end = help.find('\n');
            text += (first ? head : std::string(17, ' '));
            text += help.substr(0, end);
            text += '\n';
            help.remove_prefix(end + 1);
            first = false;
        }
    }
    return text +
           "  --night        night vision: the PNG with every colour turned into a red of\n"
           "                 its brightness, the SVG red on black (not with --background\n"
           "                 white); the CSV is the same\n"
           "  --precise      the chart, the PNG, the SVG and the CSV in the precise sky\n"
           "                 (apparent places seen from the place, to a hundredth of a\n"
           "                 degree); --refraction lifts them by the air's refraction\n"
           "  --planisphere  the planisphere to print, cut and turn for the latitude\n"
           "                 (10 to 85 degrees north or south): the star wheel and the\n"
           "                 holder with the horizon window, at true size on --paper a4\n"
           "                 (default) or letter; --svg FILE holds the wheel and\n"
           "                 FILE-soporte.svg the holder (FILE cannot be -), --pdf one\n"
           "                 page each. With --date and --time, the card assembled and\n"
           "                 set to that moment on one page, and --csv the stars seen\n"
           "                 through its window\n"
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
}

// "nothing to write: give --svg or --pdf", from the outputs that can stand
// alone, the ones beside the chart last in parentheses.
std::string nothingToWrite(bool kit) {
    std::vector<std::string> names;
    std::vector<std::string> beside;
    for (const ChartOutput& o : kChartOutputs) {
        if (kit && o.kit != KitUse::Pages) continue;
        (o.besideTheChart ? beside : names).emplace_back(o.option);
    }
    auto list = [](const std::vector<std::string>& options) {
        std::string text;
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (i > 0) text += i + 1 == options.size() ? " or " : ", ";
            text += options[i];
        }
        return text;
    };
    std::string text = "nothing to write: give " + list(names);
    if (!beside.empty()) text += " (or " + list(beside) + ")";
    return text;
}

bool anyOutput(const ChartRequest& request, bool kitPages) {
    for (const ChartOutput& o : kChartOutputs) {
        if (!(request.*o.file).empty() && (!kitPages || o.kit == KitUse::Pages)) return true;
    }
    return false;
}

// The kit's wheel alone is the --svg file: its holder goes beside it.
bool holderBeside(const ChartRequest& request, const ChartOutput& o) {
    return request.planisphere && !request.planisphereSet && o.file == &ChartRequest::svgFile;
}

// Two outputs naming one file would leave only the last one written. Names
// are compared as the file system resolves them (links, "..", "./"); "-" is
// standard output, which only one output can take.
std::string sameOutputTwice(const ChartRequest& request) {
    auto resolved = [](const std::string& name) {
        if (name == "-") return std::filesystem::path("-");
        // Made absolute first: a relative name none of whose folders exist
        // would otherwise stay relative and not meet "./" its own name.
        std::error_code ec;
        std::filesystem::path path =
            std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
        if (ec) path = std::filesystem::absolute(name, ec).lexically_normal();
        if (ec) path = std::filesystem::path(name).lexically_normal();
        return path;
    };
    const std::vector<NamedOutput> outputs = requestOutputs(request);
    for (std::size_t a = 0; a < outputs.size(); ++a) {
        for (std::size_t b = a + 1; b < outputs.size(); ++b) {
            if (resolved(outputs[a].name) != resolved(outputs[b].name)) continue;
            std::string clash = outputs[a].option + " and " + outputs[b].option +
                                " name the same file " + outputs[b].name;
            if (outputs[b].name == "-") clash += ": they cannot both write to standard output";
            return clash;
        }
    }
    return {};
}

// The sheet of --paper: A4 or Letter, written either way.
bool paperArgument(const std::string& value, Paper& paper, std::string& error) {
    std::string size = value;
    std::transform(size.begin(), size.end(), size.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    if (size == "a4") {
        paper = Paper::A4;
    } else if (size == "letter") {
        paper = Paper::Letter;
    } else {
        error = quoted("--paper", value) + ": give a4 or letter";
        return false;
    }
    return true;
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
    const bool clock = given.now || given.utc || given.clock;
    for (const ChartOutput& o : kChartOutputs) {
        if (o.kit == KitUse::Refused && !(request.*o.file).empty()) {
            error = std::string(o.option) + " does not go with --planisphere: " + o.notInKit;
            return false;
        }
    }
    const std::pair<const char*, bool> refused[] = {{"--scale", scale.has_value()},
                                                    {"--background", background.has_value()},
                                                    {"--night", request.night}};
    for (const auto& [name, present] : refused) {
        if (present) {
            error = std::string(name) + " does not go with --planisphere: the kit is drawn in "
                                        "black on white, as SVG or PDF";
            return false;
        }
    }
    // The card turns for any night: its stars stand at their catalogue places.
    if (request.precise || request.refraction) {
        error = std::string(request.precise ? "--precise" : "--refraction") +
                " does not go with --planisphere: the card's stars are printed at their "
                "catalogue places, which serve every night of many years; the precise sky is "
                "one instant's";
        return false;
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
    // A longitude and a zone turn the holder's ring into the zone's clock.
    request.kitClock = (lon.has_value() || given.place.has_value()) && (given.zone || given.place);
    if (given.zone && !lon && !given.place) {
        error = "--zone " + shownValue(*given.zone) +
                " goes with --lon or --place for the kit: its clock is set for a longitude";
        return false;
    }
    if (!request.planisphereSet) {
        const char* unset = lon && !given.zone ? "--lon" : nullptr;
        for (const ChartOutput& o : kChartOutputs) {
            if (unset == nullptr && o.kit == KitUse::WithMoment && !(request.*o.file).empty()) {
                unset = o.option;
            }
        }
        if (unset != nullptr) {
            error = std::string(unset) +
                    (std::string(unset) == "--lon"
                         ? " goes with --zone (the holder's hours in the zone's clock time) or "
                           "with --date and --time when the card is set to a moment"
                         : " goes with --date and --time when the card is set to a moment");
            return false;
        }
        date = "2001-01-01";
        time = "0:00";
    }
    if (!lon && !given.place) lon = "0";
    if (!anyOutput(request, true)) {
        error = nothingToWrite(true);
        return false;
    }
    for (const ChartOutput& o : kChartOutputs) {
        if (holderBeside(request, o) && request.*o.file == "-") {
            error = std::string(o.option) +
                    " -: the kit's holder page is written beside the wheel's, as FILE-soporte.svg, "
                    "and two pages cannot share standard output: give a file name";
            return false;
        }
    }
    return !paper || paperArgument(*paper, request.paper, error);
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

// Why the precise sky (or the night's list, which it makes) is refused for
// the observation's year, naming the options that ask for both.
std::string preciseYearRefused(const ChartRequest& request, const ObservationOptions& given) {
    const std::string date = given.date  ? quoted("--date", *given.date)
                             : given.utc ? quoted("--utc", *given.utc)
                             : given.now ? std::string("--now")
                                         : std::string("--date");
    const std::string years = std::to_string(static_cast<int>(precise::kPreciseFirstYear)) +
                              " to " + std::to_string(static_cast<int>(precise::kPreciseLastYear));
    const std::string held = "the precise sky is measured within 0.05 degrees from " + years +
                             " only, and outside those years its series part from the sky by "
                             "more each century";
    if (request.precise) {
        return "--precise with " + date + ": " + held +
               "; the classic sky takes any year (leave out --precise)";
    }
    return "--tonight with " + date + ": the night's events are found in the precise sky; " + held;
}

}  // namespace

const std::string& chartUsage() {
    static const std::string text = buildUsage();
    return text;
}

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
        bool flagTaken = false;
        for (const auto& [flag, on] : {std::pair<const char*, bool*>{"--night", &request.night},
                                       {"--planisphere", &request.planisphere},
                                       {"--precise", &request.precise},
                                       {"--refraction", &request.refraction}}) {
            flagTaken = flagTaken || takeFlag(args[i], flag, *on, error);
        }
        if (!error.empty()) return std::nullopt;
        if (flagTaken) continue;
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
        std::string* target = nullptr;
        std::optional<std::string>* optionalTarget = nullptr;
        if (arg == "--scale") optionalTarget = &scale;
        else if (arg == "--places") optionalTarget = &request.placesQuery;
        else if (arg == "--background") optionalTarget = &background;
        else if (arg == "--paper") optionalTarget = &paper;
        else if (const ChartOutput* output = outputOption(arg)) target = &(request.*output->file);
        if (target == nullptr && optionalTarget == nullptr) {
            error = "unknown argument " + shownValue(args[i]);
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
            const std::string shown = shownValue(value);
            error = arg + " needs a value (" + shown + " is an option" +
                    (target != nullptr ? "; write ./" + shown + " for a file of that name)" : ")");
            return std::nullopt;
        }
        if ((target != nullptr && !target->empty()) ||
            (optionalTarget != nullptr && optionalTarget->has_value())) {
            error = arg + " is given twice";
            return std::nullopt;
        }
        if (target != nullptr) *target = value;
        else *optionalTarget = value;
    }

    if (request.placesQuery) {
        // The list is all such a run gives: anything else asked for would be
        // silently left undone.
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--places") {
                ++i;
            } else if (args[i].rfind("--places=", 0) != 0) {
                error = printableText(args[i]) + " does not go with --places: it lists the "
                        "places that match and writes nothing else";
                return std::nullopt;
            }
        }
        return request;
    }
    if (request.planisphere) {
        if (!planisphereArguments(request, scale, background, given, paper, error)) {
            return std::nullopt;
        }
    } else if (paper) {
        // The printed chart's sheet.
        if (request.svgFile.empty() && request.pdfFile.empty()) {
            error = "--paper goes with --svg, --pdf or --planisphere";
            return std::nullopt;
        }
        if (!paperArgument(*paper, request.paper, error)) return std::nullopt;
    }
    // The night alone needs a date and a place: it starts at the solar noon
    // of that date whatever the time.
    const bool nightAlone = !request.tonightFile.empty() &&
                            std::all_of(std::begin(kChartOutputs), std::end(kChartOutputs),
                                        [&request](const ChartOutput& o) {
                                            return o.file == &ChartRequest::tonightFile ||
                                                   (request.*o.file).empty();
                                        });
    if (nightAlone && given.date && !given.time && !given.clock && !given.utc && !given.now) {
        given.time = "12:00";
    }
    const std::optional<TypedObservation> typed = resolveObservation(given, sources, error);
    if (!typed) return std::nullopt;
    request.observation = typed->observation;
    request.wallClock = typed->wallClock;
    request.exactMoment = exactMomentOf(typed->observation, typed->universal);
    if (!anyOutput(request, false)) {
        error = nothingToWrite(false);
        return std::nullopt;
    }
    if (request.refraction && !request.precise) {
        error = "--refraction goes with --precise";
        return std::nullopt;
    }
    if ((request.precise || !request.tonightFile.empty()) &&
        !precise::preciseSkyServes(request.observation.year)) {
        error = preciseYearRefused(request, given);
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

std::vector<NamedOutput> requestOutputs(const ChartRequest& request) {
    std::vector<NamedOutput> outputs;
    for (const ChartOutput& o : kChartOutputs) {
        const std::string& file = request.*o.file;
        if (file.empty()) continue;
        outputs.push_back({o.option, file});
        if (holderBeside(request, o)) {
            outputs.push_back(
                {std::string("the holder page of ") + o.option, holderPageFile(file)});
        }
    }
    return outputs;
}

namespace {

// Writes bytes to the stream of standard output and flushes it: whether all
// went out, errno telling why not when it can.
bool writeStandardOutput(std::ostream& out, const std::string& bytes) {
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

// Text for standard output: 0, or 1 with the reason said when it cannot be
// written (a full disk behind it, a closed pipe).
int toStandardOutput(const std::string& text, std::ostream& out, std::ostream& err) {
    if (writeStandardOutput(out, text)) return 0;
    const int error = errno;
    err << "noctivisora-chart: cannot write standard output"
        << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    return 1;
}

// An output onto one of the program's own data files would damage the
// program: a file of a shipped data file's name in a data folder of the
// build or the installation, or the very file the program reads for that
// name (in the current directory or the user's folder).
std::string dataFileOutput(const ChartRequest& request,
                           const std::vector<std::filesystem::path>& folders) {
    namespace fs = std::filesystem;
    const FileService files(folders, userConfigFolder());
    for (const NamedOutput& o : requestOutputs(request)) {
        if (o.name == "-") continue;
        const fs::path path(o.name);
        const std::string name = path.filename().string();
        if (installedDigest(name).empty()) continue;
        std::error_code ec;
        fs::path folder = fs::absolute(path, ec).parent_path();
        if (!ec) folder = fs::weakly_canonical(folder, ec);
        bool data = false;
        for (std::size_t i = 1; i < folders.size() && !ec; ++i) {
            std::error_code same;
            data = data || fs::equivalent(folder, folders[i], same);
        }
        if (!data) {
            try {
                const fs::path read = files.locate(name);
                std::error_code same;
                data = !read.empty() && fs::equivalent(read, path, same);
            } catch (const ProgramError&) {
                // Something other than a file stands at the name: nothing
                // is read from there.
            }
        }
        if (data) {
            return o.option + " " + printableText(o.name) + ": that is the program's own data file " +
                   name + "; give another name";
        }
    }
    return {};
}

int listPlaces(const std::string& query, const std::vector<std::filesystem::path>& folders,
               std::ostream& out, std::ostream& err) {
    std::vector<Place> places;
    try {
        places = loadGazetteer(FileService(folders, userConfigFolder()));
    } catch (const ProgramError& e) {
        err << "noctivisora-chart: " << e.message << '\n';
        return 1;
    }
    const PlaceSearch found = searchPlaces(places, query);
    if (found.matches.empty()) {
        err << "noctivisora-chart: --places " << query << ": no place of that name\n";
        return 2;
    }
    // Each place as the messages show it, with its time zone after a tab.
    std::string lines;
    for (const Place* place : found.matches) {
        lines += placeLine(*place) + '\t' + place->zone + '\n';
    }
    return toStandardOutput(lines, out, err);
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
    if (request->help) return toStandardOutput(chartUsage(), out, err);
    if (request->version) {
        return toStandardOutput(std::string("noctivisora-chart ") + programVersion() + '\n', out,
                                err);
    }

    const std::vector<std::filesystem::path> folders =
        defaultDataFolders(argc > 0 ? argv[0] : nullptr);
    if (request->placesQuery) return listPlaces(*request->placesQuery, folders, out, err);
    // What the arguments ask that this build or this installation cannot
    // give is refused with them, before anything is drawn or written.
    std::string refused;
    if (!pdf && !request->pdfFile.empty()) refused = noPdfWriter(request->pdfFile);
    if (refused.empty()) refused = dataFileOutput(*request, folders);
    if (!refused.empty()) {
        err << "noctivisora-chart: " << refused << "\n(noctivisora-chart --help shows the usage)\n";
        return 2;
    }
    Drawn drawn{*request, pdf, nullptr, nullptr, {}, {}};
    // Nothing is typed and nothing is shown.
    NullInput noKeys;
    NullOutput nothingShown;
    FileService files(folders, userConfigFolder());
    Platform platform(noKeys, nothingShown, files);
    auto program = std::make_unique<Program>(platform);
    program->sky.precise = request->precise;
    program->sky.refraction = request->refraction;
    program->wallClock = request->wallClock;
    program->chart.exactMoment = request->exactMoment;
    try {
        if (request->planisphere) {
            drawKit(*request, argv0, drawn.pages, drawn.windowCsv);
        } else {
            loadTables(*program);
            showChartFor(*program, request->observation);
            settlePreciseStars(*program);  // the exports read the stars' places
            drawn.program = program.get();
            drawn.platform = &platform;
        }
    } catch (const ProgramError& e) {
        err << "noctivisora-chart: " << e.message << '\n';
        return 1;
    }

    // Each output is written whole or not at all, the files of one output
    // together; a failure of one does not keep the others from being written.
    const auto standardOutput = [&out](const std::string& bytes) {
        return writeStandardOutput(out, bytes);
    };
    int status = 0;
    for (const ChartOutput& o : kChartOutputs) {
        const std::string& file = (*request).*o.file;
        if (file.empty()) continue;
        std::vector<OutputFile> group;
        std::string problem;
        int s = o.write(drawn, file, group, problem);
        if (s == 0) {
            if (const OutputFailure failure = writeOutputs(group, standardOutput)) {
                problem = failure.message();
                if (failure.keptOld) problem += " (any file there before is left as it was)";
                s = 1;
            }
        }
        if (s != 0) {
            err << "noctivisora-chart: " << problem << '\n';
            if (status == 0) status = s;
        }
    }
    return status;
}

}  // namespace nv
