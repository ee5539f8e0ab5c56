// noctivisora: the planisphere in a window.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/sdl/SdlBackend.h"
#include "startup/Startup.h"
#include "startup/Version.h"

namespace {

constexpr const char* kUsage =
    "usage: noctivisora [--gpu] [--precise]\n"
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
    "  --version   the program's version\n";

}  // namespace

int main(int argc, char** argv) {
    nv::SdlBackend::Options options;
    const char* gpu = std::getenv("NOCTIVISORA_GPU");
    options.gpu = gpu != nullptr && std::strcmp(gpu, "1") == 0;
    bool precise = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const auto status = nv::answerCommonOption(arg, "noctivisora", kUsage)) {
            return *status;
        } else if (arg == "--gpu") {
            options.gpu = true;
        } else if (arg == "--precise") {
            precise = true;
        } else {
            std::cerr << "noctivisora: unknown argument " << arg << '\n' << kUsage;
            return 2;
        }
    }
    options.settingsFolder = nv::userConfigFolder();
    std::string settingsProblem;  // the window says what is wrong with the file
    precise = precise || nv::loadSettings(options.settingsFolder, settingsProblem).preciseSky;
    try {
        nv::SdlBackend backend(options);
        nv::FileService files(nv::defaultDataFolders(argc > 0 ? argv[0] : nullptr),
                             nv::userConfigFolder());
        nv::Platform platform(backend, files);
        return nv::runPlanisphere(platform, [precise](nv::Program& program) {
            program.sky.precise = precise;
        });
    } catch (const std::exception& error) {
        std::cerr << "noctivisora: " << error.what() << '\n';
        return 1;
    }
}
