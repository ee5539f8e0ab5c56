// The clock on the wall: a date and time read on a clock in a time zone of the
// tz database turned into the moment of Universal Time, and a moment into what
// a zone's clocks read then. The zone rules are Debian's tzdata
// (/usr/share/zoneinfo) read through Howard Hinnant's date/tz; this layer is
// built for the native programs only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nv::zones {

// A date of the Gregorian calendar (proleptic before 1582) and a time of day,
// as a clock shows it.
struct ClockTime {
    std::int64_t year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

// The years the conversion takes. The database's files hold each zone's
// changes up to 2037 only (later summer times are not in them), and before a
// zone's first change they give its local mean time.
inline constexpr std::int64_t kFirstZoneYear = -9999;
inline constexpr std::int64_t kLastZoneYear = 2037;

// knownZone
//   Whether the tz database has a zone of this name ("Europe/Madrid",
//   "America/Argentina/Buenos_Aires", links such as "US/Eastern" too).
//   Names are case-sensitive, as in the database.
//   Reference: the zone and link names of the tz database (IANA), as the
//   files of /usr/share/zoneinfo hold them; date/tz's locate_zone.
bool knownZone(const std::string& name);

// Why a clock time gives no moment.
enum class ClockProblem {
    None,
    UnknownZone,   // no zone of that name (or the database unreadable)
    OutOfRange,    // the date lies outside kFirstZoneYear..kLastZoneYear
    Invalid,       // no such date or time of day, or an offset of a day or more
    Skipped,       // the clocks jumped over it (summer time starting)
    Twice,         // the clocks read it twice (summer time ending): give an offset
    WrongOffset,   // the offset given is not a reading of that clock time
};

struct ResolvedClock {
    std::optional<std::int64_t> unixSeconds;  // the moment: seconds of UT since 1970-01-01 00:00
    ClockProblem problem = ClockProblem::None;
    // The readings of that clock time: UTC offsets in seconds, east positive
    // (two when it happens twice, the earlier first; none when it is skipped).
    std::vector<int> offsets;
    // On a problem, a sentence without the argument's name, such as "02:30 does
    // not exist in Europe/Madrid on 2027-03-28: the clocks go from 02:00 to 03:00".
    std::string message;
};

// resolveClock
//   The moment a zone's clocks read a date and time.
//   zone: a name of the tz database; clock: the date and time on the clock;
//   offset: when given, the reading meant (UTC offset in seconds, east
//   positive, as "+02:00" is 7200), which must be one of the readings.
//   Result: the moment in seconds of UT since 1970, or the problem with its
//   message. UT = clock time - offset, the offset in force at that moment by
//   the zone's rules.
//   Reference: the tz database's rules, through date/tz's
//   time_zone::get_info(local_seconds) (unique, nonexistent, ambiguous).
ResolvedClock resolveClock(const std::string& zone, const ClockTime& clock,
                           std::optional<int> offset = std::nullopt);

// What a zone's clocks read at a moment.
struct ZoneTime {
    ClockTime local;             // the zone's date and time
    int offset = 0;              // UTC offset, seconds east positive
    std::string abbreviation;    // as the database gives it: "CET", "CEST", "-03", "LMT"
    bool summer = false;         // summer (daylight-saving) time in force: the rule's save is not 0
};

// zoneTimeAt
//   The zone's reading at a moment of UT.
//   zone: a name of the tz database; unixSeconds: seconds of UT since 1970.
//   Result: local time = UT + offset in force, with the abbreviation and
//   summer time; nothing for an unknown zone or a local date outside
//   kFirstZoneYear..kLastZoneYear.
//   Reference: date/tz's time_zone::get_info(sys_seconds) (offset, save, abbrev).
std::optional<ZoneTime> zoneTimeAt(const std::string& zone, std::int64_t unixSeconds);

// offsetText
//   A UTC offset in seconds (east positive) as "+02:00", "-03:00", "+05:45",
//   or with seconds when it has them, "-00:14:44".
//   Reference: ISO 8601's extended format of a UTC offset.
std::string offsetText(int offset);

// clockText
//   A time of day (hour 0..23, minute and second 0..59) as "02:30", with
//   ":SS" when the seconds are not 0.
//   Reference: ISO 8601's extended format of a time of day.
std::string clockText(int hour, int minute, int second);

}  // namespace nv::zones
