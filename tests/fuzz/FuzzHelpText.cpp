// A help text as any bytes, shown in both forms as the help screens show it.
#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "help/HelpViewer.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nv::fuzz::World& w = nv::fuzz::world();
    nv::Program& p = w.program();
    for (int mode : {0, 2}) {
        p.io.setScreen(mode);
        p.io.cls();
        w.provide("T1", data, size);
        w.provide("T4", data, size);
        try {
            nv::showHelpFileLines(p, "T1");
            p.io.cls();
            nv::showHelpFilePage(p, "T4");
        } catch (const nv::ProgramError&) {
            w.io().closeAll();
        }
    }
    return 0;
}
