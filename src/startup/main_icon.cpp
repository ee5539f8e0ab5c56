// noctivisora-icon FOLDER: draws the title screen headlessly and writes the
// program's icon, its rayed Sun, as FOLDER/NxN.png at the usual sizes. A
// build tool: the package's icons come from it.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/Png.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: noctivisora-icon FOLDER\n";
        return 2;
    }
    nv::HeadlessBackend backend("");
    nv::FileService files(nv::defaultDataFolders(argv[0]));
    nv::Platform platform(backend, files);
    auto program = std::make_unique<nv::Program>(platform);
    try {
        nv::showTitle(*program);
    } catch (const nv::ProgramError& e) {
        std::cerr << "noctivisora-icon: " << e.message << '\n';
        return 1;
    }
    std::vector<std::uint32_t> rgb;
    platform.screen().render(rgb);
    // The Sun with its rays: centre (520, 57) of the 640-wide picture.
    constexpr double kWidth = 180;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const auto icon = nv::squareFromScreen(rgb, 520 - kWidth / 2, 57 - kWidth / 4.8, kWidth, size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        const std::filesystem::path file = std::filesystem::path(argv[1]) / name;
        std::error_code ec;
        std::filesystem::create_directories(argv[1], ec);
        if (!nv::writePng(file, size, size, icon)) {
            std::cerr << "noctivisora-icon: cannot write " << file.string() << '\n';
            return 1;
        }
    }
    return 0;
}
