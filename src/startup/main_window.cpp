// noctivisora: the planisphere in a window.
#include <exception>
#include <iostream>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
    try {
        nv::SdlBackend backend;
        nv::FileService files(nv::defaultDataFolders(argc > 0 ? argv[0] : nullptr),
                             nv::userConfigFolder());
        nv::Platform platform(backend, files);
        return nv::runPlanisphere(platform);
    } catch (const std::exception& error) {
        std::cerr << "noctivisora: " << error.what() << '\n';
        return 1;
    }
}
