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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/web/WebBackend.h"
#include "startup/ObservationArgs.h"
#include "startup/PlanisphereCommand.h"
#include "startup/Startup.h"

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
// and east positive) in degrees[0] and [1], else 0 with why not in why.
EM_JS(int, nv_page_find_place, (const char* query, double* degrees, char* why, int size), {
  const found = noctivisoraPage.findPlace(UTF8ToString(query));
  if (found.why !== undefined) {
    stringToUTF8(found.why, why, size);
    return 0;
  }
  HEAPF64[degrees >> 3] = found.lat;
  HEAPF64[(degrees >> 3) + 1] = found.lon;
  return 1;
});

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

// The observation of the page's link (as options), typed at the entry; a
// wrong one is named on the page and the program starts as usual.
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
            char text[256] = "";
            if (nv_page_find_place(query.c_str(), degrees, text, sizeof text) == 0) {
                why = text;
                return std::nullopt;
            }
            nv::Place place;
            place.latitude = degrees[0];
            place.longitude = degrees[1];
            return place;
        };
        typed = nv::resolveObservation(given, sources, error);
    }
    if (!typed) {
        nv_page_link_refused(error.c_str());
        return {};
    }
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
        platform.typeAhead(linkKeys(args));
        const int status = nv::runPlanisphere(platform, [](nv::Program& program) {
            program.sky.precise = nv_page_precise() != 0;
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

// The query of the link to the observation last entered ("" before one),
// with precise=1 when the chart on the screen is the precise sky's: the link
// draws the same chart in any browser, whatever the sky chosen there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* noctivisora_link() {
    gLink = running != nullptr ? nv::observationQuery(running->observation) : std::string();
    if (!gLink.empty()) {
        const nv::StarPlaces stars = running->chart.stars;
        if (stars == nv::StarPlaces::fromSite || stars == nv::StarPlaces::ofDate) {
            gLink += "&precise=1";
        }
    }
    return gLink.c_str();
}

int main(int argc, char** argv) {
    if (::chdir(kStorageFolder) != 0) {
        std::fputs("noctivisora: no storage folder, the calibration is kept for this visit only\n",
                   stderr);
    }
    ::setenv("XDG_CONFIG_HOME", kStorageFolder, 1);
    return runOnce(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
