// noctivisora-replay [SCRIPT] --out DIR [--night] [--precise] [OBSERVATION]: runs the planisphere on a key script
// with a virtual clock and writes its snapshots, events.log and, after a
// program error, error.txt into DIR. A file that cannot be written is named
// on stderr and makes the exit status 1.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/PreciseChart.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "startup/ObservationArgs.h"
#include "startup/Startup.h"
#include "startup/Version.h"

namespace {

constexpr const char* kUsage =
    "usage: noctivisora-replay [SCRIPT] --out DIR [--night] [--precise] [OBSERVATION]\n"
    "  Runs the planisphere on the keys of SCRIPT, without a window, and writes\n"
    "  DIR/<name>.png, .txt and .objects.csv for every SNAP, DIR/final.*,\n"
    "  DIR/events.log and, after a program error, DIR/error.txt.\n"
    "  --night: the pictures in night colours, every colour a red of its brightness.\n"
    "  --precise: the charts in the precise sky.\n"
    "  Exit status 1 when the program ends with an error or a file cannot be written.\n"
    "  --version prints the program's version.\n"
    "  OBSERVATION: typed at the data entry after the first page; the script's\n"
    "  steps (none needed) follow once it has been typed:\n";

int usage(const std::string& problem) {
    return nv::usageError("noctivisora-replay", kUsage, problem);
}

void writeObjects(const std::filesystem::path& base, const nv::Program& program,
                  nv::HeadlessBackend& backend) {
    // Only once the catalogue exists: every star has a name once it is read.
    if (program.tables.astro[nv::kObjectCount].objectName.empty()) return;
    std::vector<nv::ObjectRow> rows;
    for (int i = 1; i <= nv::kObjectCount; ++i) {
        const nv::AstroObject& o = program.tables.astro[i];
        const nv::ChartObject& c = program.chart.objects[i];
        rows.push_back({i, o.objectName, c.rightAscension, c.declination, o.magnitudeHundredths,
                        c.chartX, c.chartY});
    }
    std::filesystem::path file = base;
    file += ".objects.csv";
    if (const int error = nv::replaceFile(file, nv::objectsCsv(rows), nv::Sync::Later); error != 0) {
        const std::string message = "cannot write " + file.string() + ": " + std::strerror(error);
        backend.addWriteFailure(message);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath;
    std::string outPath;
    bool night = false;
    bool precise = false;
    nv::ObservationOptions given;
    const auto own = [&](const std::vector<std::string>& args,
                         std::size_t& i) -> std::optional<int> {
        const std::string& arg = args[i];
        std::string problem;
        if (nv::takeFlag(arg, "--night", night, problem) ||
            nv::takeFlag(arg, "--precise", precise, problem)) {
            if (!problem.empty()) return usage(problem);
            return std::nullopt;
        }
        if ((arg == "--out" || arg.rfind("--out=", 0) == 0) && !outPath.empty()) {
            return usage("--out is given twice");
        }
        if (arg == "--out") {
            if (i + 1 >= args.size()) return usage("--out needs a folder");
            // "--out --night" lost the folder's name: never a folder called "--night".
            if (nv::looksLikeOption(args[i + 1])) {
                return usage("--out needs a folder (" + args[i + 1] +
                             " is an option; write ./" + args[i + 1] +
                             " for a folder of that name)");
            }
            outPath = args[++i];
        } else if (arg.rfind("--out=", 0) == 0) {
            outPath = arg.substr(6);
            if (outPath.empty()) return usage("--out needs a folder");
        } else if (!arg.empty() && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return usage("more than one script given");
        }
        return std::nullopt;
    };
    if (const auto status =
            nv::takeProgramArguments(argc, argv, "noctivisora-replay", kUsage, given, own)) {
        return *status;
    }
    if (scriptPath.empty() && !given.given()) return usage("no script given");
    if (outPath.empty()) return usage("no output folder given (--out DIR)");
    std::string observationError;
    const auto typedKeys =
        nv::keysForObservation(given, argc > 0 ? argv[0] : nullptr, observationError);
    if (!typedKeys) return usage(observationError);

    std::ostringstream script;
    if (!scriptPath.empty()) {
        std::error_code kind;
        if (std::filesystem::is_directory(scriptPath, kind)) {
            return usage("the script " + scriptPath + " is a folder, not a file");
        }
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return usage("cannot read the script " + scriptPath);
        script << in.rdbuf();
    }

    std::error_code ec;
    std::filesystem::create_directories(outPath, ec);
    if (ec || !std::filesystem::is_directory(outPath)) {
        std::cerr << "noctivisora-replay: cannot create the folder " << outPath << '\n';
        return 2;
    }

    try {
        nv::HeadlessBackend backend(script.str(), std::filesystem::path(outPath));
        backend.setNightColours(night);
        nv::FileService files(nv::defaultDataFolders(argc > 0 ? argv[0] : nullptr),
                             nv::userConfigFolder());
        nv::Platform platform(backend, files);
        if (!typedKeys->keys.empty()) {
            backend.holdScriptForTypedKeys();
            platform.typeAhead(typedKeys->keys);
        }
        int status = nv::runPlanisphere(platform, [&backend, precise, &typedKeys](nv::Program& program) {
            program.sky.precise = precise;
            program.wallClock = typedKeys->wallClock;
            program.chart.exactMoment = typedKeys->exactMoment;
            backend.setSnapshotHook([&program, &backend](const std::filesystem::path& base) {
                nv::settlePreciseStars(program);
                writeObjects(base, program, backend);
            });
        });
        // A file that could not be written fails the run, whatever the program did.
        if (!backend.writeFailures().empty() && status == 0) status = 1;
        return status;
    } catch (const nv::ScriptError& error) {
        std::cerr << scriptPath << ": " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "noctivisora-replay: " << error.what() << '\n';
        return 2;
    }
}
