// noctivisora in a web page. The page's script (page.js) loads this module
// with the data files packaged in /data, mounts the browser's storage at
// /persist and starts main; the program runs there until it ends, and the
// page offers to run it again (noctivisora_run).
//
// The calibration's "ESCL" is read from the current folder first, then from
// the user's settings folder, then from the packaged data. Both the current
// folder and XDG_CONFIG_HOME are /persist, which the page keeps in the
// browser's storage: a new calibration written anywhere else is copied there,
// so it comes back on the next visit, and a fresh visitor reads the default.
//
// A link's observation reaches main as options (--date, --lat, --place...),
// and is typed at the data entry after the first page. A place by name is
// found by the page, in the gazetteer it fetches for such a link: the
// program here carries no gazetteer of its own.
#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "chart/PreciseChart.h"
#include "chart/SkyDescription.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/web/WebBackend.h"
#include "startup/ObservationArgs.h"
#include "startup/PlanisphereCommand.h"
#include "startup/Startup.h"
#include "text/UtcOffset.h"

namespace {

constexpr const char* kStorageFolder = "/persist";
constexpr const char* kPackagedData = "/data";

EM_JS(int, nv_page_virtual_clock, (), { return noctivisoraPage.virtualClock ? 1 : 0; });
EM_JS(void, nv_page_store_files, (), { noctivisoraPage.storeFiles(); });
EM_JS(void, nv_page_program_ended, (int status), { noctivisoraPage.programEnded(status); });
EM_JS(int, nv_page_precise, (), { return noctivisoraPage.precise ? 1 : 0; });
EM_JS(void, nv_page_link_refused, (const char* problem), {
  noctivisoraPage.linkRefused(UTF8ToString(problem));
});
// The place a link names: 1 with its latitude and longitude (degrees, north
// and east positive) in degrees[0] and [1] and its time zone in zone ("" when
// not known), else 0 with why not in why.
EM_JS(int, nv_page_find_place, (const char* query, double* degrees, char* zone, int zoneSize,
                                char* why, int size), {
  const found = noctivisoraPage.findPlace(UTF8ToString(query));
  if (found.why !== undefined) {
    stringToUTF8(found.why, why, size);
    return 0;
  }
  HEAPF64[degrees >> 3] = found.lat;
  HEAPF64[(degrees >> 3) + 1] = found.lon;
  stringToUTF8(found.zone || "", zone, zoneSize);
  return 1;
});
// The zone of a position by the page's zone grid: 1 with its name in zone, 0
// for none known, -1 with why in zone when the grid could not be fetched.
EM_JS(int, nv_page_zone_at, (double north, double east, char* zone, int size), {
  const found = noctivisoraPage.zoneAt(north, east);
  if (found.why !== undefined) {
    stringToUTF8(found.why, zone, size);
    return -1;
  }
  if (!found.zone) return 0;
  stringToUTF8(found.zone, zone, size);
  return 1;
});
// Whether the browser knows a time zone of this name.
EM_JS(int, nv_page_zone_known, (const char* zone), {
  return noctivisoraPage.zoneKnown(UTF8ToString(zone)) ? 1 : 0;
});
// What a zone's clocks read at a moment (seconds of UT since 1970): 1 with
// year, month, day, hour, minute, second, offset (seconds east) and summer
// (0 or 1) in parts[0..7], else 0 (a moment the browser cannot read).
EM_JS(int, nv_page_zone_reading, (const char* zone, double unixSeconds, int* parts), {
  const read = noctivisoraPage.zoneReading(UTF8ToString(zone), unixSeconds);
  if (!read) return 0;
  const values = [read.year, read.month, read.day, read.hour, read.minute, read.second,
                  read.offset, read.summer ? 1 : 0];
  for (let i = 0; i < 8; ++i) HEAP32[(parts >> 2) + i] = values[i];
  return 1;
});
// The moment a zone's clocks read a date and time (offset: the reading meant,
// when hasOffset): 0 with the seconds of UT since 1970 in moment[0]; else
// what is to blame (1 the zone, 2 the date, 3 the clock time, 4 the clock
// time as it happens twice, its offsets in twice[0] and [1]) with why.
EM_JS(int, nv_page_clock_moment, (const char* zone, double year, int month, int day, int hour,
                                  int minute, int second, int hasOffset, int offset,
                                  double* moment, int* twice, char* why, int size), {
  const found = noctivisoraPage.clockMoment(UTF8ToString(zone), year, month, day, hour, minute,
                                            second, hasOffset ? offset : null);
  if (found.why === undefined) {
    HEAPF64[moment >> 3] = found.unixSeconds;
    return 0;
  }
  stringToUTF8(found.why, why, size);
  if (found.twice) {
    HEAP32[twice >> 2] = found.twice[0];
    HEAP32[(twice >> 2) + 1] = found.twice[1];
  }
  return found.blame;
});

// The page's zone rules as the observation's sources: the browser's own
// time zones (Intl), the places' zones from the gazetteer and, for a
// position, the page's zone grid.
void zoneSources(nv::ObservationSources& sources) {
    sources.clock = [](const std::string& zone, const nv::ClockReading& clock) {
        double moment = 0;
        int twice[2] = {0, 0};
        char why[512] = "";
        const int blame = nv_page_clock_moment(
            zone.c_str(), static_cast<double>(clock.year), clock.month, clock.day, clock.hour,
            clock.minute, clock.second, clock.offset ? 1 : 0, clock.offset.value_or(0), &moment,
            twice, why, sizeof why);
        nv::ClockMoment out;
        switch (blame) {
            case 0: out.unixSeconds = static_cast<std::int64_t>(moment); break;
            case 1: out.blame = nv::ClockMoment::Blame::Zone; break;
            case 2: out.blame = nv::ClockMoment::Blame::Date; break;
            case 4:
                out.twice = {nv::isoOffset(twice[0]), nv::isoOffset(twice[1])};
                out.blame = nv::ClockMoment::Blame::Clock;
                break;
            default: out.blame = nv::ClockMoment::Blame::Clock; break;
        }
        out.why = why;
        return out;
    };
    sources.zoneClocks = [](const std::string& zone) -> nv::ZoneReader {
        if (nv_page_zone_known(zone.c_str()) == 0) return {};
        return [zone](std::int64_t unixSeconds) -> std::optional<nv::ZoneReading> {
            int parts[8] = {};
            if (nv_page_zone_reading(zone.c_str(), static_cast<double>(unixSeconds), parts) == 0) {
                return std::nullopt;
            }
            return nv::ZoneReading{parts[0], parts[1], parts[2], parts[3],   parts[4],
                                   parts[5], parts[6], parts[7] != 0};
        };
    };
    sources.zoneFor = [](const nv::Place* place, double north,
                         double east) -> std::optional<std::string> {
        if (place != nullptr && !place->zone.empty()) return place->zone;
        char zone[256] = "";
        const int found = nv_page_zone_at(north, east, zone, sizeof zone);
        if (found < 0) throw nv::ProgramError{nv::kErrorBadData, zone};
        if (found == 0) return std::nullopt;
        return std::string(zone);
    };
}

std::string gLink;

// A written file kept where the next visit reads it first, then saved to the
// browser's storage. Failures only cost the persistence.
void keepFile(const nv::FileService& files, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path written = files.locate(name);
    const fs::path kept = fs::path(kStorageFolder) / name;
    if (!written.empty() && written.string().rfind(std::string(kStorageFolder) + "/", 0) != 0) {
        std::string data;
        const int error = nv::readWholeFile(written, data) ? nv::replaceFile(kept, data) : errno;
        if (error != 0) {
            std::fprintf(stderr, "noctivisora: cannot keep %s: %s\n", name.c_str(),
                         std::strerror(error));
        }
    }
    nv_page_store_files();
}

// The program now running, for the page's requests between its steps (the
// printable kit, the choice of sky from the next chart on).
nv::Program* running = nullptr;

// The zone the link's observation came with, for the panel's official time,
// and whether the link gave its moment by a clock (reloj=, utc=).
nv::WallClock gLinkClock;
// And its moment to the second, for the precise sky.
nv::ExactMoment gLinkExact;
bool gLinkByClock = false;

// The observation of the page's link (as options), typed at the entry, its
// zone kept in gLinkClock; a wrong one is named on the page and the program
// starts as usual.
std::vector<std::string> linkKeys(const std::vector<std::string>& args) {
    nv::ObservationOptions given;
    std::string error;
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        if (!nv::takeObservationOption(args, i, given, error)) error = "unknown argument " + args[i];
    }
    if (error.empty() && !given.given()) return {};
    std::optional<nv::TypedObservation> typed;
    if (error.empty()) {
        nv::ObservationSources sources;
        sources.place = [](const std::string& query, std::string& why) -> std::optional<nv::Place> {
            double degrees[2] = {0, 0};
            char zone[256] = "";
            char text[256] = "";
            if (nv_page_find_place(query.c_str(), degrees, zone, sizeof zone, text, sizeof text) == 0) {
                why = text;
                return std::nullopt;
            }
            nv::Place place;
            place.latitude = degrees[0];
            place.longitude = degrees[1];
            place.zone = zone;
            return place;
        };
        zoneSources(sources);
        typed = nv::resolveObservation(given, sources, error);
    }
    if (!typed) {
        nv_page_link_refused(error.c_str());
        return {};
    }
    gLinkClock = typed->wallClock;
    gLinkExact = nv::exactMomentOf(typed->observation, typed->universal);
    gLinkByClock = given.clock || given.utc || given.now;
    return nv::entryKeys(*typed);
}

int runOnce(const std::vector<std::string>& args = {}) {
    try {
        nv::WebBackend backend(nv_page_virtual_clock() != 0);
        // The user's settings folder is the one under XDG_CONFIG_HOME, in the
        // browser's storage too, so a calibration is kept there.
        nv::FileService files({kStorageFolder, kPackagedData}, nv::userConfigFolder());
        backend.setWriteHook([&files](const std::string& name) { keepFile(files, name); });
        nv::Platform platform(backend, files);
        gLinkClock = nv::WallClock{};
        gLinkExact = nv::ExactMoment{};
        gLinkByClock = false;
        platform.typeAhead(linkKeys(args));
        const int status = nv::runPlanisphere(platform, [](nv::Program& program) {
            program.sky.precise = nv_page_precise() != 0;
            program.wallClock = gLinkClock;
            program.chart.exactMoment = gLinkExact;
            running = &program;
        });
        running = nullptr;
        nv_page_program_ended(status);
        return status;
    } catch (const std::exception& error) {
        running = nullptr;
        std::fprintf(stderr, "noctivisora: %s\n", error.what());
        nv_page_program_ended(1);
        return 1;
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int noctivisora_run() {
    return runOnce();
}

// The latitude (radians) of the chart on the screen when a printable card
// serves it, else NaN (before a chart too). The page makes the card with the
// kit's own module, which it loads only then.
extern "C" EMSCRIPTEN_KEEPALIVE double noctivisora_kit_latitude() {
    if (running == nullptr || !nv::kitServesLatitude(running->time.latitudeRad)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return running->time.latitudeRad;
}

// The page's "Cielo preciso" button: the charts drawn from now on.
extern "C" EMSCRIPTEN_KEEPALIVE void noctivisora_set_precise(int on) {
    if (running != nullptr) running->sky.precise = on != 0;
}

namespace {

// A link's value with its "+" kept (of an offset, of Etc/GMT+3): in a query
// a bare "+" is a blank.
std::string inQuery(const std::string& value) {
    std::string out;
    for (char c : value) out += c == '+' ? std::string("%2B") : std::string(1, c);
    return out;
}

// The chart of a link given by a clock, as the time on the clock of its zone:
// "fecha=2027-01-15&reloj=21:00&lat=-34:36&lon=-58:23&zona=America/Argentina/Buenos_Aires",
// to the second, with the offset of the reading when that time happens twice.
// Empty for any other chart (one typed at the entry).
std::string clockQuery(const nv::Program& program) {
    const nv::WallClock& clock = program.wallClock;
    if (!gLinkByClock || !clock.onChart || !clock.read) return {};
    const std::string query = nv::observationQuery(program.observation);
    const std::size_t position = query.find("&lat=");
    const std::optional<nv::ZoneReading> reading = clock.read(clock.unixSeconds);
    if (position == std::string::npos || !reading) return {};
    char date[48];
    std::snprintf(date, sizeof date, "%s%04lld-%02d-%02d", reading->year < 0 ? "-" : "",
                  static_cast<long long>(reading->year < 0 ? -reading->year : reading->year),
                  reading->month, reading->day);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", reading->hour, reading->minute);
    std::string reloj = time;
    if (reading->second != 0) {
        std::snprintf(time, sizeof time, ":%02d", reading->second);
        reloj += time;
    }
    double moment = 0;
    int twice[2] = {0, 0};
    char why[512] = "";
    if (nv_page_clock_moment(clock.zone.c_str(), static_cast<double>(reading->year), reading->month,
                             reading->day, reading->hour, reading->minute, reading->second, 0, 0,
                             &moment, twice, why, sizeof why) == 4) {
        reloj += nv::isoOffset(reading->offset);
    }
    return "fecha=" + std::string(date) + "&reloj=" + inQuery(reloj) + query.substr(position) +
           "&zona=" + inQuery(clock.zone);
}

}  // namespace

// The query of the link to the observation last entered ("" before one),
// with precise=1 when the chart on the screen is the precise sky's: the link
// draws the same chart in any browser, whatever the sky chosen there. A chart
// a link gave by a clock is written by the clock; any link keeps the zone
// of the chart's panel.
extern "C" EMSCRIPTEN_KEEPALIVE const char* noctivisora_link() {
    gLink.clear();
    if (running != nullptr) {
        gLink = clockQuery(*running);
        const nv::WallClock& clock = running->wallClock;
        if (gLink.empty()) gLink = nv::observationQuery(running->observation);
        // A solar time with the zone it came with, for the same panel.
        if (!gLink.empty() && !gLinkByClock && clock.onChart && clock.read) {
            gLink += "&zona=" + inQuery(clock.zone);
        }
    }
    if (!gLink.empty()) {
        const nv::StarPlaces stars = running->chart.stars;
        if (stars == nv::StarPlaces::fromSite || stars == nv::StarPlaces::ofDate) {
            gLink += "&precise=1";
        }
    }
    return gLink.c_str();
}

// The sky of the chart on the screen in words, one sentence a line, for the
// page's description of the screen, which it asks for while a chart is
// shown; "" before the first chart.
extern "C" EMSCRIPTEN_KEEPALIVE const char* noctivisora_describe() {
    static std::string description;
    description.clear();
    // Before the first chart there is nothing to say.
    if (running != nullptr && running->chart.stars != nv::StarPlaces::unset) {
        // A precise chart's stars were placed from its site: their places of date first.
        nv::settlePreciseStars(*running);
        description = nv::describeSky(*running);
    }
    return description.c_str();
}

int main(int argc, char** argv) {
    if (::chdir(kStorageFolder) != 0) {
        std::fputs("noctivisora: no storage folder, the calibration is kept for this visit only\n",
                   stderr);
    }
    ::setenv("XDG_CONFIG_HOME", kStorageFolder, 1);
    return runOnce(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
