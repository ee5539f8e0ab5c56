// noctivisora in a web page. The page's script (page.js) loads this module
// with the data files packaged in /data, mounts the browser's storage at
// /persist and starts main; the program runs there until it ends, and the
// page offers to run it again (noctivisora_run).
//
// The calibration's "ESCL" is read from the current folder first, then from
// the user's settings folder, then from the packaged data. Both the current
// folder and XDG_CONFIG_HOME are /persist, which the page keeps in the
// browser's storage: a new calibration written anywhere else is copied there,
// so it comes back on the next visit, and a fresh visitor reads the default.
#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/web/WebBackend.h"
#include "startup/Startup.h"

namespace {

constexpr const char* kStorageFolder = "/persist";
constexpr const char* kPackagedData = "/data";

EM_JS(int, nv_page_virtual_clock, (), { return noctivisoraPage.virtualClock ? 1 : 0; });
EM_JS(void, nv_page_store_files, (), { noctivisoraPage.storeFiles(); });
EM_JS(void, nv_page_program_ended, (int status), { noctivisoraPage.programEnded(status); });
EM_JS(int, nv_page_precise, (), { return noctivisoraPage.precise ? 1 : 0; });

// The run's state while it runs, for the page's choice of sky (from the next chart on).
nv::Program* runningProgram = nullptr;

// A written file kept where the next visit reads it first, then saved to the
// browser's storage. Failures only cost the persistence.
void keepFile(const nv::FileService& files, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path written = files.locate(name);
    const fs::path kept = fs::path(kStorageFolder) / name;
    if (!written.empty() && written.string().rfind(std::string(kStorageFolder) + "/", 0) != 0) {
        fs::copy_file(written, kept, fs::copy_options::overwrite_existing, ec);
        if (ec) std::cerr << "noctivisora: cannot keep " << name << ": " << ec.message() << '\n';
    }
    nv_page_store_files();
}

int runOnce() {
    try {
        nv::WebBackend backend(nv_page_virtual_clock() != 0);
        // The user's settings folder is the one under XDG_CONFIG_HOME, in the
        // browser's storage too, so a calibration is kept there.
        nv::FileService files({kStorageFolder, kPackagedData}, nv::userConfigFolder());
        backend.setWriteHook([&files](const std::string& name) { keepFile(files, name); });
        nv::Platform platform(backend, files);
        const int status = nv::runPlanisphere(platform, [](nv::Program& program) {
            program.sky.precise = nv_page_precise() != 0;
            runningProgram = &program;
        });
        runningProgram = nullptr;
        nv_page_program_ended(status);
        return status;
    } catch (const std::exception& error) {
        runningProgram = nullptr;
        std::cerr << "noctivisora: " << error.what() << '\n';
        nv_page_program_ended(1);
        return 1;
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int noctivisora_run() {
    return runOnce();
}

// The page's "Cielo preciso" button: the charts drawn from now on.
extern "C" EMSCRIPTEN_KEEPALIVE void noctivisora_set_precise(int on) {
    if (runningProgram != nullptr) runningProgram->sky.precise = on != 0;
}

int main() {
    if (::chdir(kStorageFolder) != 0) {
        std::cerr << "noctivisora: no storage folder, the calibration is kept for this visit only\n";
    }
    ::setenv("XDG_CONFIG_HOME", kStorageFolder, 1);
    return runOnce();
}
