// "ASTBRIL" as any bytes: a catalogue the loader accepts goes on to the chart
// step, the result line of every object and the search by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "catalogue/Catalogue.h"
#include "chart/Symbols.h"
#include "options/FindStar.h"
#include "options/Identify.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nv::fuzz::World& w = nv::fuzz::world();
    nv::Program& p = w.program();
    w.provide("ASTBRIL", data, size);
    try {
        nv::loadStarCatalogue(p.io, p.tables);
    } catch (const nv::ProgramError&) {
        w.io().closeAll();
        return 0;
    }
    // A chart state belongs to the catalogue it was worked out from: another
    // catalogue in the same program starts a new one.
    p.chart = nv::ChartState{};
    w.chart();
    for (int i = 1; i <= nv::kObjectCount; ++i) {
        const nv::AstroObject& object = p.tables.astro[static_cast<std::size_t>(i)];
        const nv::ResultLine line =
            nv::formatResultLine(object, p.chart.objects[static_cast<std::size_t>(i)], i);
        p.io.printAt(25, 1, std::string(79, ' '));
        if (line.glyph != 0) nv::drawGlyph(p, line.glyph, 0, 191);
        p.io.printAt(25, line.glyph != 0 ? 2 : 1, line.text);
        nv::searchTypedName(p.tables, object.objectName, false, nv::kObjectCount);
    }
    return 0;
}
