// Option 1, find a star by name. A lower-case first key "a" to "x" stands
// for a Greek letter: the screen shows its glyph and the search uses the
// catalogue's code letter ("A" to "X"). The object found blinks on the chart.
#include "options/FindStar.h"

#include <string>
#include <string_view>

#include "base/Numeric.h"
#include "catalogue/DataChecks.h"
#include "chart/Symbols.h"
#include "entry/LineEditor.h"
#include "help/FindStarHelp.h"
#include "options/MainMenu.h"
#include "options/Options.h"
#include "text/Utf8.h"

namespace nv {

namespace {

constexpr std::string_view kNamePrompt =
    "ESCRIBE EL NOMBRE DEL ASTRO:                                       Esc - AYUDA";
constexpr std::string_view kSearching =
    "ESPERA UN POCO, QUE LO ESTOY BUSCANDO                                          ";
constexpr std::string_view kNotFound = "NO ENCUENTRO A ";
constexpr std::string_view kAmongBright = " ENTRE LOS ASTROS DE MAGNITUD < ";
constexpr std::string_view kNotVisible = " NO ES VISIBLE AHORA.              ";
constexpr std::string_view kBlinking = " ES EL QUE ESTA INTERMITENTE          ";
constexpr std::string_view kAnother = "QUIERES OTRO? (S/N):";
static_assert(kNamePrompt.size() == 78);
static_assert(kSearching.size() == 79);
static_assert(kNotVisible.size() == 35);
static_assert(kBlinking.size() == 38);

constexpr int kWholeSkyObjects = 120;
constexpr int kWholeSkySearchLimit = 293;
// Before each half-cycle of the blink.
constexpr int kBlinkPauseMilliseconds = 30;

void readFindStarHelp(Program& program) {
    Platform& io = program.io;
    io.openFile('I', 1, "TEXTO3");
    const std::vector<std::string> lines = readTextPage(io, 1, 23, kLineFormWidth);
    for (int i = 1; i <= 23; ++i) {
        program.shared.helpLines[static_cast<std::size_t>(i)] =
            lines[static_cast<std::size_t>(i - 1)];
    }
    io.closeAll();
}

// The typed name: its first character (the code letter for a Greek key) and
// the rest from the line editor.
struct TypedName {
    std::string text;
    bool greek = false;
    int glyph = 0;
};

// The name prompt, from its first print to the end of the typing.
TypedName readName(Program& program) {
    Platform& io = program.io;
    SharedState& s = program.shared;
    for (;;) {
        s.helpTopic = 6;
        TypedName name;
        io.printAt(25, 1, kNamePrompt);
        const std::string k = io.inkey();
        if (k.empty() || k == "\r") continue;
        if (k[0] == 27) {
            io.cls();
            showFindStarHelp(program, false);
            io.putBlock(0, 0, s.savedChart);
            continue;
        }
        name.glyph = greekGlyphForKey(program.tables, k);
        if (name.glyph != 0) {
            name.greek = true;
            drawGlyph(program, name.glyph, 232, 191);
            name.text = std::string(1, static_cast<char>(64 + name.glyph));
        } else {
            io.printAt(25, 30, k);
            name.text = k;
        }
        io.locate(25, 31);
        editLine(program);
        name.text += s.editBuffer;
        return name;
    }
}

void reportNotFound(Program& program, const TypedName& name) {
    Platform& io = program.io;
    io.printAt(25, 1, kNotFound);
    if (name.greek) {
        drawGlyph(program, name.glyph, 120, 191);
        io.locate(25, 17);
        io.printText(name.text.substr(1));
        io.printText(kAmongBright);
        io.printText("3.5 ");
    } else {
        io.printText(name.text);
        io.printText(kAmongBright);
        io.printText(program.shared.zoomLevel < 2 ? "3.5" : "4");
    }
}

void reportFound(Program& program, const TypedName& name, int k) {
    Platform& io = program.io;
    ChartObject& object = program.chart.objects[static_cast<std::size_t>(k)];
    // The whole-sky chart has projected only its own 120 objects.
    if (program.shared.zoomLevel == 0 && k > kWholeSkyObjects) {
        projectObject(object.rightAscension, object.declination, program.time.siderealAngle,
                      program.time.latitudeRad, object.chartX, object.chartY);
    }
    if (name.greek) {
        io.printAt(25, 1, std::string(40, ' '));
        drawGlyph(program, name.glyph, 0, 191);
        io.printAt(25, 2, name.text.substr(1));
    } else {
        io.printAt(25, 1, name.text);
    }
    if (object.chartX == kNotOnChart) {
        io.printText(kNotVisible);
        return;
    }
    io.printText(kBlinking);
    blinkObject(program, k);
    io.printAt(25, 1, std::string(41, ' '));
}

}  // namespace

int greekGlyphForKey(const Tables& tables, std::string_view key) {
    if (key.size() != 1 || key[0] < 'a' || key[0] > 'x') return 0;
    return tables.keyToGlyph[static_cast<std::size_t>(key[0] - 96)];
}

int findSearchLimit(int zoomLevel, int chartObjectCount) {
    return zoomLevel == 0 ? kWholeSkySearchLimit : chartObjectCount;
}

int findObjectByName(const Tables& tables, const std::string& name, int limit) {
    for (int i = 1; i <= limit; ++i) {
        const AstroObject& object = tables.astro[static_cast<std::size_t>(i)];
        if (object.objectName == name || object.aliasName == name) return i;
    }
    return 0;
}

int searchTypedName(const Tables& tables, const std::string& typed, bool greek, int limit) {
    const int found = findObjectByName(tables, typed, limit);
    // Five characters, not bytes: the rest of the name may hold a letter such as "Ñ".
    if (found != 0 || !greek || characterCount(typed) != 5) return found;
    // The catalogue writes some designations with the index 1 after the
    // letter; the user may type the letter alone.
    return findObjectByName(tables, typed.substr(0, 1) + "1" + typed.substr(1), limit);
}

void blinkObject(Program& program, int k) {
    Platform& io = program.io;
    const Tables& tables = program.tables;
    const ChartObject& object = program.chart.objects[static_cast<std::size_t>(k)];
    const ScreenPoint p = toScreen(object.chartX, object.chartY, tables.scale.horizontalScale);
    const int level = program.shared.zoomLevel;
    const StarSymbol symbol = starSymbol(tables, level, k);
    for (int h = 2; h <= 19; ++h) {
        const int c = h % 2;
        io.pause(kBlinkPauseMilliseconds);
        io.sound(1000, 1);
        io.pset(p.x, p.y, c);
        if (k == 1 || k == 2) drawSunMoonSymbol(program, k, p.x, p.y, c == 0);
        drawStarSymbol(io, symbol, p.x, p.y, c);
        // Even a one-pixel star blinks as two pixels.
        io.pset(p.x + 1, p.y, c);
    }
    // Back to the object's look on this chart.
    if (!symbol.right) io.preset(p.x + 1, p.y);
    if (level == 0 && k > kWholeSkyObjects) io.preset(p.x, p.y);
}

void findStarByName(Program& program) {
    Platform& io = program.io;
    SharedState& s = program.shared;
    readFindStarHelp(program);
    showFindStarHelp(program, true);
    io.putBlock(0, 0, s.savedChart);
    for (;;) {
        const TypedName name = readName(program);
        io.printAt(25, 1, kSearching);
        const int k = searchTypedName(program.tables, name.text, name.greek, findSearchLimit(s));
        if (k == 0) {
            reportNotFound(program, name);
        } else {
            reportFound(program, name, k);
        }
        io.printAt(25, 60, kAnother);
        askYesNo(program);
        io.printAt(25, 1, std::string(78, ' '));
        if (s.editBuffer == "N" || s.editBuffer == "n") return;
    }
}

}  // namespace nv
