// The tonight list: the events of the precise sky written as CSV.
#include "chart/Tonight.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "ephemeris/Events.h"
#include "ephemeris/PreciseTime.h"
#include "ephemeris/SolarTime.h"
#include "text/PrintfNumbers.h"
#include "text/UtcOffset.h"

namespace nv {

std::string isoUtc(double julianDayUt) {
    // Whole seconds from 1970-01-01T00:00:00Z (JD 2440587.5); beyond some
    // 300 million years either way there is no calendar date to give.
    const double seconds = std::round((julianDayUt - 2440587.5) * 86400);
    if (!(std::fabs(seconds) < 1e16)) return "";
    const auto total = static_cast<std::int64_t>(seconds);
    std::int64_t days = total / 86400;
    std::int64_t rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    char buffer[64];
    const char* pattern = year >= 0 && year <= 9999 ? "%04lld-%02d-%02dT%02d:%02d:%02dZ"
                                                    : "%+05lld-%02d-%02dT%02d:%02d:%02dZ";
    std::snprintf(buffer, sizeof buffer, pattern, static_cast<long long>(year), month, day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return buffer;
}

std::string isoClock(const ZoneReading& r) {
    char buffer[64];
    const char* pattern = r.year >= 0 && r.year <= 9999 ? "%04lld-%02d-%02dT%02d:%02d:%02d"
                                                        : "%+05lld-%02d-%02dT%02d:%02d:%02d";
    std::snprintf(buffer, sizeof buffer, pattern, static_cast<long long>(r.year), r.month, r.day,
                  r.hour, r.minute, r.second);
    return buffer + isoOffset(r.offset);
}

std::string tonightCsv(const Observation& obs, const WallClock& clock) {
    const double day0 = precise::julianDayOfDate(obs.year, obs.month, obs.day);
    const double start = precise::universalFromSolar(day0, 12, obs.longitude);
    const double latitude = (obs.latitudeDegrees + obs.latitudeMinutes / 60) * precise::kDegree;
    static const struct {
        int body;
        const char* name;
    } kOrder[] = {{2, "SOL"},   {1, "LUNA"},  {3, "MERCURIO"}, {4, "VENUS"},
                  {5, "MARTE"}, {6, "JUPITER"}, {7, "SATURNO"}};
    std::string csv =
        "object,event,utc,solar_time,altitude_degrees,azimuth_degrees,illuminated,clock_time,zone\n";
    for (const auto& [body, name] : kOrder) {
        for (const precise::SkyEvent& e : precise::bodyEvents(body, start, latitude, obs.longitude)) {
            csv += name;
            csv += ',';
            csv += precise::eventName(e.kind);
            const bool polar =
                e.kind == precise::EventKind::alwaysUp || e.kind == precise::EventKind::neverUp;
            if (polar) {
                csv += ",,,,,";
            } else {
                // Local mean solar time, rounded to the minute, on a 24-hour clock.
                double minutes = std::round((e.julianDayUt - day0) * 1440 - obs.longitude * 4);
                if (!std::isfinite(minutes)) minutes = 0;
                const double ofDay = minutes - 1440 * std::floor(minutes / 1440);
                char solar[8];
                std::snprintf(solar, sizeof solar, "%02d:%02d", static_cast<int>(ofDay / 60),
                              static_cast<int>(std::fmod(ofDay, 60)));
                csv += ',' + isoUtc(e.julianDayUt) + ',' + solar + ',' +
                       fixedDecimals(e.altitude / precise::kDegree, 3) + ',' +
                       fixedDecimals(e.azimuth / precise::kDegree, 3) + ',';
            }
            if (e.illuminated >= 0) csv += fixedDecimals(e.illuminated, 3);
            csv += ',';
            if (!polar && clock.read) {
                const double seconds = std::round((e.julianDayUt - 2440587.5) * 86400);
                if (std::fabs(seconds) < 1e16) {
                    if (const auto reading = clock.read(static_cast<std::int64_t>(seconds))) {
                        csv += isoClock(*reading);
                    }
                }
            }
            csv += ',';
            if (clock.read) csv += clock.zone;
            csv += '\n';
        }
    }
    return csv;
}

}  // namespace nv
