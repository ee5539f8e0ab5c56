// Everything a run of the planisphere holds: the service layer, the loaded
// tables (the same from loading to the end), the observation with its time
// base, the chart with its objects' places and positions, and the state
// shared by the chart and the options (reset by every data entry).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Tables.h"
#include "ephemeris/Bodies.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/Horizontal.h"
#include "ephemeris/Projection.h"
#include "ephemeris/PreciseSky.h"
#include "ephemeris/TimeBase.h"
#include "platform/Platform.h"
#include "state/WallClock.h"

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
// asked for; refraction only in the precise sky.
struct SkyChoice {
    bool precise = false;
    bool refraction = false;
};

// What the stars' right ascensions and declinations in a chart hold.
enum class StarPlaces {
    unset,        // no chart yet
    catalogue,    // the catalogue's places: the classic sky
    fromSite,     // a precise chart placed them from its site; not yet written
    ofDate,       // their apparent places of date in the precise sky
};

// The moment to the second that an observation came with (a moment of
// Universal Time, the system clock, a clock's reading with its seconds): the
// precise sky's site takes it rather than the solar time, which the data
// entry holds to the minute.
struct ExactMoment {
    Observation observation;            // the observation it came with, as the data entry leaves it
    std::optional<double> julianDayUt;  // its moment (UTC taken as UT1); none came
};

// The sky a chart was drawn in: the precise sky only in the years it serves
// (precise::preciseSkyServes).
enum class DrawnSky {
    classic,
    precise,
    classicForTheYear,  // the precise sky asked for, in a year it does not serve
};

// The chart on the screen: every object's place and chart position, worked
// out from the catalogue, the instant and place, and the sky chosen. Each
// chart step writes it again. It belongs to one loaded catalogue: what it
// keeps from the catalogue (the classic stars' places, the directions) holds
// because the catalogue does not change after loading.
struct ChartState {
    ChartObjects objects{};
    StarPlaces stars = StarPlaces::unset;
    // The Sun's computation, kept for the Moon and the planets of a time-lapse.
    SunState sun;
    // Each object's declination with its sine and cosine, for the chart pass.
    std::array<DeclinationTrig, kObjectCount + 1> declinationTrig{};
    // The sky the last whole chart was drawn in; its time-lapse steps stay in it.
    DrawnSky drawnSky = DrawnSky::classic;
    // The instant and place of the last precise chart.
    precise::Site preciseSite;
    // The moment of the last whole precise chart (JD UT1) and its solar
    // time, from which its time-lapse steps count their hours.
    double preciseStartUt = 0;
    double preciseStartSolarHours = 0;
    // The moment given with the observation, if any; set at the start.
    ExactMoment exactMoment;
    // The catalogue places of the stars as unit vectors (8..), worked out by
    // the first precise chart; they hold as long as the catalogue.
    std::vector<precise::Vector3> catalogueDirections;
};

struct Program {
    explicit Program(Platform& platform) : io(platform) {}
    Platform& io;
    ChartState chart;
    Tables tables;
    Observation observation;
    TimeBase time;
    SharedState shared;
    ZoomState zoom;
    SkyChoice sky;
    WallClock wallClock;
};

}  // namespace nv
