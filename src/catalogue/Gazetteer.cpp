// The gazetteer's loader and its search by name.
#include "catalogue/Gazetteer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "catalogue/DataChecks.h"
#include "catalogue/ZoneGrid.h"
#include "platform/Errors.h"
#include "text/PlainDecimal.h"
#include "text/PrintableText.h"
#include "text/Utf8.h"
#include "text/WholeNumber.h"

namespace nv {

namespace {

// U+00C0..U+017F folded to their plain lower-case letter ('\0': kept as is).
constexpr char kLatin1Folded[] =
    "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyts"   // U+00C0..U+00DF
    "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyty";  // U+00E0..U+00FF
constexpr char kExtendedAFolded[] =
    "aaaaaaccccccccdd" "ddeeeeeeeeeegggg"   // U+0100..U+011F
    "gggghhhhiiiiiiii" "iiiijjkkklllllll"   // U+0120..U+013F
    "lllnnnnnnnnnoooo" "oooorrrrrrssssss"   // U+0140..U+015F
    "ssttttttuuuuuuuu" "uuuuwwyyyzzzzzzs";  // U+0160..U+017F

static_assert(sizeof kLatin1Folded == 64 + 1 && sizeof kExtendedAFolded == 128 + 1);

std::string shown(std::string_view text) {
    std::string out(1, '"');
    out += printableText(text.substr(0, 40));
    if (text.size() > 40) out += "...";
    out += '"';
    return out;
}

// A degree as the file writes it: an optional minus, digits, at most one
// point, within limit either way.
std::optional<double> degreesWithin(std::string_view text, double limit) {
    const std::optional<double> value = plainDecimal(text, DecimalSign::Minus);
    if (!value || std::fabs(*value) > limit) return std::nullopt;
    return value;
}

std::vector<std::string_view> split(std::string_view line, char by) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = line.find(by);
        parts.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return parts;
        line.remove_prefix(at + 1);
    }
}

}  // namespace

std::vector<Place> parseGazetteer(std::string_view text, const std::string& where) {
    std::vector<Place> places;
    int line = 0;
    auto fail = [&](const std::string& what) {
        throw ProgramError{kErrorBadData, "Error " + std::to_string(kErrorBadData) +
                                              ": bad data in " + where + ", record " +
                                              std::to_string(places.size() + 1) + " (line " +
                                              std::to_string(line) + "): " + what};
    };
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) fail("the last line has no line end");
        std::string_view record = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        const std::vector<std::string_view> fields = split(record, '\t');
        if (fields.size() != 6) {
            fail("the record " + shown(record) + " has " + std::to_string(fields.size()) +
                 " fields parted by tabs, not 6 (name, country, latitude, longitude, population, "
                 "zone)");
        }
        Place place;
        const std::string_view name = fields[0];
        if (name.empty() || name.front() == ' ' || name.back() == ' ') {
            fail("the name " + shown(name) + " is empty or starts or ends with a blank");
        }
        if (printableText(name) != name) {
            fail("the name " + shown(name) + " is not UTF-8 text");
        }
        place.name = std::string(name);
        const std::string_view country = fields[1];
        if (country.size() != 2 || !std::isupper(static_cast<unsigned char>(country[0])) ||
            !std::isupper(static_cast<unsigned char>(country[1]))) {
            fail("the country " + shown(country) + " is not a code of two capital letters");
        }
        place.country = std::string(country);
        const std::optional<double> latitude = degreesWithin(fields[2], 90);
        if (!latitude) fail("the latitude " + shown(fields[2]) + " is not a number from -90 to 90");
        place.latitude = *latitude;
        const std::optional<double> longitude = degreesWithin(fields[3], 180);
        if (!longitude) {
            fail("the longitude " + shown(fields[3]) + " is not a number from -180 to 180");
        }
        place.longitude = *longitude;
        const std::string_view people = fields[4];
        if (!wholeNumber(people, place.population) || place.population < 0) {
            fail("the population " + shown(people) + " is not a whole number from 0");
        }
        if (!places.empty() && place.population > places.back().population) {
            fail("the population " + shown(people) + " is larger than the record before it's");
        }
        const std::string_view zone = fields[5];
        if (!isZoneName(zone)) fail("the zone " + shown(zone) + " is not " + kZoneNameForm);
        place.zone = std::string(zone);
        places.push_back(std::move(place));
    }
    if (places.empty()) {
        throw ProgramError{kErrorBadData, "Error " + std::to_string(kErrorBadData) +
                                              ": bad data in " + where + ": no places"};
    }
    return places;
}

std::vector<Place> loadGazetteer(const FileService& files) {
    const WholeDataFile file = readWholeDataFile(files, kGazetteerFile);
    return parseGazetteer(file.text, file.where);
}

std::string foldName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            ++i;
            continue;
        }
        // A letter of U+00C0..U+017F folds when it is valid UTF-8; any other
        // byte is kept.
        std::size_t next = i;
        const char32_t code = decodeUtf8Step(name, next);
        char folded = '\0';
        if (next - i > 1) {
            if (code >= 0xC0 && code < 0x100) folded = kLatin1Folded[code - 0xC0];
            else if (code >= 0x100 && code < 0x180) folded = kExtendedAFolded[code - 0x100];
        }
        if (folded != '\0') {
            out += folded;
            i = next;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

PlaceSearch searchPlaces(const std::vector<Place>& places, std::string_view query) {
    PlaceSearch result;
    std::string wanted = std::string(query);
    std::string country;
    const std::size_t comma = wanted.rfind(',');
    if (comma != std::string::npos) {
        std::string code = wanted.substr(comma + 1);
        code.erase(0, code.find_first_not_of(' '));
        code.erase(code.find_last_not_of(' ') + 1);
        if (code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
            std::isalpha(static_cast<unsigned char>(code[1]))) {
            country = {static_cast<char>(std::toupper(static_cast<unsigned char>(code[0]))),
                       static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])))};
            wanted.erase(comma);
        }
    }
    wanted = foldName(wanted);
    wanted.erase(0, wanted.find_first_not_of(' '));
    wanted.erase(wanted.find_last_not_of(' ') + 1);
    if (wanted.empty()) return result;

    // 0: a whole name, 1: the beginning of one.
    std::vector<const Place*> kinds[2];
    for (const Place& place : places) {
        if (!country.empty() && place.country != country) continue;
        const std::string folded = foldName(place.name);
        int kind = 2;
        std::size_t from = 0;
        for (;;) {
            const std::size_t to = folded.find(" / ", from);
            const std::string_view form =
                std::string_view(folded).substr(from, to == std::string::npos ? to : to - from);
            if (form == wanted) {
                kind = 0;
            } else if (form.substr(0, wanted.size()) == wanted) {
                kind = std::min(kind, 1);
            }
            if (to == std::string::npos) break;
            from = to + 3;
        }
        if (kind < 2) kinds[kind].push_back(&place);
    }
    // The file is most populous first, so each kind already is.
    for (const auto& kind : kinds) {
        result.matches.insert(result.matches.end(), kind.begin(), kind.end());
    }
    const auto& best = kinds[0].empty() ? kinds[1] : kinds[0];
    if (best.empty()) return result;
    if (best.size() == 1 || best[0]->population >= 10 * best[1]->population) {
        result.best = best[0];
    } else {
        result.ambiguous = true;
    }
    return result;
}

}  // namespace nv
