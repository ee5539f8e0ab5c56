// The loader of the printed planisphere's aids.
#include "catalogue/SkyAids.h"

#include <optional>

#include "catalogue/Catalogue.h"
#include "catalogue/DataChecks.h"
#include "platform/Errors.h"
#include "text/PlainDecimal.h"
#include "text/WholeNumber.h"

namespace nv {

namespace {

// The fields of a line parted by tabs.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string shown(std::string_view text) { return shownText(std::string(text)); }

}  // namespace

SkyAids parseSkyAids(std::string_view text, const std::string& where) {
    SkyAids aids;
    int line = 0;
    auto fail = [&](const std::string& what) {
        throw ProgramError{kErrorBadData, "Error " + std::to_string(kErrorBadData) +
                                              ": bad data in " + where + " (line " +
                                              std::to_string(line) + "): " + what};
    };
    // An editor may put a byte-order mark first; it is not part of the header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    auto angle = [&](std::string_view field, const char* what, double low, double high,
                     bool highIncluded) {
        const std::optional<double> value =
            plainDecimal(field, low < 0 ? DecimalSign::Minus : DecimalSign::None);
        if (!value || *value < low || *value > high || (!highIncluded && *value == high)) {
            fail(std::string(what) + " " + shown(field) + " is not a number of degrees from " +
                 std::to_string(static_cast<int>(low)) + " to " +
                 std::to_string(static_cast<int>(high)) + (highIncluded ? "" : " (not " +
                 std::to_string(static_cast<int>(high)) + ")"));
        }
        return *value;
    };
    auto place = [&](std::string_view ra, std::string_view dec) {
        SkyPoint p;
        p.rightAscension = angle(ra, "the right ascension", 0, 360, false);
        p.declination = angle(dec, "the declination", -90, 90, true);
        return p;
    };
    auto points = [&](std::string_view field, std::size_t least, const char* of) {
        std::vector<SkyPoint> out;
        for (;;) {
            const std::size_t blank = field.find(' ');
            const std::string_view one = field.substr(0, blank);
            const std::size_t comma = one.find(',');
            if (comma == std::string_view::npos) {
                fail("the point " + shown(one) + " is not RA,DEC");
            }
            out.push_back(place(one.substr(0, comma), one.substr(comma + 1)));
            if (blank == std::string_view::npos) break;
            field.remove_prefix(blank + 1);
        }
        if (out.size() < least) {
            fail(std::string(of) + " has " + std::to_string(out.size()) + " point" +
                 (out.size() == 1 ? "" : "s") + ", not " + std::to_string(least) + " or more");
        }
        return out;
    };

    bool header = true;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) fail("the file ends inside a line, with no line end: it was cut short");
        std::string_view got = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!got.empty() && got.back() == '\r') got.remove_suffix(1);
        if (header) {
            if (got != "GUIAS\t1") fail("the header is not GUIAS, a tab and 1");
            header = false;
            continue;
        }
        const std::vector<std::string_view> f = fieldsOf(got);
        if (f[0] == "LINEA" && f.size() == 3) {
            if (constellationName(f[1]) == nullptr) {
                fail(shown(f[1]) + " is none of the 88 constellations' abbreviations");
            }
            aids.lines.push_back({std::string(f[1]), points(f[2], 2, "a constellation's line")});
        } else if (f[0] == "VIA" && f.size() == 3) {
            long long step = 0;
            if (f[1].empty() || f[1][0] == '-' || !wholeNumber(f[1], step) || step < 1 ||
                step > kMilkyWaySteps) {
                fail("the Milky Way's step " + shown(f[1]) + " is not 1 to 5");
            }
            aids.milkyWay.push_back({static_cast<int>(step), points(f[2], 3, "a ring of the Milky Way")});
        } else if (f[0] == "MESSIER" && f.size() == 6) {
            long long number = 0;
            const int next = static_cast<int>(aids.messier.size()) + 1;
            if (f[1].empty() || f[1][0] == '-' || !wholeNumber(f[1], number) || number != next) {
                fail("the Messier number " + shown(f[1]) + " is not the next, " + std::to_string(next));
            }
            MessierObject m;
            m.number = next;
            m.place = place(f[2], f[3]);
            const std::optional<double> magnitude = plainDecimal(f[4], DecimalSign::Minus);
            if (!magnitude || *magnitude < -2 || *magnitude > 20) {
                fail("the magnitude " + shown(f[4]) + " is not a number from -2 to 20");
            }
            m.magnitude = *magnitude;
            static constexpr std::string_view kKinds = "GACNPRE";
            const std::size_t kind = f[5].size() == 1 ? kKinds.find(f[5][0]) : std::string_view::npos;
            if (kind == std::string_view::npos) {
                fail("the kind " + shown(f[5]) + " is none of G, A, C, N, P, R and E");
            }
            m.kind = static_cast<DeepSkyKind>(kind);
            aids.messier.push_back(m);
        } else {
            fail("the line is none of LINEA ABR POINTS, VIA STEP POINTS and MESSIER N RA DEC MAG "
                 "KIND, parted by tabs");
        }
    }
    if (header) fail("the file is empty: it was cut short");
    if (aids.messier.size() != kMessierCount) {
        fail("the file holds " + std::to_string(aids.messier.size()) + " Messier objects, not " +
             std::to_string(kMessierCount) + ": it was cut short");
    }
    return aids;
}

SkyAids loadSkyAids(const FileService& files) {
    const WholeDataFile file = readWholeDataFile(files, kSkyAidsFile);
    return parseSkyAids(file.text, file.where);
}

std::shared_ptr<const SkyAids> loadSkyAidsIfShipped(const FileService& files) {
    if (files.locate(kSkyAidsFile).empty()) return nullptr;
    return std::make_shared<const SkyAids>(loadSkyAids(files));
}

}  // namespace nv
