// The start of a run: the title picture while the tables load, the first
// page with its first-use prompt, then the data entry, the chart and the menu
// again and again until the user leaves.
#include "startup/Startup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "catalogue/Catalogue.h"
#include "catalogue/SkyAids.h"
#include "chart/Chart.h"
#include "chart/PreciseChart.h"
#include "chart/Symbols.h"
#include "entry/ObservationEntry.h"
#include "startup/Calibration.h"
#include "startup/Version.h"
#include "help/HelpViewer.h"
#include "options/MainMenu.h"
#include "platform/Errors.h"

namespace nv {

namespace {

constexpr const char* kFirstUsePrompt =
    "PULSA LA TECLA ESCAPE (Esc) SI USAS POR PRIMERA VEZ ESTE PROGRAMA EN ESTE       "
    "ORDENADOR, O CUALQUIER OTRA TECLA PARA CONTINUAR                                ";

// Loading takes milliseconds on a modern machine; the title stays this long.
constexpr int kTitleMilliseconds = 2000;

}  // namespace

void showTitle(Program& program) {
    Platform& io = program.io;
    io.keyOff();
    loadGlyphs(program.io, program.tables, "ANAG", 22);
    io.setScreen(1, 0);
    io.cls();
    io.setColor(1, 3);
    io.printLineAt(1, 13, "***************");
    io.printLineAt(2, 13, "* NOCTIVISORA *");
    io.printLineAt(3, 13, "*   CELESTE   *");
    io.printLineAt(4, 13, "***************");
    io.setColor(std::nullopt, 2);

    // The rayed Sun.
    io.circle(260, 57, 13, 3);
    io.paint(260, 57, 3, 3);
    io.pset(260, 57, 3);
    io.draw("NU35ND35NR35NL35NE24NF24NG24NH24");

    // The crescent Moon between two arcs.
    io.circle(60, 125, 30, 3, 5.11, 1.67);
    io.circle(44, 128, 37, 3, 5.59, 1.1);
    io.paint(85, 125, 3, 3);

    // Seven stars.
    constexpr std::array<std::pair<int, int>, 7> kStars = {
        {{8, 4}, {7, 8}, {8, 11}, {9, 14}, {12, 15}, {11, 21}, {7, 21}}};
    for (const auto& [row, column] : kStars) io.printLineAt(row, column, "*");

    // The telescope: legs, tube (filled) and eyepiece.
    io.pset(230, 120, 2);
    io.draw("NM228,155NM200,157M240,156");
    io.pset(248, 126, 2);
    io.draw("M195,105M203,95M252,121M248,126");
    io.paint(220, 110, 2, 3);
    io.pset(249, 124, 2);
    io.draw("M255,127M256,125M250,122");

    // The title glyphs: the emblem, then two rows of ten.
    for (int k = 1; k <= 2; ++k) drawGlyphInColour1(program, 20 + k, 8 * k + 100, 164);
    for (int k = 1; k <= 10; ++k) drawGlyphInColour1(program, k, 8 * k + 120, 160);
    for (int k = 1; k <= 10; ++k) drawGlyphInColour1(program, 10 + k, 8 * k + 120, 168);

    io.locate(24, 14);
    io.printText("ESPERA UN POCO");
}

void loadTables(Program& program) {
    loadScreenScale(program.io, program.tables);
    loadGlyphs(program.io, program.tables, "ALFGR5", 24);
    program.io.closeAll();
    loadBuiltInTables(program.tables);
    program.shared.chartObjectCount = 120;
    loadStarCatalogue(program.io, program.tables);
    program.tables.skyAids = loadSkyAidsIfShipped(program.io.files());
}

void showChartFor(Program& program, const Observation& observation) {
    resetForNewObservation(program);
    program.observation = observation;
    program.tables.monthTable[14] = isLeapYear(observation.year) ? 29 : 28;
    drawChart(program);
    printIdlePrompt(program.io);
}

void startProgram(Program& program) {
    Platform& io = program.io;
    showTitle(program);
    loadTables(program);
    io.pause(kTitleMilliseconds);

    // Keys typed while loading do not answer the first-use prompt.
    for (int i = 0; i < 40; ++i) io.inkey();
    // An observation given up front is typed from here on.
    io.releaseTypedKeys();

    io.setScreen(2);
    io.setScreen(0);
    io.setColor(14, 1, 1);
    io.cls();
    io.openFile('I', 1, "TEXTO1");
    showHelpPage(program);

    io.locate(21, 1);
    io.setColor(0, 3, 1);
    io.printText(kFirstUsePrompt);
    const std::string key = io.waitKey();
    if (key[0] == 27) calibrateScreen(program);
}

int runPlanisphere(Program& program) {
    Platform& platform = program.io;
    try {
        startProgram(program);
        for (;;) {
            enterObservation(program);
            drawChart(program);
            if (mainMenu(program) == MenuExit::Quit) platform.endProgram();
        }
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const ProgramError& error) {
        try {
            platform.showError(error.message);
        } catch (const ProgramExit&) {
            // The window was closed while the error was shown.
        }
        return 1;
    }
}

std::string usageWithObservation(std::string_view own) {
    return std::string(own) + kObservationUsage;
}

int usageError(const char* program, std::string_view ownUsage, const std::string& problem) {
    const std::string text =
        std::string(program) + ": " + problem + '\n' + usageWithObservation(ownUsage);
    std::fputs(text.c_str(), stderr);
    return 2;
}

std::optional<int> takeProgramArguments(int argc, char** argv, const char* program,
                                        std::string_view ownUsage, ObservationOptions& given,
                                        const OwnArgument& own) {
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (takeObservationOption(args, i, given, error)) {
            if (!error.empty()) return usageError(program, ownUsage, error);
            continue;
        }
        const auto answered =
            answerCommonOption(args[i], program, usageWithObservation(ownUsage).c_str());
        if (answered) return answered;
        if (const auto status = own(args, i)) return status;
    }
    return std::nullopt;
}

std::optional<GivenObservation> keysForObservation(const ObservationOptions& given,
                                                   const char* programPath, std::string& error) {
    if (!given.given()) return GivenObservation{};
    const auto typed = resolveObservation(given, programSources(programPath), error);
    if (!typed) return std::nullopt;
    return GivenObservation{entryKeys(*typed), typed->wallClock,
                            exactMomentOf(typed->observation, typed->universal)};
}

int runPlanisphere(Platform& platform, const std::function<void(Program&)>& onStart) {
    // The program state holds several whole-screen blocks: keep it off the stack.
    auto program = std::make_unique<Program>(platform);
    if (onStart) onStart(*program);
    return runPlanisphere(*program);
}

}  // namespace nv
