// The idle prompt under the chart, the menu of options and the S/N question.
#include "options/MainMenu.h"

#include "chart/PreciseChart.h"
#include "help/HelpTopics.h"
#include "options/Options.h"

namespace nv {

namespace {

constexpr const char* kIdlePrompt =
    "      PULSA LA TECLA M PARA VER EL MENU DE OPCIONES                            ";

void waitForMenuKey(Program& program) {
    Platform& io = program.io;
    if (program.chart.drawnSky == DrawnSky::classicForTheYear) {
        printClassicForTheYear(io);
    } else {
        printIdlePrompt(io);
    }
    for (;;) {
        const std::string k = io.waitKey();
        if (k == "M" || k == "m") return;
    }
}

void printMenu(Program& program) {
    Platform& io = program.io;
    io.printLineAt(1, 20, "PULSA LA OPCION ELEGIDA:");
    if (program.shared.zoomLevel == 0) {
        io.printLineAt(3, 2,
                  " 0  OBTENER LAS POSICIONES DE LOS PRINCIPALES ASTROS EN SUCESIVOS INTERVALOS "
                  "DE     TIEMPO A PARTIR DE LA SITUACION ACTUAL, SEGUN EL MOVIMENTO APARENTE  DE"
                  "  LA       BOVEDA CELESTE");
    }
    io.printLineAt(8, 2, "1  LOCALIZAR UN ASTRO DANDO SU NOMBRE");
    io.printLineAt(9, 2,
              " 2  AVERIGUAR EL NOMBRE, MAGNITUD Y COORDENADAS DE UN ASTRO QUE APARECE ACTUAL-     "
              "MENTE EN LA PANTALLA");
    io.printLineAt(13, 2, "3  OBTENER UNA AMPLIACION DE UNA ZONA DE LA PANTALLA");
    io.printLineAt(15, 2, "4  LOCALIZAR UNA CONSTELACION");
    io.printLineAt(17, 2, "5  VOLVER A EJECUTAR EL PROGRAMA DESDE EL PRINCIPIO");
    // Keys typed while the menu was being drawn do not choose an option.
    for (int i = 0; i < 40; ++i) io.inkey();
    io.printLineAt(19, 2, "6  ABANDONAR EL PROGRAMA");
}

// Reads option keys until one is in range; the line lists the valid ones.
std::string readOption(Program& program) {
    Platform& io = program.io;
    const std::string lowestOption = program.shared.zoomLevel == 0 ? "0" : "1";
    for (;;) {
        const std::string k = io.waitKey();
        if (!(k < lowestOption) && !(k > "6")) return k;
        io.locate(23, 5);
        io.printText("DEBES PULSAR:");
        for (int n = lowestOption[0] - '0'; n <= 5; ++n) {
            io.printNumber(n);
            io.printText(", ");
        }
        io.printText("o  6");
        io.newLine();
    }
}

}  // namespace

void printIdlePrompt(Platform& io) {
    io.locate(25, 1);
    io.printText(kIdlePrompt);
}

MenuExit mainMenu(Program& program) {
    Platform& io = program.io;
    for (;;) {
        waitForMenuKey(program);
        io.getBlock(0, 0, 639, 190, program.shared.savedChart);
        io.cls();
        printMenu(program);
        const std::string k = readOption(program);
        io.cls();
        settlePreciseStars(program);  // the options read the stars' places
        switch (k[0]) {
            case '0': runTimeLapse(program); break;
            case '1': findStarByName(program); break;
            case '2': identifyObject(program); break;
            case '3': zoomIntoZone(program); break;
            case '4': locateConstellation(program); break;
            case '5': io.cls(); return MenuExit::Restart;
            default: return MenuExit::Quit;
        }
    }
}

void askYesNo(Program& program) {
    Platform& io = program.io;
    std::string& answer = program.shared.editBuffer;
    for (;;) {
        answer = io.waitKey();
        if (answer[0] == 27 && program.shared.helpTopic == 5) {
            io.getBlock(0, 0, 639, 199, program.shared.savedScreen);
            showHelpTopic(program);
            io.putBlock(0, 0, program.shared.savedScreen);
        }
        if (answer == "N" || answer == "S" || answer == "n" || answer == "s") return;
    }
}

}  // namespace nv
