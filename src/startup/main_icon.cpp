// noctivisora-icon FOLDER [SIZE...]: draws the title screen headlessly and
// writes the program's icon, its rayed Sun, as FOLDER/NxN.png at the given
// sizes (16 to 1024), or else at the usual sizes of a desktop's icons. A build
// tool: the package's icons and the web page's come from it.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "image/Png.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "platform/NullHost.h"
#include "screen/Display.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: noctivisora-icon FOLDER [SIZE...]\n";
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::cerr << "noctivisora-icon: a size is a whole number from 16 to 1024, not "
                      << text << '\n';
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    nv::NullInput noKeys;
    nv::NullOutput nothingShown;
    nv::FileService files(nv::defaultDataFolders(argv[0]));
    nv::Platform platform(noKeys, nothingShown, files);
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
    for (int size : sizes) {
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
