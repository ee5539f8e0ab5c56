// noctivisora: the planisphere in a window.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/sdl/SdlBackend.h"
#include "startup/ObservationArgs.h"
#include "startup/Startup.h"
#include "startup/Version.h"

namespace {

constexpr const char* kUsage =
    "usage: noctivisora [--gpu] [--precise] [OBSERVATION]\n"
    "  The planisphere in a window: type the date, the local solar time and the\n"
    "  place, and the chart of the sky is drawn; M opens the menu of options.\n"
    "  Alt+Enter or F11 switches to full screen, PrintScreen or Ctrl+S saves the\n"
    "  screen as a PNG picture in the pictures folder. Alt+N turns night colours\n"
    "  on and off: every colour a red of its brightness, pictures too; the choice\n"
    "  is kept in settings.ini in $XDG_CONFIG_HOME/noctivisora, or else in\n"
    "  ~/.config/noctivisora.\n"
    "  --gpu       draw through the GPU driver instead of the software renderer\n"
    "              (also NOCTIVISORA_GPU=1)\n"
    "  --precise   the charts in the precise sky (apparent places seen from the\n"
    "              place, to a hundredth of a degree); sky=precise in\n"
    "              settings.ini does the same\n"
    "  --help      this text\n"
    "  --version   the program's version\n"
    "  OBSERVATION: typed at the data entry after the first page, straight to\n"
    "  the chart:\n";

}  // namespace

int main(int argc, char** argv) {
    nv::SdlBackend::Options options;
    const char* gpu = std::getenv("NOCTIVISORA_GPU");
    options.gpu = gpu != nullptr && std::strcmp(gpu, "1") == 0;
    bool precise = false;
    bool gpuGiven = false;
    nv::ObservationOptions given;
    const auto own = [&](const std::vector<std::string>& args,
                         std::size_t& i) -> std::optional<int> {
        const std::string& arg = args[i];
        std::string problem;
        if (nv::takeFlag(arg, "--gpu", gpuGiven, problem) ||
            nv::takeFlag(arg, "--precise", precise, problem)) {
            if (!problem.empty()) return nv::usageError("noctivisora", kUsage, problem);
            options.gpu = options.gpu || gpuGiven;
            return std::nullopt;
        }
        return nv::usageError("noctivisora", kUsage, "unknown argument " + arg);
    };
    if (const auto status =
            nv::takeProgramArguments(argc, argv, "noctivisora", kUsage, given, own)) {
        return *status;
    }
    std::string observationError;
    const auto typedKeys =
        nv::keysForObservation(given, argc > 0 ? argv[0] : nullptr, observationError);
    if (!typedKeys) {
        std::cerr << "noctivisora: " << observationError << '\n';
        return 2;
    }
    // Read once: the window starts in the night colours they say, the
    // charts in the sky they say unless --precise asks for the precise one.
    options.settingsFolder = nv::userConfigFolder();
    options.settings = nv::readSettingsAtStart(options.settingsFolder, "noctivisora", std::cerr);
    precise = precise || options.settings.preciseSky;
    try {
        nv::SdlBackend backend(options);
        nv::FileService files(nv::defaultDataFolders(argc > 0 ? argv[0] : nullptr),
                             nv::userConfigFolder());
        nv::Platform platform(backend, files);
        platform.typeAhead(typedKeys->keys);
        return nv::runPlanisphere(platform, [precise, &typedKeys](nv::Program& program) {
            program.sky.precise = precise;
            program.wallClock = typedKeys->wallClock;
            program.chart.exactMoment = typedKeys->exactMoment;
        });
    } catch (const std::exception& error) {
        std::cerr << "noctivisora: " << error.what() << '\n';
        return 1;
    }
}
