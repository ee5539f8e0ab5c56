// The observation given on a command line (or in a page's link): a date and a
// local solar time, or a date and the time on the clock in a time zone, or a
// moment of Universal Time, or the system clock; a latitude and a longitude,
// or a place by name. It is checked by the data entry's own rules and turned
// into the keys a person types at the entry, so that the program reaches the
// chart by its own way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Gazetteer.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/SolarTime.h"
#include "state/WallClock.h"

namespace nv {

// "--svg" or "-h" in the place of a value: an option whose own value was left out.
inline bool looksLikeOption(const std::string& value) {
    return value.rfind("--", 0) == 0 || value == "-h";
}

// The flag (an option without a value) named flag, when arg is it or
// "flag=VALUE": sets on, and error when it carries a value or was given
// before (the same rule as for an option with a value).
bool takeFlag(const std::string& arg, const std::string& flag, bool& on, std::string& error);

// The options as given (values not yet checked).
struct ObservationOptions {
    std::optional<std::string> date, time, lat, lon, place, utc, clock, zone;
    bool now = false;
    bool given() const {
        return date || time || lat || lon || place || utc || clock || zone || now;
    }
};

// Takes the observation option at args[i] ("--date VALUE" or "--date=VALUE"),
// moving i past its value. Gives false when args[i] is not one of them; on a
// mistake (no value) sets error and gives true.
bool takeObservationOption(const std::vector<std::string>& args, std::size_t& i,
                           ObservationOptions& options, std::string& error);

// The place a --place names, or nothing with why not (after "--place NAME: "
// in the message: the best candidates when several match).
using PlaceFinder = std::function<std::optional<Place>(const std::string& query, std::string& why)>;

// A time read on a clock (--date and --clock): the date, the time of day and,
// when given, the reading meant as its UTC offset (seconds, east positive).
struct ClockReading {
    std::int64_t year = 2000;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::optional<int> offset;
};

// What a zone makes of a clock reading: the moment of Universal Time, or why
// not (a sentence that names no argument) and which argument is to blame.
struct ClockMoment {
    std::optional<std::int64_t> unixSeconds;  // seconds of UT since 1970-01-01 00:00
    enum class Blame { None, Zone, Date, Clock } blame = Blame::None;
    std::vector<std::string> twice;  // a time that happens twice: its two offsets, as "+02:00"
    std::string why;
};
using ClockConverter = std::function<ClockMoment(const std::string& zone, const ClockReading& clock)>;

// The time zone (a name of the tz database) of a place of the gazetteer, or
// of a position (decimal degrees, north and east positive; place is null
// when --lat and --lon were given); nothing when it is not known.
using ZoneFinder = std::function<std::optional<std::string>(const Place* place, double latitude,
                                                            double longitude)>;

// Where the values that are not given come from.
struct ObservationSources {
    std::function<std::int64_t()> unixSeconds;  // for --now; the system clock if empty
    PlaceFinder place;                          // for --place; none: no place by name
    ClockConverter clock;                       // for --clock; none: no clock times converted
    ZoneFinder zoneFor;                         // for --clock without --zone; none: --zone needed
    // The clocks of a zone of the tz database, for the panel and the tonight
    // list; empty for a zone of no such name (or none read in this build).
    std::function<ZoneReader(const std::string& zone)> zoneClocks;
};

// The place finder of a gazetteer, which it loads only when asked (its
// ProgramError becomes the why).
PlaceFinder placesFrom(std::function<std::vector<Place>()> gazetteer);

// The gazetteer read from the data folders of a program (argv[0] as given),
// the system clock and, in the native programs, the zone rules of the tz
// database for --clock.
ObservationSources programSources(const char* argv0);

struct TypedObservation {
    Observation observation;  // as the data entry leaves it
    // The nine answers as a person types them: day, month, year, hour,
    // minutes, latitude degrees and minutes, longitude degrees and minutes
    // (west positive, as the entry asks).
    std::vector<std::string> answers;
    // The moment of Universal Time with its seconds, when it was given by a
    // clock (--utc, --now, --clock); the answers hold the solar time to the
    // nearest minute.
    std::optional<CivilMoment> universal;
    // The zone the observation came with (--zone, the zone of --clock, of
    // --place, of the position for --now and --utc), its clocks and the
    // observation's moment; no zone for a solar time at a bare position.
    WallClock wallClock;
};

// The observation, checked; on a mistake error names the argument and what
// is wrong (for a place: the best candidates), and the result is empty.
std::optional<TypedObservation> resolveObservation(const ObservationOptions& options,
                                                   const ObservationSources& sources,
                                                   std::string& error);

// The keys that reach the chart from the first page: any key there, then
// each answer followed by Enter.
std::vector<std::string> entryKeys(const TypedObservation& typed);

// One place as --places lists it: name, country code, latitude and longitude
// in decimal degrees (north and east positive), parted by tabs.
std::string placeLine(const Place& place);

// The query of a page's link to the chart of an observation as the data
// entry left it: "fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41", north
// and east positive. Empty when the answers cannot be written so (a day or a
// month typed with a fraction).
std::string observationQuery(const Observation& observation);

// The usage lines of these options, for the programs' --help.
extern const char* const kObservationUsage;

}  // namespace nv
