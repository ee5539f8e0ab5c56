// A key script as any bytes: what the parser refuses must be said without
// raw control bytes; what it accepts is played through the replay backend.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/KeyScript.h"
#include "platform/headless/HeadlessBackend.h"
#include "screen/VirtualScreen.h"

namespace {

void expectPrintable(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<nv::ScriptStep> steps;
    try {
        steps = nv::parseKeyScript(script);
    } catch (const nv::ScriptError& error) {
        expectPrintable(error.what());
        return 0;
    }
    long long waits = 0;
    for (const nv::ScriptStep& step : steps) {
        if (step.kind == nv::ScriptStep::Kind::Key) expectPrintable(nv::describeKey(step.key));
        if (step.kind == nv::ScriptStep::Kind::Wait) waits += step.ms;
    }
    // The backend's clock moves a millisecond a poll: long waits only take time.
    if (waits > 20000) return 0;
    static nv::VirtualScreen* screen = new nv::VirtualScreen();
    nv::HeadlessBackend backend(script);
    for (int polls = 0; polls < 1000000 && !backend.finished(); ++polls) {
        try {
            backend.pollKey(*screen);
        } catch (...) {
            break;  // the end of the script: the run is over
        }
    }
    return 0;
}
