// Everything a run of the planisphere holds: the service layer, the loaded
// tables, the observation with its time base, and the state shared by the
// chart and the options (reset by every data entry).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "catalogue/Tables.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/PreciseSky.h"
#include "platform/Platform.h"

namespace nv {

struct SharedState {
    int chartObjectCount = 120;
    int zoomLevel = 0;
    double focusX = 0.5, focusY = 0.5;
    double lapseHours = 0;
    double lapseInterval = 0;
    int firstObject = 1;
    int helpTopic = 0;
    int moonPhase = 0;
    std::string editBuffer;
    ScreenBlock savedChart;
    ScreenBlock savedScreen;
    std::array<std::string, 25> helpLines{};         // 1..24
    std::array<std::string, 22> greekScreenLines{};  // 1..21
};

// The zoom keeps its frame and the chosen centres between uses.
struct ZoomState {
    ScreenBlock zoneFrame;
    bool frameCaptured = false;
    std::array<double, kZoomLevels + 1> zoneCentreX{};
    std::array<double, kZoomLevels + 1> zoneCentreY{};
};

// The sky a chart is drawn in: the classic theory unless the precise sky is
// asked for (refraction only there). The stars' catalogue places are kept
// here when a precise chart first puts their apparent places in the table.
struct SkyChoice {
    bool precise = false;
    bool refraction = false;
    std::vector<Equatorial> catalogue;  // objects 8.. as loaded
    std::vector<std::array<double, 3>> directions;  // their unit vectors
    // The last precise chart's site. While starsPending, the stars were placed
    // on that chart from it and the table still holds their previous places:
    // settlePreciseStars writes their apparent places of date when wanted.
    precise::Site site;
    bool starsPending = false;
};

struct Program {
    explicit Program(Platform& platform) : io(platform) {}
    Platform& io;
    Tables tables;
    Observation observation;
    TimeBase time;
    SunState sun;
    SharedState shared;
    ZoomState zoom;
    SkyChoice sky;
    // Each object's declination with its sine and cosine, for the chart pass.
    std::array<DeclinationTrig, kObjectCount + 1> declinationTrig{};
};

}  // namespace nv
