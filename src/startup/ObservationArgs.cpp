// The observation options shared by the window program, the replay, the
// exporter and the page's link.
#include "startup/ObservationArgs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "catalogue/Tables.h"
#include "catalogue/ZoneGrid.h"
#include "entry/ObservationEntry.h"
#include "ephemeris/SolarTime.h"
#include "platform/Errors.h"
#include "text/PlainDecimal.h"
#include "text/PrintableText.h"
#include "text/WholeNumber.h"
#ifdef NV_HAVE_ZONES
#include "zones/Zones.h"
#endif

namespace nv {

// The text gives the forms only; which options go together is decided in resolveObservation. A
// date with a solar time, a date with a clock time, --utc and --now are four ways to give the
// moment, and --place stands in for --lat and --lon together. An option added here also needs its
// line in takeObservationOption, or it is not recognised there.
const char* const kObservationUsage =
    "  --date YYYY-MM-DD --time HH:MM   the date and the local mean solar time\n"
    "  --date YYYY-MM-DD --clock HH:MM[:SS][+HH:MM]\n"
    "                                   the time on the clock at the place instead, by\n"
    "                                   the zone's rules; the offset picks one of the\n"
    "                                   two readings of an hour that happens twice\n"
    "  --zone NAME                      the zone of the clock and of the panel's official\n"
    "                                   time, as Europe/Madrid (without it the place's\n"
    "                                   own, when it is known)\n"
    "  --utc YYYY-MM-DDTHH:MM[:SS]Z     a moment of Universal Time instead: the solar\n"
    "                                   time is UT + longitude / 15 h\n"
    "  --now                            the system clock instead (with --lon or --place)\n"
    "  --lat D:M --lon D:M              degrees and minutes, north and east positive,\n"
    "                                   south and west negative\n"
    "  --place NAME                     a place of the gazetteer instead (\"Santiago, CL\"\n"
    "                                   picks a country)\n";

namespace {

// An empty text does not count as digits, and neither does one with a sign, a point or a blank.
// The parsers ask this before wholeNumber where a signed month, day or minute must be turned away.
bool digitsOnly(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// An unsigned decimal number: digits with at most one point.
bool plainNumber(std::string_view text, double& value) {
    // The sign is refused here because parseAngle takes it off first and a time has none. On a
    // failure value keeps what it held, so the callers' zeros stay.
    const std::optional<double> read = plainDecimal(text, DecimalSign::None);
    if (read) value = *read;
    return read.has_value();
}

// An unsigned number as a person types it: no leading zeros before a digit.
std::string typedText(std::string_view text) {
    // The last character is never dropped, nor a zero that stands before the point: "007" becomes
    // "7", "000" becomes "0" and "00.5" becomes "0.5".
    std::size_t start = 0;
    while (start + 1 < text.size() && text[start] == '0' && text[start + 1] != '.') ++start;
    return std::string(text.substr(start));
}

// Answers are single-precision reals, as when they are typed.
double typed(double v) { return static_cast<float>(v); }

// The sign is held apart from the numbers, since -0:30 would lose it in degrees of 0. The texts
// run beside the values because the answers must repeat what was typed, not a number printed
// again. Minutes that are not given stay 0 in both.
struct Angle {
    bool negative = false;
    double degrees = 0;
    double minutes = 0;
    std::string degreesText = "0";
    std::string minutesText = "0";
};

// "[-]D[:M]" with D and M unsigned decimals.
bool parseAngle(std::string_view text, Angle& angle) {
    // A plus is accepted and dropped. Only one sign is taken: the number after it is read without
    // any, so "--3" fails, and so does a sign on the minutes, as in "3:-41".
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        angle.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t colon = text.find(':');
    // Without a colon the count is npos, and substr then gives the whole text as degrees.
    const std::string_view degrees = text.substr(0, colon);
    if (!plainNumber(degrees, angle.degrees)) return false;
    angle.degreesText = typedText(degrees);
    if (colon == std::string_view::npos) return true;
    const std::string_view minutes = text.substr(colon + 1);
    if (!plainNumber(minutes, angle.minutes)) return false;
    angle.minutesText = typedText(minutes);
    return true;
}

// Degrees and minutes as they are typed into the program with this sign: the
// sign goes with the degrees, or with the minutes when the degrees are 0.
void typedAngle(const Angle& angle, bool negative, double& degrees, double& minutes,
                std::vector<std::string>& answers) {
    // The comparisons with 0 below are made on the single-precision values, the ones the
    // observation will hold.
    degrees = typed(angle.degrees);
    minutes = typed(angle.minutes);
    std::string degreesText = angle.degreesText;
    std::string minutesText = angle.minutesText;
    if (negative) {
        // For a negative angle 33:52 gives -33 and 52 with the answers "-33" and "52"; 0:30 gives
        // 0 and -30 with "0" and "-30", since a minus on zero degrees would be lost. An angle of
        // 0:0 gets no sign at all.
        if (degrees != 0) {
            degrees = -degrees;
            degreesText = "-" + degreesText;
        } else if (minutes != 0) {
            minutes = -minutes;
            minutesText = "-" + minutesText;
        }
    }
    answers.push_back(degreesText);
    answers.push_back(minutesText);
}

// Splits from the right so that a minus before the year is left alone: "-44-03-15" gives year -44,
// month 3, day 15. Only the shape is judged here. Values out of range go through on purpose, so
// that checkDate can say which part is wrong.
bool parseDate(std::string_view text, Observation& obs, std::vector<std::string>& answers) {
    // The year may carry a sign; the last two dashes part month and day.
    const std::size_t second = text.rfind('-');
    // A dash at position 0 can only be the year's sign, never a separator; the same holds for the
    // first of the two dashes, which also makes sure that the year's text is not empty.
    if (second == std::string_view::npos || second == 0) return false;
    const std::size_t first = text.rfind('-', second - 1);
    if (first == std::string_view::npos || first == 0) return false;
    long long year = 0;
    long long month = 0;
    long long day = 0;
    std::string_view yearText = text.substr(0, first);
    if (yearText[0] == '+') yearText.remove_prefix(1);
    const std::string_view monthText = text.substr(first + 1, second - first - 1);
    const std::string_view dayText = text.substr(second + 1);
    if (!digitsOnly(monthText) || !digitsOnly(dayText)) return false;
    // Digits too many for any integer: out of range, each as what it is (a
    // month 13, a day 32, which the entry's checks then name).
    if (!wholeNumber(monthText, month)) month = 13;
    if (!wholeNumber(dayText, day)) day = 32;
    if (!wholeNumber(yearText, year)) {
        // Digits too many for any integer: a year out of range, not a bad shape.
        const std::string_view digits =
            !yearText.empty() && yearText[0] == '-' ? yearText.substr(1) : yearText;
        // This refuses a year that is no number at all, and also a lone "+", whose text is empty
        // by now; the look at yearText[0] on the next line depends on that.
        if (!digitsOnly(digits)) return false;
        year = yearText[0] == '-' ? -99999999 : 99999999;
    }
    // Beyond a float's whole numbers: out of the entry's range, whatever it is.
    year = std::clamp(year, -9999999LL, 9999999LL);
    // After the clamp the year has at most seven digits, which a float holds exactly, so the year
    // compared with the limits is the year in the answers.
    obs.year = typed(static_cast<double>(year));
    obs.month = typed(static_cast<double>(month));
    obs.day = typed(static_cast<double>(day));
    // The answers run day, month, year, the reverse of the option, and are written again from the
    // numbers, so "05" becomes "5". They are assigned, not appended: with --clock the date is
    // checked twice, and the solar date must replace the clock's day instead of following it.
    answers = {std::to_string(day), std::to_string(month), std::to_string(year)};
    return true;
}

// Both parts may have decimals, as in 21:30.5, and both are required. The range is left to
// acceptSolarTime, so 25:70 has a good shape here. Unlike parseDate, this appends its answers and
// must run once for each list.
bool parseTime(std::string_view text, Observation& obs, std::vector<std::string>& answers) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    double hour = 0;
    double minute = 0;
    if (!plainNumber(text.substr(0, colon), hour) || !plainNumber(text.substr(colon + 1), minute)) {
        return false;
    }
    obs.hour = typed(hour);
    obs.minute = typed(minute);
    answers.push_back(typedText(text.substr(0, colon)));
    answers.push_back(typedText(text.substr(colon + 1)));
    return true;
}

// Typed answers are kept short: the entry's rows hold them with room to spare.
constexpr std::size_t kLongestAnswer = 20;

// An answer of exactly 20 characters still fits. The length is taken after typedText has dropped
// the leading zeros. Dates do not pass through here, because their answers are printed from whole
// numbers that have met the range checks.
bool answersFit(const std::vector<std::string>& answers, const std::string& label,
                std::string& error) {
    for (const std::string& answer : answers) {
        if (answer.size() > kLongestAnswer) {
            error = label + ": " + shownValue(answer) + " has more than " + std::to_string(kLongestAnswer) +
                    " characters";
            return false;
        }
    }
    return true;
}

// Reads the date into obs and then lets the entry's own acceptDate judge it, so an option and a
// typed date obey one rule. The month table is a fresh local copy for each check, so nothing done
// to it is carried into the next one.
bool checkDate(const std::string& value, const std::string& label, Observation& obs,
               std::vector<std::string>& answers, std::string& error) {
    const auto builtIn = std::make_unique<Tables>();
    loadBuiltInTables(*builtIn);
    MonthTable months = builtIn->monthTable;
    if (!parseDate(value, obs, answers)) {
        error = label + ": write the date as YEAR-MONTH-DAY, as 1988-03-05";
        return false;
    }
    if (!acceptDate(obs, months)) {
        // The month is looked at first because the day's message uses it as an index: with a month
        // of 1 to 12, months[12 + month] reads entries 13 to 24. A date such as 1988-13-40 is
        // therefore blamed on its month, and the day is named only when month and year are both
        // good.
        if (!(obs.month >= 1 && obs.month <= 12)) {
            error = label + ": the month must be 1 to 12";
        } else if (!(obs.year >= kFirstYear && obs.year <= kLastYear)) {
            error = label + ": the year must be " + std::to_string(static_cast<int>(kFirstYear)) +
                    " to " + std::to_string(static_cast<int>(kLastYear));
        } else {
            error = label + ": the day must be 1 to " +
                    std::to_string(static_cast<int>(
                        months[12 + static_cast<std::size_t>(obs.month)])) +
                    " in that month";
        }
        return false;
    }
    return true;
}

// The length is checked before the range, so a number of thirty digits is reported as too long and
// not as a wrong hour. obs may hold the refused values after a failure, which is why the callers
// give up at once.
bool checkTime(const std::string& value, const std::string& label, Observation& obs,
               std::vector<std::string>& answers, std::string& error) {
    if (!parseTime(value, obs, answers)) {
        error = label + ": write the solar time as HOURS:MINUTES, as 21:30";
        return false;
    }
    if (!answersFit(answers, label, error)) return false;
    if (!acceptSolarTime(obs)) {
        error = label + ": the hour must be 0 to 23 and the minutes below 60";
        return false;
    }
    return true;
}

bool checkLatitude(const std::string& value, const std::string& label, Observation& obs,
                   std::vector<std::string>& answers, std::string& error) {
    Angle latitude;
    if (!parseAngle(value, latitude)) {
        error = label + ": write degrees and minutes, as 40:25 or -33:52";
        return false;
    }
    // Latitude is north positive both on the command line and in the observation, so the sign goes
    // through as it was typed; longitude is turned round.
    typedAngle(latitude, latitude.negative, obs.latitudeDegrees, obs.latitudeMinutes, answers);
    if (!answersFit(answers, label, error)) return false;
    if (!acceptLatitude(obs)) {
        error = label + ": the latitude must lie within 90 degrees of the equator, minutes below 60";
        return false;
    }
    return true;
}

bool checkLongitude(const std::string& value, const std::string& label, Observation& obs,
                    std::vector<std::string>& answers, std::string& error) {
    Angle longitude;
    if (!parseAngle(value, longitude)) {
        error = label + ": write degrees and minutes, as -3:41 (west) or 2:10";
        return false;
    }
    // People write west negative; the program takes west positive.
    double degrees = 0;
    // The sign is inverted in the values and in the answers alike: -3:41 becomes 3 and 41 with the
    // answers "3" and "41", while 2:10 becomes -2 and 10. The degrees go through a local variable
    // because acceptLongitude takes them as an argument; later code reads the decimal
    // obs.longitude.
    typedAngle(longitude, !longitude.negative, degrees, obs.longitudeMinutes, answers);
    if (!answersFit(answers, label, error)) return false;
    if (!acceptLongitude(obs, degrees)) {
        error = label + ": the longitude must lie within 180 degrees of Greenwich, minutes below 60";
        return false;
    }
    return true;
}

// Gives the same "[-]D:M" form that parseAngle reads, so that a place of the gazetteer can go
// through the checks for typed angles. The sign comes from its own field, which keeps it for a
// position less than one degree south or west.
std::string angleText(double degrees) {
    const DegreesMinutes dm = toDegreesMinutes(degrees);
    std::string text = dm.negative ? "-" : "";  // appended: GCC 12 misreads "-" + text
    text += std::to_string(dm.degrees);
    text += ':';
    text += std::to_string(dm.minutes);
    return text;
}

// Four decimals at most, with the idle zeros removed: 2.5 goes from "2.5000" to "2.5", and 10 from
// "10.0000" to "10." and then "10". The point stops the loop before it can eat the zeros of the
// whole part. A tiny negative such as -0.00001 ends as "-0" and is shown as "0".
std::string decimalText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    if (out == "-0") out = "0";
    return out;
}

// Each match starts a new line, so the text can follow a colon directly. Those past the limit are
// only counted: 11 places with a limit of 8 give eight lines and "... and 3 more".
std::string candidates(const std::vector<const Place*>& places, std::size_t most) {
    std::string out;
    for (std::size_t i = 0; i < places.size() && i < most; ++i) {
        out += "\n  " + placeLine(*places[i]);
    }
    if (places.size() > most) out += "\n  ... and " + std::to_string(places.size() - most) + " more";
    return out;
}

// "YYYY-MM-DDTHH:MM[:SS]Z", a moment of Universal Time.
bool parseUtc(std::string_view text, CivilMoment& moment) {
    // The closing Z is required, since a time without it could be taken for local time. The moment
    // is written only at the very end, so a refused text leaves it untouched.
    if (text.size() < 2 || (text.back() != 'Z' && text.back() != 'z')) return false;
    text.remove_suffix(1);
    const std::size_t t = text.find_first_of("Tt");
    if (t == std::string_view::npos) return false;
    const std::string_view date = text.substr(0, t);
    const std::string_view time = text.substr(t + 1);
    const std::size_t second = date.rfind('-');
    if (second == std::string_view::npos || second == 0) return false;
    const std::size_t first = date.rfind('-', second - 1);
    if (first == std::string_view::npos || first == 0) return false;
    std::string_view yearText = date.substr(0, first);
    if (yearText[0] == '+') yearText.remove_prefix(1);
    long long year = 0, month = 0, day = 0, hour = 0, minute = 0, sec = 0;
    const std::string_view monthText = date.substr(first + 1, second - first - 1);
    const std::string_view dayText = date.substr(second + 1);
    // Month and day must be bare digits, while the year goes straight to wholeNumber because it
    // may have a minus. Digits too many for an integer are a plain failure here; parseDate turns
    // them into a range error instead.
    if (!digitsOnly(monthText) || !digitsOnly(dayText) || !wholeNumber(yearText, year) ||
        !wholeNumber(monthText, month) || !wholeNumber(dayText, day)) {
        return false;
    }
    const std::size_t colon = time.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view hourText = time.substr(0, colon);
    std::string_view rest = time.substr(colon + 1);
    const std::size_t colon2 = rest.find(':');
    const std::string_view minuteText = rest.substr(0, colon2);
    // Seconds that are left out are read as "0", but a colon with nothing after it leaves an empty
    // text, which digitsOnly refuses.
    const std::string_view secondText =
        colon2 == std::string_view::npos ? std::string_view("0") : rest.substr(colon2 + 1);
    if (!digitsOnly(hourText) || !digitsOnly(minuteText) || !digitsOnly(secondText) ||
        !wholeNumber(hourText, hour) || !wholeNumber(minuteText, minute) ||
        !wholeNumber(secondText, sec)) {
        return false;
    }
    // No lower limit is needed for hour, minute and second, whose texts had no sign. The year's
    // limits are only wide bounds for the day arithmetic; the program's own range is applied
    // later, when checkDate gets the solar date.
    if (year < -999999 || year > 999999 || month < 1 || month > 12 || hour > 23 || minute > 59 ||
        sec > 59 || day < 1) {
        return false;
    }
    // The day must exist in that month.
    const std::int64_t days = daysFromCivil(year, static_cast<int>(month), static_cast<int>(day));
    std::int64_t y = 0;
    int m = 0, d = 0;
    // The date is turned into a day number and back. 1988-02-30 comes back as 1 March, which
    // differs from what was given, so it is refused without a table of month lengths here.
    civilFromDays(days, y, m, d);
    if (y != year || m != month || d != day) return false;
    moment = {year, static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
              static_cast<int>(minute), static_cast<double>(sec)};
    return true;
}

// One or two digits (exactly two when wide), at most max.
bool clockField(std::string_view text, bool wide, int max, int& value) {
    long long read = 0;
    // With at most two characters the number cannot overflow, and the value is set only when all
    // the conditions hold.
    if (text.empty() || text.size() > 2 || (wide && text.size() != 2) || !digitsOnly(text) ||
        !wholeNumber(text, read) || read > max) {
        return false;
    }
    value = static_cast<int>(read);
    return true;
}

// "H:MM[:SS]" or "HH:MM[:SS]".
bool parseTimeOfDay(std::string_view text, int maxHour, int& hour, int& minute, int& second) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view rest = text.substr(colon + 1);
    const std::size_t colon2 = rest.find(':');
    second = 0;
    // The hour may have one digit but minutes and seconds need two: 9:05 is read and 9:5 is not.
    // The second was set to 0 beforehand, so a time without seconds is complete.
    return clockField(text.substr(0, colon), false, maxHour, hour) &&
           clockField(rest.substr(0, colon2), true, 59, minute) &&
           (colon2 == std::string_view::npos ||
            clockField(rest.substr(colon2 + 1), true, 59, second));
}

// "HH:MM[:SS][+HH:MM[:SS]]": a time on a clock, with the offset of its
// reading from UTC when given (east positive, below a day).
bool parseClock(std::string_view text, ClockReading& clock) {
    // A time of day has no sign of its own, so the first plus or minus must begin the offset. When
    // there is none, substr takes the whole text and the offset stays as it was, which is how "not
    // told" differs from "+00:00".
    const std::size_t sign = text.find_first_of("+-");
    if (!parseTimeOfDay(text.substr(0, sign), 23, clock.hour, clock.minute, clock.second)) {
        return false;
    }
    if (sign == std::string_view::npos) return true;
    int hours = 0, minutes = 0, seconds = 0;
    if (!parseTimeOfDay(text.substr(sign + 1), 23, hours, minutes, seconds)) return false;
    // The offset is kept in seconds: +02:00 is 7200 and -03:30 is -12600. The sign applies to the
    // whole sum, not to the hours alone. An offset needs its minutes too, so "+02" is refused.
    const int magnitude = hours * 3600 + minutes * 60 + seconds;
    clock.offset = text[sign] == '-' ? -magnitude : magnitude;
    return true;
}

// "[-]D:M", the decimal degrees of a position.
std::string positionText(double latitude, double eastLongitude) {
    return angleText(latitude) + ", " + angleText(eastLongitude);
}

CivilMoment fromUnixSeconds(std::int64_t seconds) {
    // Integer division cuts towards zero, so moments before 1970 need this form to round down. For
    // -1 it gives day -1, which leaves 86399 seconds, that is 23:59:59 on 31 December 1969; -86400
    // gives day -1 and no remainder.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const std::int64_t rest = seconds - days * 86400;
    CivilMoment moment;
    civilFromDays(days, moment.year, moment.month, moment.day);
    moment.hour = static_cast<int>(rest / 3600);
    moment.minute = static_cast<int>(rest % 3600 / 60);
    moment.second = static_cast<double>(rest % 60);
    return moment;
}

// The moment of an observation: its moment of UT given to the second, else
// its solar time on its date at its longitude (UT = solar + west longitude / 15 h).
std::int64_t momentOf(const TypedObservation& typed) {
    // The given moment goes first because the observation made from it has only whole minutes of
    // solar time and would miss its seconds.
    if (typed.universal) {
        const CivilMoment& u = *typed.universal;
        return daysFromCivil(u.year, u.month, u.day) * 86400 + u.hour * 3600 + u.minute * 60 +
               std::llround(u.second);
    }
    const Observation& o = typed.observation;
    // The hours may pass 24 or fall below 0, and the sum in seconds then moves to the next or the
    // previous day by itself. At 23:30 solar time and 30 degrees west it is 23.5 + 2 = 25.5 h, or
    // 91800 s after the start of the date.
    return daysFromCivil(static_cast<std::int64_t>(o.year), static_cast<int>(o.month),
                         static_cast<int>(o.day)) * 86400 +
           std::llround((o.hour + o.minute / 60 + o.longitude / 15) * 3600);
}

// The moment of UT of --date and --clock in the zone of --zone or of the
// place (found, or the position of obs); on a mistake error names the
// argument and the result is empty.
std::optional<CivilMoment> clockMoment(const ObservationOptions& options,
                                       const ObservationSources& sources, const Observation& obs,
                                       const std::optional<Place>& found,
                                       const std::string& dateLabel, std::string& zoneUsed,
                                       std::string& error) {
    // Needs an obs whose date and position have already been checked, and a clock option that is
    // present. It gives the UT moment and, through zoneUsed, the zone behind it, so that the panel
    // shows the same zone as the one used for the conversion.
    const std::string label = "--clock " + shownValue(*options.clock);
    ClockReading reading;
    if (!parseClock(*options.clock, reading)) {
        error = label + ": write the time on the clock as HH:MM or HH:MM:SS, with the offset "
                        "of its reading from UTC when it must be told, as 21:00 or 02:30+02:00";
        return std::nullopt;
    }
    if (!sources.clock) {
        error = label + ": this build converts no clock times; give --time or --utc";
        return std::nullopt;
    }
    // The date as checked: whole numbers, well within a float's.
    reading.year = static_cast<std::int64_t>(obs.year);
    reading.month = static_cast<int>(obs.month);
    reading.day = static_cast<int>(obs.day);
    // A place gives its own decimal position, not the degrees and minutes made from it for the
    // answers. The observation counts longitude west positive, so it is negated to get east.
    const double north = found ? found->latitude : obs.latitudeDegrees + obs.latitudeMinutes / 60;
    const double east = found ? found->longitude : -obs.longitude;
    // A zone given with --zone wins. Only without one is the source asked, with the place or, for
    // a bare position, with a null pointer and the coordinates.
    std::optional<std::string> zone = options.zone;
    if (!zone && sources.zoneFor) {
        try {
            zone = sources.zoneFor(found ? &*found : nullptr, north, east);
        } catch (const ProgramError& e) {  // the zone grid cannot be read
            error = label + ": " + e.message;
            return std::nullopt;
        }
    }
    if (!zone) {
        error = label + ": no time zone is known for " + positionText(north, east) +
                " (north and east positive); give the clock's zone with --zone NAME, a "
                "zone of the tz database such as Europe/Madrid";
        return std::nullopt;
    }
    zoneUsed = *zone;
    const ClockMoment moment = sources.clock(*zone, reading);
    if (!moment.unixSeconds) {
        // The error names the argument to change: --zone if the user gave it, otherwise --clock
        // with the zone that was found for it; the --date for a bad day; and --clock for the rest.
        switch (moment.blame) {
            case ClockMoment::Blame::Zone:
                error = (options.zone ? "--zone " + shownValue(*zone) : label + " (zone " + *zone + ")") +
                        ": " + moment.why;
                break;
            case ClockMoment::Blame::Date:
                error = dateLabel + ": " + moment.why;
                break;
            default:
                error = label + ": " + moment.why;
                break;
        }
        if (moment.twice.size() == 2) {
            // An offset already typed is cut off first, so that the suggestion holds only one. For
            // 02:30 with the readings +02:00 and +01:00 it offers 02:30+02:00 or 02:30+01:00,
            // either of which can be copied as it is.
            const std::string bare = options.clock->substr(0, options.clock->find_first_of("+-"));
            error += "; give --clock " + bare + moment.twice[0] + " or " + bare +
                     moment.twice[1];
        }
        return std::nullopt;
    }
    return fromUnixSeconds(*moment.unixSeconds);
}

}  // namespace

// The result says whether the argument is this flag, not whether it is right: "--now=1" and a
// second "--now" also return true, with error filled. The caller has to look at error as well.
// Longer words such as "--nowhere" are left for others, because only the exact flag or the flag
// with "=" counts.
bool takeFlag(const std::string& arg, const std::string& flag, bool& on, std::string& error) {
    if (arg != flag && arg.rfind(flag + "=", 0) != 0) return false;
    if (arg != flag) error = flag + " takes no value";
    else if (on) error = flag + " is given twice";
    on = true;
    return true;
}

// Returns false for an argument that is not an observation option, without touching i, so the
// caller can try its own options. True means it was taken, and error then tells whether it was
// good. A value in the next argument moves i on to it, and the caller's loop must step from there.
bool takeObservationOption(const std::vector<std::string>& args, std::size_t& i,
                           ObservationOptions& options, std::string& error) {
    if (takeFlag(args[i], "--now", options.now, error)) return true;
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // The first "=" divides option and value, so a value may contain others. The split applies
    // only to arguments beginning with "--".
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
    }
    std::optional<std::string>* target = nullptr;
    if (arg == "--date") target = &options.date;
    else if (arg == "--time") target = &options.time;
    else if (arg == "--lat") target = &options.lat;
    else if (arg == "--lon") target = &options.lon;
    else if (arg == "--place") target = &options.place;
    else if (arg == "--utc") target = &options.utc;
    else if (arg == "--clock") target = &options.clock;
    else if (arg == "--zone") target = &options.zone;
    if (target == nullptr) return false;
    std::string value;
    if (inlineValue) {
        value = *inlineValue;
    } else if (i + 1 < args.size()) {
        value = args[++i];
    }
    // Catches both an option at the end of the line and an empty "--date=". Later steps take an
    // empty text to mean that the option was not given.
    if (value.empty()) {
        error = arg + " needs a value";
        return true;
    }
    // Without this, "--date --time 21:30" would take "--time" as the date and then complain about
    // something else.
    if (looksLikeOption(value)) {
        error = arg + " needs a value (" + shownValue(value) + " is an option)";
        return true;
    }
    // The first or the last of two values would be a guess.
    if (target->has_value()) {
        error = arg + " is given twice";
        return true;
    }
    *target = value;
    return true;
}

// Turns the options into a checked observation, with the answers that would be typed for it.
// Conflicts and missing options are settled first, then the position, since a clock time needs the
// longitude to become solar time. The answers are joined last, and the zone for the panel follows.
// The first mistake ends the work with an empty result and its message in error.
std::optional<TypedObservation> resolveObservation(const ObservationOptions& options,
                                                   const ObservationSources& sources,
                                                   std::string& error) {
    if (options.clock && (options.time || options.utc || options.now)) {
        error = "--clock goes without --time, --utc and --now";
        return std::nullopt;
    }
    if (options.clock && !options.date) {
        error = "--clock " + shownValue(*options.clock) + ": give the day on the clock with --date";
        return std::nullopt;
    }
    if (options.now && (options.utc || options.date || options.time)) {
        error = "--now goes without --utc, --date and --time";
        return std::nullopt;
    }
    if (options.utc && (options.date || options.time)) {
        error = "--utc goes without --date and --time";
        return std::nullopt;
    }
    if (options.place && (options.lat || options.lon)) {
        error = "--place goes without --lat and --lon";
        return std::nullopt;
    }
    // The system clock and --utc provide date and time both, whereas --clock provides only the
    // time and still needs --date. The loop reports the first gap in the order date, time,
    // latitude, longitude.
    const bool clock = options.now || options.utc;
    for (const auto& [name, value] :
         {std::pair{"--date", clock || options.date},
          std::pair{"--time", clock || options.clock || options.time},
          std::pair{"--lat", options.place || options.lat},
          std::pair{"--lon", options.place || options.lon}}) {
        if (!value) {
            error = std::string(name) + " is missing";
            return std::nullopt;
        }
    }

    TypedObservation result;
    Observation& obs = result.observation;
    // One list for each part, because the checks do not run in the order of the answers: with
    // --now or --utc the date comes after the position.
    std::vector<std::string> date, time, latitude, longitude;

    // The place first: the solar time from a clock needs its longitude.
    std::string latText, lonText, latLabel, lonLabel;
    std::optional<Place> found;
    if (options.place) {
        // This reason stays when there is no source of places at all; a source that finds nothing
        // writes its own.
        std::string why = "no gazetteer";
        found = sources.place ? sources.place(*options.place, why) : std::nullopt;
        if (!found) {
            error = "--place " + shownValue(*options.place) + ": " + why;
            return std::nullopt;
        }
        // The place takes the road of typed angles, so it yields the same kind of answers and
        // meets the same limits. Its name serves as the label for both, as the user never typed
        // the two angles.
        latText = angleText(found->latitude);
        lonText = angleText(found->longitude);
        latLabel = lonLabel = "--place " + shownValue(*options.place);
    } else {
        latText = *options.lat;
        lonText = *options.lon;
        latLabel = "--lat " + shownValue(latText);
        lonLabel = "--lon " + shownValue(lonText);
    }

    std::string dateText, timeText, dateLabel, timeLabel;
    if (options.date) {
        dateText = *options.date;
        dateLabel = "--date " + shownValue(dateText);
    }
    if (options.time) {
        timeText = *options.time;
        timeLabel = "--time " + shownValue(timeText);
    }
    // For --now and --utc both texts are still empty and nothing is checked yet. For --clock the
    // day on the clock is checked here, because clockMoment reads it from obs.
    if (!dateText.empty() && !checkDate(dateText, dateLabel, obs, date, error)) return std::nullopt;
    if (!timeText.empty() && !checkTime(timeText, timeLabel, obs, time, error)) return std::nullopt;
    if (!checkLatitude(latText, latLabel, obs, latitude, error)) return std::nullopt;
    if (!checkLongitude(lonText, lonLabel, obs, longitude, error)) return std::nullopt;

    std::string zone;
    if (options.zone && !options.clock) {
        // Checked here for the panel; --clock checks its own.
        if (!sources.zoneClocks) {
            error = "--zone " + shownValue(*options.zone) + ": this build reads no time zones";
            return std::nullopt;
        }
        // The source gives an empty reader for a name it does not know, so the lookup itself is
        // the test.
        if (!sources.zoneClocks(*options.zone)) {
            error = "--zone " + shownValue(*options.zone) +
                    ": no zone of that name in the tz database";
            return std::nullopt;
        }
        zone = *options.zone;
    }
    if (clock || options.clock) {
        CivilMoment universal;
        std::string label;
        if (options.clock) {
            label = "--clock " + shownValue(*options.clock);
            const std::optional<CivilMoment> moment =
                clockMoment(options, sources, obs, found, dateLabel, zone, error);
            if (!moment) return std::nullopt;
            universal = *moment;
        } else if (options.utc) {
            label = "--utc " + shownValue(*options.utc);
            if (!parseUtc(*options.utc, universal)) {
                error = label + ": write the moment of Universal Time as YYYY-MM-DDTHH:MM[:SS]Z, "
                                "as 1988-03-05T21:45Z";
                return std::nullopt;
            }
        } else {
            label = "--now";
            universal = fromUnixSeconds(sources.unixSeconds
                                            ? sources.unixSeconds()
                                            : static_cast<std::int64_t>(std::time(nullptr)));
        }
        // Kept with its seconds, since the solar time below is passed on in hours and minutes
        // only. momentOf reads it further down.
        result.universal = universal;
        // The longitude as typed, west positive.
        const CivilMoment solar = localSolarTime(universal, -obs.longitude);
        // The solar day may differ from the day given. At 3:45 west the sun's time is 15 minutes
        // behind UT, so 00:10 on the 6th becomes 23:55 on the 5th. The result passes through the
        // usual checks and overwrites the clock's date in obs; the label names the option really
        // given, with the solar date beside it.
        dateText = std::to_string(solar.year) + "-" + std::to_string(solar.month) + "-" +
                   std::to_string(solar.day);
        timeText = std::to_string(solar.hour) + ":" + std::to_string(solar.minute);
        if (!checkDate(dateText, label + " (solar date " + dateText + ")", obs, date, error) ||
            !checkTime(timeText, label, obs, time, error)) {
            return std::nullopt;
        }
    }
    // Nine answers in a fixed order: day, month, year, hour, minute, then degrees and minutes of
    // latitude and of longitude. entryKeys types them in this order.
    for (auto* part : {&date, &time, &latitude, &longitude}) {
        result.answers.insert(result.answers.end(), part->begin(), part->end());
    }
    // Skipped when --zone or --clock has settled the zone. A typed solar time with a bare position
    // gets no zone either, and the wall clock is then left as it was made.
    if (zone.empty() && sources.zoneFor && (found || options.now)) {
        // A place's own zone; for the system's clock, the zone of the
        // position when one is known (the panel keeps Spain's otherwise).
        try {
            const double north = found ? found->latitude : obs.latitudeDegrees + obs.latitudeMinutes / 60;
            const double east = found ? found->longitude : -obs.longitude;
            zone = sources.zoneFor(found ? &*found : nullptr, north, east).value_or("");
        } catch (const ProgramError& e) {  // the zone grid cannot be read
            error = (found ? latLabel : std::string("--now")) + ": " + e.message;
            return std::nullopt;
        }
    }
    // Filled last, because it copies the finished obs and its moment depends on result.universal
    // having been set.
    if (!zone.empty() && sources.zoneClocks) {
        result.wallClock.zone = zone;
        result.wallClock.read = sources.zoneClocks(zone);
        result.wallClock.observation = obs;
        result.wallClock.unixSeconds = momentOf(result);
    }
    return result;
}

// Gives a finder that owns its loader and calls it at each search, so nothing is read before a
// place is asked for. A gazetteer that cannot be read becomes a reason in why, not an exception
// for the caller.
PlaceFinder placesFrom(std::function<std::vector<Place>()> gazetteer) {
    return [gazetteer = std::move(gazetteer)](const std::string& query,
                                              std::string& why) -> std::optional<Place> {
        std::vector<Place> places;
        try {
            places = gazetteer();
        } catch (const ProgramError& e) {
            why = e.message;
            return std::nullopt;
        }
        const PlaceSearch found = searchPlaces(places, query);
        // The matches point into the local list, so the place is copied out before the list goes
        // away.
        if (found.best != nullptr) return *found.best;
        if (found.ambiguous) {
            const Place& first = *found.matches[0];
            const Place& second = *found.matches[1];
            // Namesakes in one country are told apart by their position only.
            const std::string hint =
                first.country == second.country && foldName(first.name) == foldName(second.name)
                    ? "give --lat and --lon instead"
                    : "add the country's code after a comma, as \"" + first.name + ", " +
                          first.country + "\"";
            why = "more than one place matches equally well; " + hint + ". The best:" +
                  candidates(found.matches, 8);
        } else if (found.unknownCountry) {
            why = "no place of the gazetteer lies in the country " + found.country +
                  " (give the country's two-letter code, as ES or MX)";
        } else {
            // Nothing: the places that begin as much of the name as matches
            // something; no more of it than the longest name could match.
            std::string shorter = query;
            std::size_t longest = 0;
            for (const Place& place : places) longest = std::max(longest, place.name.size());
            // The loop drops a character before each search, so one more than the longest name is
            // kept: with a longest name of 20 bytes, a query of 500 is cut to 21 and the first
            // search uses 20. That avoids hundreds of searches that cannot match.
            if (shorter.size() > longest + 1) shorter.resize(longest + 1);
            PlaceSearch near;
            // Goes on until something matches or a single character has been tried; a query of one
            // character is not searched again, and the message then has no list.
            while (near.matches.empty() && shorter.size() > 1) {
                shorter.pop_back();
                near = searchPlaces(places, shorter);
            }
            why = "no place of that name" +
                  (near.matches.empty() ? std::string()
                                        : "; the nearest names:" + candidates(near.matches, 8));
        }
        return std::nullopt;
    };
}

#ifdef NV_HAVE_ZONES
// Translates the zone library's outcome into the blame that clockMoment turns into a message. A
// time skipped by a clock change and a wrong offset are the clock's fault, and a day that is
// invalid or out of range is the date's.
ClockMoment clockInZone(const std::string& zone, const ClockReading& clock) {
    const zones::ResolvedClock resolved = zones::resolveClock(
        zone, {clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second},
        clock.offset);
    ClockMoment moment;
    moment.unixSeconds = resolved.unixSeconds;
    moment.why = resolved.message;
    switch (resolved.problem) {
        case zones::ClockProblem::None: break;
        case zones::ClockProblem::UnknownZone: moment.blame = ClockMoment::Blame::Zone; break;
        case zones::ClockProblem::OutOfRange:
        case zones::ClockProblem::Invalid: moment.blame = ClockMoment::Blame::Date; break;
        case zones::ClockProblem::Twice:
            // The possible offsets are given as text, ready to be put behind the time in the
            // suggestion.
            for (int offset : resolved.offsets) moment.twice.push_back(zones::offsetText(offset));
            moment.blame = ClockMoment::Blame::Clock;
            break;
        case zones::ClockProblem::Skipped:
        case zones::ClockProblem::WrongOffset: moment.blame = ClockMoment::Blame::Clock; break;
    }
    return moment;
}

// An unknown zone gives an empty function, which callers test before use. The reader holds its own
// copy of the name, so it can outlive the argument, and it gives no reading for a moment the
// library cannot place.
ZoneReader zoneClocks(const std::string& zone) {
    if (!zones::knownZone(zone)) return {};
    return [zone](std::int64_t unixSeconds) -> std::optional<ZoneReading> {
        const std::optional<zones::ZoneTime> time = zones::zoneTimeAt(zone, unixSeconds);
        if (!time) return std::nullopt;
        const zones::ClockTime& c = time->local;
        return ZoneReading{c.year, c.month, c.day, c.hour, c.minute, c.second, time->offset,
                           time->summer};
    };
}
#endif

// The lambdas hold the folders by value, because they are called after this function has returned.
// Each call makes its own FileService, so a program that asks for no place and no zone reads
// neither file. In a build without zones, clock and zoneClocks stay empty, and resolveObservation
// answers --clock and --zone with an error.
ObservationSources programSources(const char* argv0) {
    ObservationSources sources;
    // The data folders the programs read everything from, the user's too.
    const std::vector<std::filesystem::path> folders = defaultDataFolders(argv0);
    const std::optional<std::filesystem::path> user = userConfigFolder();
    sources.place =
        placesFrom([folders, user]() { return loadGazetteer(FileService(folders, user)); });
#ifdef NV_HAVE_ZONES
    sources.clock = clockInZone;
    sources.zoneClocks = zoneClocks;
#endif
    // A place's own zone; for a position, the zone grid's (read when asked).
    sources.zoneFor = [folders, user](const Place* place, double north,
                                      double east) -> std::optional<std::string> {
        // The gazetteer's own zone goes before the grid's, and the grid is loaded only when there
        // is none. A failure to load it is caught by both callers, which name the option
        // concerned.
        if (place != nullptr && !place->zone.empty()) return place->zone;
        return zoneAt(loadZoneGrid(FileService(folders, user)), north, east);
    };
    return sources;
}

// One string for each key press: a single space first, then the characters of every answer with a
// carriage return after it. The answer "21" gives "2", "1" and the return.
std::vector<std::string> entryKeys(const TypedObservation& typed) {
    std::vector<std::string> keys = {" "};
    for (const std::string& answer : typed.answers) {
        for (char c : answer) keys.emplace_back(1, c);
        keys.emplace_back("\r");
    }
    return keys;
}

namespace {

// A typed answer as its shortest text (answers are single-precision reals).
std::string answerText(double v) {
    // Nine significant digits are enough to bring back any float, so this is the text to fall back
    // on when none of the shorter ones does.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    std::string out = text;
    // Fewer digits where they give the same float.
    for (int digits = 1; digits < 9; ++digits) {
        // For 30.5 one digit gives "3e+01" and two give another number, so three are used. A float
        // of 0.1 is already right with one digit, without the tail of its stored value.
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strpbrk(text, "eE") == nullptr &&
            static_cast<float>(std::strtod(text, nullptr)) == static_cast<float>(v)) {
            out = text;
            break;
        }
    }
    // A number that can only be written with an exponent gives an empty text, which
    // observationQuery takes as a reason to make no query.
    if (out.find_first_of("eE") != std::string::npos) return {};
    return out == "-0" ? "0" : out;
}

// The test for finite is needed because infinity equals its own floor.
bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }

std::string twoDigits(double v) {
    const std::string t = answerText(v);
    return t.size() < 2 ? "0" + t : t;
}

// Degrees and minutes with the minutes' sign already applied, as the entry
// leaves them, back to "[-]D:M".
std::string angleQuery(double degrees, double minutes, bool flip) {
    // The minutes decide the sign only when the degrees are 0, as typedAngle left it there. Both
    // numbers are then printed without sign, so -33 and -52 give "-33:52". With flip, 3 and 41
    // west positive become "-3:41", and a zero angle still gets no sign.
    bool negative = degrees < 0 || (degrees == 0 && minutes < 0);
    if (flip && (degrees != 0 || minutes != 0)) negative = !negative;
    const std::string d = answerText(std::fabs(degrees));
    const std::string m = answerText(std::fabs(minutes));
    if (d.empty() || m.empty()) return {};
    return (negative ? "-" : "") + d + ":" + m;
}

}  // namespace

std::string observationQuery(const Observation& obs) {
    // Writes the observation in the form of the page's link, as
    // fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41. An empty result means that some value
    // cannot be written; no partial query is given.
    if (!whole(obs.day) || !whole(obs.month) || !whole(obs.year)) return {};
    const std::string year = answerText(obs.year);
    const std::string hour = answerText(obs.hour);
    const std::string minute = answerText(obs.minute);
    // The entry keeps the longitude's degrees inside the decimal longitude.
    const double lonDegrees = obs.longitude - obs.longitudeMinutes / 60;
    const std::string lat = angleQuery(obs.latitudeDegrees, obs.latitudeMinutes, false);
    // The rounding clears what the subtraction leaves behind. For 0:41 the degrees may come out as
    // something like 1e-17 instead of 0, which answerText could write only with an exponent, and
    // the whole query would be lost. The flip returns the longitude to east positive.
    const std::string lon = angleQuery(std::round(lonDegrees * 1e6) / 1e6, obs.longitudeMinutes, true);
    if (year.empty() || hour.empty() || minute.empty() || lat.empty() || lon.empty()) return {};
    // Minutes of one character get a zero in front, so 5 becomes "05", while 5.5 stays as it is.
    // The hour is not padded.
    return "fecha=" + year + "-" + twoDigits(obs.month) + "-" + twoDigits(obs.day) + "&hora=" +
           hour + ":" + (minute.size() < 2 ? "0" + minute : minute) + "&lat=" + lat + "&lon=" + lon;
}

// One line with tabs between name, country, latitude and longitude, the position in decimal
// degrees with north and east positive.
std::string placeLine(const Place& place) {
    return place.name + "\t" + place.country + "\t" + decimalText(place.latitude) + "\t" +
           decimalText(place.longitude);
}

}  // namespace nv
