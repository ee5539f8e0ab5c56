// Clock times in the zones of the tz database, through date/tz.
#include "zones/Zones.h"

#include <date/tz.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "text/UtcOffset.h"

namespace nv::zones {

namespace {

namespace chrono = std::chrono;

// The zone of a name, or null with why not (date/tz throws for a database it
// cannot read and for a name it has not).
const date::time_zone* findZone(const std::string& name, std::string& why) {
    try {
        (void)date::get_tzdb();
    } catch (const std::exception& e) {
        why = std::string("the tz database cannot be read: ") + e.what();
        return nullptr;
    }
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        why = "no zone of that name in the tz database";
        return nullptr;
    }
}

bool inRange(std::int64_t year) { return year >= kFirstZoneYear && year <= kLastZoneYear; }

// Seconds of UT since 1970 of the first moment of a year and of the one after
// the last year taken, widened by a day either way for any offset.
std::int64_t yearStart(std::int64_t year) {
    const date::sys_days day{date::year{static_cast<int>(year)} / 1 / 1};
    return static_cast<std::int64_t>(day.time_since_epoch().count()) * 86400;
}

std::string yearText(std::int64_t year) {
    char text[32];
    std::snprintf(text, sizeof text, year < 0 ? "-%04lld" : "%04lld",
                  static_cast<long long>(std::llabs(year)));
    return text;
}

std::string dateText(const ClockTime& clock) {
    char text[16];
    std::snprintf(text, sizeof text, "-%02d-%02d", clock.month, clock.day);
    return yearText(clock.year) + text;
}

// The time of day of a local moment.
std::string localClock(date::local_seconds moment) {
    const date::local_days day = chrono::floor<date::days>(moment);
    const auto rest = chrono::duration_cast<chrono::seconds>(moment - day).count();
    return clockText(static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
                     static_cast<int>(rest % 60));
}

date::local_seconds asLocal(date::sys_seconds moment, chrono::seconds offset) {
    return date::local_seconds{moment.time_since_epoch() + offset};
}

ResolvedClock problem(ClockProblem kind, std::string message) {
    ResolvedClock out;
    out.problem = kind;
    out.message = std::move(message);
    return out;
}

}  // namespace

std::string offsetText(int offset) { return isoOffset(offset); }

std::string clockText(int hour, int minute, int second) {
    char text[16];
    if (second != 0) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    }
    return text;
}

bool knownZone(const std::string& name) {
    std::string why;
    return findZone(name, why) != nullptr;
}

ResolvedClock resolveClock(const std::string& zone, const ClockTime& clock,
                           std::optional<int> offset) {
    std::string why;
    const date::time_zone* tz = findZone(zone, why);
    if (tz == nullptr) return problem(ClockProblem::UnknownZone, why);
    if (!inRange(clock.year)) {
        return problem(ClockProblem::OutOfRange,
                       "the zone rules of the tz database cover the years " +
                           std::to_string(kFirstZoneYear) + " to " + std::to_string(kLastZoneYear) +
                           " (later changes of the clocks are not in them)");
    }
    if (clock.month < 1 || clock.month > 12 || clock.day < 1 || clock.day > 31 || clock.hour < 0 ||
        clock.hour > 23 || clock.minute < 0 || clock.minute > 59 || clock.second < 0 ||
        clock.second > 59 || (offset && (*offset <= -24 * 3600 || *offset >= 24 * 3600))) {
        return problem(ClockProblem::Invalid, "not a date and time of a clock");
    }
    const date::year_month_day day{date::year{static_cast<int>(clock.year)},
                                   date::month{static_cast<unsigned>(clock.month)},
                                   date::day{static_cast<unsigned>(clock.day)}};
    if (!day.ok()) return problem(ClockProblem::Invalid, "not a date and time of a clock");
    const date::local_seconds local = date::local_days{day} + chrono::hours{clock.hour} +
                                      chrono::minutes{clock.minute} + chrono::seconds{clock.second};
    const date::local_info info = tz->get_info(local);
    const std::string reading = clockText(clock.hour, clock.minute, clock.second);
    const std::string where = " in " + zone + " on " + dateText(clock);

    ResolvedClock out;
    if (info.result == date::local_info::nonexistent) {
        const date::sys_seconds change = info.second.begin;
        return problem(ClockProblem::Skipped, reading + " does not exist" + where +
                                                  ": the clocks go from " +
                                                  localClock(asLocal(change, info.first.offset)) +
                                                  " to " +
                                                  localClock(asLocal(change, info.second.offset)));
    }
    out.offsets.push_back(static_cast<int>(info.first.offset.count()));
    if (info.result == date::local_info::ambiguous) {
        out.offsets.push_back(static_cast<int>(info.second.offset.count()));
    }
    int chosen = out.offsets.front();
    if (offset) {
        bool found = false;
        for (int o : out.offsets) found = found || o == *offset;
        if (!found) {
            std::string readings;
            for (int o : out.offsets) readings += (readings.empty() ? "at " : " or at ") + offsetText(o);
            out.problem = ClockProblem::WrongOffset;
            out.message = reading + offsetText(*offset) + " is no reading of " + zone + " on " +
                          dateText(clock) + ": " + reading + " there is " + readings;
            return out;
        }
        chosen = *offset;
    } else if (out.offsets.size() == 2) {
        out.problem = ClockProblem::Twice;
        out.message = reading + " happens twice" + where + ": at " + offsetText(out.offsets[0]) +
                      " and at " + offsetText(out.offsets[1]);
        return out;
    }
    out.unixSeconds = static_cast<std::int64_t>(local.time_since_epoch().count()) - chosen;
    return out;
}

std::optional<ZoneTime> zoneTimeAt(const std::string& zone, std::int64_t unixSeconds) {
    // A day's margin either way, then the local date itself is checked.
    if (unixSeconds < yearStart(kFirstZoneYear) - 86400 ||
        unixSeconds >= yearStart(kLastZoneYear + 1) + 86400) {
        return std::nullopt;
    }
    std::string why;
    const date::time_zone* tz = findZone(zone, why);
    if (tz == nullptr) return std::nullopt;
    const date::sys_seconds moment{chrono::seconds{unixSeconds}};
    const date::sys_info info = tz->get_info(moment);
    const date::local_seconds local = asLocal(moment, info.offset);
    const date::local_days day = chrono::floor<date::days>(local);
    const date::year_month_day ymd{day};
    const auto rest = chrono::duration_cast<chrono::seconds>(local - day).count();
    ZoneTime out;
    out.local.year = static_cast<int>(ymd.year());
    if (!inRange(out.local.year)) return std::nullopt;
    out.local.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.local.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.local.hour = static_cast<int>(rest / 3600);
    out.local.minute = static_cast<int>(rest % 3600 / 60);
    out.local.second = static_cast<int>(rest % 60);
    out.offset = static_cast<int>(info.offset.count());
    out.abbreviation = info.abbrev;
    out.summer = info.save != chrono::minutes{0};
    return out;
}

}  // namespace nv::zones
