// The printable planisphere for the web page, as a module of its own: the
// page loads it only when the kit is first asked for, so the program's own
// download does not carry the drawing of the card. It reads the packaged
// data (built into the module) once, on the first call.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/NullHost.h"
#include "startup/PlanisphereCommand.h"
#include "startup/Startup.h"

namespace {

struct Kit {
    nv::NullInput noKeys;
    nv::NullOutput nothingShown;
    nv::FileService files{{"/data"}};
    nv::Platform platform{noKeys, nothingShown, files};
    nv::Program program{platform};
};

}  // namespace

// Page 0, the star wheel, or 1, the holder, as an SVG document, for the
// latitude in radians (the main module's noctivisora_kit_latitude); empty
// for a latitude no card serves or when the data cannot be read (said on
// the console). Both pages are drawn at the first call for a latitude; the
// text stays valid until a call for another latitude.
extern "C" EMSCRIPTEN_KEEPALIVE const char* noctivisora_kit_page(double latitudeRad, int page) {
    static std::unique_ptr<Kit> kit;
    static std::vector<std::string> pages;
    static double drawnFor = 0;
    static const std::string none;
    try {
        if (!kit) {
            auto made = std::make_unique<Kit>();
            nv::loadTables(made->program);
            kit = std::move(made);
        }
        if (pages.empty() || drawnFor != latitudeRad) {
            pages = nv::kitPagesForLatitude(kit->program.tables, latitudeRad);
            drawnFor = latitudeRad;
        }
    } catch (const nv::ProgramError& error) {
        pages.clear();
        std::fprintf(stderr, "noctivisora-kit: %s\n", error.message.c_str());
    } catch (const std::exception& error) {
        pages.clear();
        std::fprintf(stderr, "noctivisora-kit: %s\n", error.what());
    }
    if (pages.size() != 2 || (page != 0 && page != 1)) return none.c_str();
    return pages[static_cast<std::size_t>(page)].c_str();
}
