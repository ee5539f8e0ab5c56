// "ESCL" as any bytes: what the loader accepts draws the chart with it.
#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "catalogue/Catalogue.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nv::fuzz::World& w = nv::fuzz::world();
    const nv::ScreenScale shipped = w.program().tables.scale;
    w.provide("ESCL", data, size);
    try {
        nv::loadScreenScale(w.program().io, w.program().tables);
    } catch (const nv::ProgramError&) {
        w.io().closeAll();
        w.program().tables.scale = shipped;
        return 0;
    }
    w.chart();
    w.program().tables.scale = shipped;
    return 0;
}
