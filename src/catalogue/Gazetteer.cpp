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
constexpr std::string_view kSpanishSpeaking[] = {
    "ES", "MX", "CO", "AR", "PE", "VE", "CL", "EC", "GT", "CU", "BO",
    "DO", "HN", "PY", "SV", "NI", "CR", "PA", "UY", "PR", "GQ"};

// The precomposed lower-case letter of a letter and a combining accent
// (U+0300 grave, U+0301 acute, U+0302 circumflex, U+0303 tilde, U+0308
// diaeresis, U+0327 cedilla), or 0.
char32_t composed(char32_t letter, char32_t accent) {
    struct Pair {
        char32_t accent;
        const char* letters;
        const char32_t* results;
    };
    static constexpr char32_t grave[] = {0xE0, 0xE8, 0xEC, 0xF2, 0xF9};
    static constexpr char32_t acute[] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xFD};
    static constexpr char32_t circumflex[] = {0xE2, 0xEA, 0xEE, 0xF4, 0xFB};
    static constexpr char32_t tilde[] = {0xE3, 0xF1, 0xF5};
    static constexpr char32_t diaeresis[] = {0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF};
    static constexpr char32_t cedilla[] = {0xE7};
    static constexpr Pair pairs[] = {{0x300, "aeiou", grave},      {0x301, "aeiouy", acute},
                                     {0x302, "aeiou", circumflex}, {0x303, "ano", tilde},
                                     {0x308, "aeiouy", diaeresis}, {0x327, "c", cedilla}};
    for (const Pair& p : pairs) {
        if (p.accent != accent) continue;
        for (std::size_t i = 0; p.letters[i] != '\0'; ++i) {
            if (static_cast<char32_t>(p.letters[i]) == letter) return p.results[i];
        }
    }
    return 0;
}

// The lower-case letter of a Latin letter (U+0000..U+017F), others as they are.
char32_t lowerLatin(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) return c + 1;
    return c;
}

// A name in lower case with its accents kept, a letter and its combining
// accent made one: "CÁDIZ", "Cádiz" and "Ca\u0301diz" are all "cádiz".
std::string accentedLower(std::string_view name) {
    std::string out;
    char32_t pending = 0;
    bool havePending = false;
    auto flush = [&] {
        if (havePending) appendUtf8(out, pending);
        havePending = false;
    };
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = lowerLatin(decodeUtf8Step(name, i));
        if (havePending) {
            if (const char32_t both = composed(pending, c)) {
                pending = both;
                continue;
            }
        }
        flush();
        pending = c;
        havePending = true;
    }
    flush();
    return out;
}

// 0: the query is one of the forms of name (parted by " / "), 1: it begins
// one, 2: neither.
int matchKind(std::string_view name, std::string_view query) {
    int kind = 2;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = name.find(" / ", from);
        const std::string_view form = name.substr(from, to == std::string::npos ? to : to - from);
        if (form == query) return 0;
        if (form.substr(0, query.size()) == query) kind = 1;
        if (to == std::string::npos) return kind;
        from = to + 3;
    }
}

// Keeps the places that pass, unless none does.
template <typename Test>
void preferring(std::vector<const Place*>& places, Test passes) {
    std::vector<const Place*> kept;
    for (const Place* p : places) {
        if (passes(*p)) kept.push_back(p);
    }
    if (!kept.empty()) places = std::move(kept);
}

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
    // A byte-order mark, which an editor may put first, is not part of the
    // first place's name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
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

bool spanishSpeakingCountry(std::string_view country) {
    return std::find(std::begin(kSpanishSpeaking), std::end(kSpanishSpeaking), country) !=
           std::end(kSpanishSpeaking);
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
        // A letter of U+00C0..U+017F folds when it is valid UTF-8, and a
        // combining accent (U+0300..U+036F) goes; any other byte is kept.
        std::size_t next = i;
        const char32_t code = decodeUtf8Step(name, next);
        if (next - i > 1 && code >= 0x300 && code < 0x370) {
            i = next;
            continue;
        }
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
    // Blanks, tabs and line ends around the query (a pasted name) do not count.
    constexpr const char* kBlanks = " \t\r\n";
    std::string wanted = std::string(query);
    std::string country;
    const std::size_t comma = wanted.rfind(',');
    if (comma != std::string::npos) {
        std::string code = wanted.substr(comma + 1);
        code.erase(0, code.find_first_not_of(kBlanks));
        code.erase(code.find_last_not_of(kBlanks) + 1);
        if (code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
            std::isalpha(static_cast<unsigned char>(code[1]))) {
            country = {static_cast<char>(std::toupper(static_cast<unsigned char>(code[0]))),
                       static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])))};
            wanted.erase(comma);
        }
    }
    wanted.erase(0, wanted.find_first_not_of(kBlanks));
    wanted.erase(wanted.find_last_not_of(kBlanks) + 1);
    result.country = country;
    result.unknownCountry =
        !country.empty() && std::none_of(places.begin(), places.end(), [&](const Place& p) {
            return p.country == country;
        });
    const std::string folded = foldName(wanted);
    if (folded.empty()) return result;

    // 0: a whole name, 1: the beginning of one.
    std::vector<const Place*> kinds[2];
    for (const Place& place : places) {
        if (!country.empty() && place.country != country) continue;
        const int kind = matchKind(foldName(place.name), folded);
        if (kind < 2) kinds[kind].push_back(&place);
    }
    const int kind = kinds[0].empty() ? 1 : 0;
    std::vector<const Place*> group = kinds[kind];
    if (group.empty()) return result;
    // The accents typed, where they are a place's own spelling; then Spain
    // and the Spanish-speaking countries. The file is most populous first,
    // so the group still is.
    const std::string accented = accentedLower(wanted);
    if (accented != folded) {
        preferring(group, [&](const Place& p) {
            return matchKind(accentedLower(p.name), accented) == kind;
        });
    }
    preferring(group, [](const Place& p) { return spanishSpeakingCountry(p.country); });

    result.contenders = group;
    result.matches = group;
    for (const auto& each : kinds) {
        for (const Place* p : each) {
            if (std::find(group.begin(), group.end(), p) == group.end()) {
                result.matches.push_back(p);
            }
        }
    }
    if (group.size() == 1 || (group[0]->population >= 10 * group[1]->population &&
                              group[0]->population > group[1]->population)) {
        result.best = group[0];
    } else {
        result.ambiguous = true;
    }
    return result;
}

}  // namespace nv
