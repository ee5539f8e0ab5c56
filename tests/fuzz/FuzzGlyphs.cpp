// "ALFGR5" and "ANAG" as any bytes: the glyphs the loader accepts are drawn
// where the program draws them (the result line, the Greek alphabet screen).
#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "catalogue/Catalogue.h"
#include "chart/Symbols.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nv::fuzz::World& w = nv::fuzz::world();
    nv::Program& p = w.program();
    for (const char* name : {"ALFGR5", "ANAG"}) {
        const int count = name[1] == 'L' ? 24 : 22;
        w.provide(name, data, size);
        try {
            nv::loadGlyphs(p.io, p.tables, name, count);
            w.io().closeAll();
        } catch (const nv::ProgramError&) {
            w.io().closeAll();
            continue;
        }
        p.io.setScreen(2);
        for (int glyph = 0; glyph <= 25; ++glyph) {
            nv::drawGlyph(p, glyph, 0, 191);
            nv::drawGlyph(p, glyph, 24 * glyph - 17, 7);
            nv::drawGlyph(p, glyph, 636, 196);  // partly off the screen
        }
        p.io.setScreen(1, 0);
        for (int glyph = 1; glyph <= 22; ++glyph) nv::drawGlyphInColour1(p, glyph, 8 * glyph + 120, 160);
    }
    return 0;
}
