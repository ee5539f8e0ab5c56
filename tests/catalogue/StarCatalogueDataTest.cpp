// The shipped star catalogue "ASTBRIL", read with the program's own file
// reader the way the catalogue loader reads it: 515 records of designation,
// right ascension, declination, magnitude x 100 and second name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace {

constexpr int kStarCount = 515;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// The 88 constellation abbreviations of the program's built-in table.
std::set<std::string> builtInAbbreviations() {
    nv::Tables tables;
    nv::loadBuiltInTables(tables);
    return {tables.constellations.begin() + 1, tables.constellations.end()};
}

struct StarRecord {
    std::string designation;
    double rightAscension = 0;
    double declination = 0;
    double magnitudeHundredths = 0;
    std::string aliasName;
};

struct Catalogue {
    std::string error;  // why reading failed, if it did
    std::vector<StarRecord> records;
    bool readPastEndFails = false;
    std::string bytes;
};

Catalogue readCatalogue() {
    Catalogue cat;
    nv::FileService files({std::filesystem::path(NV_TEST_DATA_DIR)});
    files.openFile('I', 1, "ASTBRIL");
    for (int i = 0; i < kStarCount; ++i) {
        StarRecord r;
        r.designation = files.inputString(1);
        r.rightAscension = files.inputNumber(1);
        r.declination = files.inputNumber(1);
        r.magnitudeHundredths = files.inputNumber(1);
        r.aliasName = files.inputString(1);
        cat.records.push_back(r);
    }
    try {
        files.inputString(1);
    } catch (const nv::ProgramError&) {
        cat.readPastEndFails = true;
    }
    files.closeAll();

    std::ifstream in(std::string(NV_TEST_DATA_DIR) + "/ASTBRIL", std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    cat.bytes = contents.str();
    return cat;
}

class StarCatalogueData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        catalogue_ = new Catalogue;
        try {
            *catalogue_ = readCatalogue();
        } catch (const nv::ProgramError& e) {
            catalogue_->error = e.message;
        }
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        catalogue_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(catalogue_->error.empty()) << catalogue_->error; }
    static const std::vector<StarRecord>& stars() { return catalogue_->records; }
    static const StarRecord* find(const std::string& designation) {
        for (const StarRecord& r : stars()) {
            if (r.designation == designation) {
                return &r;
            }
        }
        return nullptr;
    }
    static Catalogue* catalogue_;
};

Catalogue* StarCatalogueData::catalogue_ = nullptr;

TEST_F(StarCatalogueData, HoldsExactly515RecordsWithCrLfLineEnds) {
    ASSERT_EQ(stars().size(), static_cast<std::size_t>(kStarCount));
    EXPECT_TRUE(catalogue_->readPastEndFails) << "a field follows the 515th record";

    const std::string& bytes = catalogue_->bytes;
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    int lineEnds = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
            ++lineEnds;
        } else if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_EQ(lineEnds, kStarCount);  // one record per line
}

TEST_F(StarCatalogueData, BrightestFirstWithWholeHundredths) {
    for (std::size_t i = 0; i < stars().size(); ++i) {
        const StarRecord& r = stars()[i];
        EXPECT_EQ(r.magnitudeHundredths, std::round(r.magnitudeHundredths)) << r.designation;
        EXPECT_LT(r.magnitudeHundredths, 600) << r.designation;  // naked-eye stars only
        if (i > 0) {
            EXPECT_GE(r.magnitudeHundredths, stars()[i - 1].magnitudeHundredths)
                << "record " << i + 1 << " " << r.designation << " is brighter than the one before";
        }
    }
}

// The chart's whole-sky view, the search by name and the last zoom level stop at
// objects 120, 293 and 522, which the messages call magnitudes 2.7, 3.5 and 4.
TEST_F(StarCatalogueData, SearchLimitsFallNearTheirMagnitudes) {
    struct Limit {
        int record;
        double magnitude;
    };
    for (Limit l : {Limit{113, 2.7}, Limit{286, 3.5}, Limit{515, 4.0}}) {
        const StarRecord& r = stars()[static_cast<std::size_t>(l.record - 1)];
        EXPECT_NEAR(r.magnitudeHundredths / 100.0, l.magnitude, 0.15) << "record " << l.record;
    }
}

TEST_F(StarCatalogueData, DesignationsEndWithAConstellationAndStartWithACodeLetterOrDigit) {
    const std::set<std::string> abbreviations = builtInAbbreviations();
    ASSERT_EQ(abbreviations.size(), 88u);
    // A code letter A..X with an optional index digit, or a catalogue number.
    const std::regex form("([A-X][1-9]?|[1-9][0-9]*) [A-Z]{3}");
    std::set<std::string> seen;
    std::set<std::string> constellationsUsed;
    for (const StarRecord& r : stars()) {
        const std::string& d = r.designation;
        EXPECT_TRUE(std::regex_match(d, form)) << '"' << d << '"';
        ASSERT_GE(d.size(), 3u);
        const std::string abbreviation = d.substr(d.size() - 3);
        EXPECT_TRUE(abbreviations.count(abbreviation)) << '"' << d << '"';
        constellationsUsed.insert(abbreviation);
        EXPECT_TRUE(seen.insert(d).second) << "designation used twice: " << d;
    }
}

TEST_F(StarCatalogueData, PositionsAreRadiansInRange) {
    for (const StarRecord& r : stars()) {
        EXPECT_GE(r.rightAscension, 0.0) << r.designation;
        EXPECT_LT(r.rightAscension, kTwoPi) << r.designation;
        EXPECT_GE(r.declination, -kHalfPi) << r.designation;
        EXPECT_LE(r.declination, kHalfPi) << r.designation;
    }
}

TEST_F(StarCatalogueData, SecondNamesArePlainCapitalsAndUnique) {
    const std::regex form("[A-Z]+( [A-Z]+)*");
    std::set<std::string> designations;
    for (const StarRecord& r : stars()) {
        designations.insert(r.designation);
    }
    std::set<std::string> seen;
    for (const StarRecord& r : stars()) {
        if (r.aliasName.empty()) {
            continue;
        }
        EXPECT_LE(r.aliasName.size(), 12u) << r.aliasName;
        EXPECT_TRUE(std::regex_match(r.aliasName, form)) << '"' << r.aliasName << '"';
        // The search stops at the first match, so a repeated name would hide a star.
        EXPECT_TRUE(seen.insert(r.aliasName).second) << "second name used twice: " << r.aliasName;
        EXPECT_FALSE(designations.count(r.aliasName)) << r.aliasName;
    }
}

// Well-known stars at their J2000 positions (published values, to about one
// arc minute) and visual magnitudes. Between them they use every code letter
// whose Greek letter is not the Latin letter's namesake, so a wrong entry in
// the letter mapping shows here.
TEST_F(StarCatalogueData, WellKnownStarsAtTheirCataloguePositions) {
    struct Known {
        const char* designation;
        const char* alias;
        double rightAscension;
        double declination;
        double magnitude;
    };
    const Known known[] = {
        {"A CMA", "SIRIO", 1.767792, -0.291751, -1.46},
        {"A CAR", "CANOPO", 1.675305, -0.919712, -0.74},
        {"A UMI", "POLAR", 0.662429, 1.557952, 1.98},
        {"A ORI", "BETELGEUSE", 1.549729, 0.129277, 0.50},
        {"A LYR", "VEGA", 4.873563, 0.676902, 0.03},
        {"A VIR", "ESPIGA", 3.513318, -0.194802, 0.98},
        {"B GEM", "POLUX", 2.030320, 0.489148, 1.14},
        {"A LEO", "REGULO", 2.654523, 0.208867, 1.35},
        {"B PER", "ALGOL", 0.821041, 0.714810, 2.12},
        {"A SER", "UNUKALHAI", 4.120145, 0.112149, 2.63},  // Serpens, head
        {"H SER", "", 4.805369, -0.050594, 3.23},          // Serpens, tail: also "SER"
        {"F SGR", "", 4.911602, -0.471078, 3.17},          // phi
        {"G SCO", "SARGAS", 4.613422, -0.750453, 1.86},    // theta
        {"H UMA", "ALKAID", 3.610829, 0.860680, 1.86},     // eta
        {"J PUP", "", 2.047679, -0.433885, 3.34},          // xi
        {"O DRA", "", 4.804265, 1.269428, 3.57},           // chi
        {"P PUP", "TUREIS", 2.127311, -0.424190, 2.81},    // rho
        {"Q UMA", "", 2.921960, 0.776645, 3.01},           // psi
        {"R SGR", "ALBALDAH", 5.016789, -0.366931, 2.89},  // pi
        {"U ORI", "ALNITAK", 1.486840, -0.033905, 1.77},   // zeta
        {"V SCO", "LESATH", 4.584822, -0.650935, 2.70},    // upsilon
        {"W CAR", "", 2.677932, -1.222392, 3.32},          // omega
        {"X2 CMA", "", 1.845792, -0.415970, 3.02},         // omicron 2
        {"80 UMA", "ALCOR", 3.513459, 0.959722, 4.01},     // Flamsteed number
        {"U UMA", "MIZAR", 3.507784, 0.958630, 2.23},
    };
    for (const Known& k : known) {
        const StarRecord* r = find(k.designation);
        ASSERT_NE(r, nullptr) << k.designation;
        EXPECT_EQ(r->aliasName, k.alias) << k.designation;
        EXPECT_NEAR(r->rightAscension, k.rightAscension, 3e-4) << k.designation;
        EXPECT_NEAR(r->declination, k.declination, 3e-4) << k.designation;
        EXPECT_NEAR(r->magnitudeHundredths / 100.0, k.magnitude, 0.15) << k.designation;
    }
    // The two brightest lead the file.
    EXPECT_EQ(stars()[0].designation, "A CMA");
    EXPECT_EQ(stars()[1].designation, "A CAR");
}

}  // namespace
