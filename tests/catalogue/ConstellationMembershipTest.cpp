// The constellation a designation belongs to, through the rule beside the
// table (the abbreviation that ends the name) and the 88 abbreviations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "support/Harness.h"

namespace nv {
namespace {

std::vector<std::string> claimedBy(const Tables& tables, const std::string& name) {
    std::vector<std::string> found;
    for (int n = 1; n <= kConstellationCount; ++n) {
        const std::string& a = tables.constellations[static_cast<std::size_t>(n)];
        if (belongsToConstellation(name, a)) found.push_back(a);
    }
    return found;
}

TEST(ConstellationMembership, eachDesignationBelongsToTheConstellationThatEndsIt) {
    Tables t;
    loadBuiltInTables(t);
    struct Case {
        const char* name;
        std::vector<std::string> constellations;
    };
    const Case cases[] = {
        {"A, B ORI", {"ORI"}},  {"A1 CEN", {"CEN"}}, {"58 ORI", {"ORI"}},  {"CMA", {"CMA"}},
        {"GCMI", {"CMI"}},      {"B UMA", {"UMA"}},  {"B UMI", {"UMI"}},   {"A PSA", {"PSA"}},
        {"A PSC", {"PSC"}},     {"LUNA", {}},        {"SATURNO", {}},      {"A ORI ", {}},
        {"A ori", {}},          {"OR", {}},          {"", {}},             {"X ORIX", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(claimedBy(t, c.name), c.constellations) << '"' << c.name << '"';
    }
}

TEST(ConstellationMembership, everyStarOfTheCatalogueBelongsToExactlyOne) {
    test::Harness h("");
    h.loadTables();
    const Tables& t = h.program().tables;
    std::vector<int> members(kConstellationCount + 1, 0);
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const std::string& name = t.astro[static_cast<std::size_t>(i)].objectName;
        const std::vector<std::string> found = claimedBy(t, name);
        ASSERT_EQ(found.size(), 1u) << i << " " << name;
        for (int n = 1; n <= kConstellationCount; ++n) {
            const auto index = static_cast<std::size_t>(n);
            if (t.constellations[index] == found[0]) ++members[index];
        }
    }
    // The bodies belong to none.
    for (int i = 1; i < kFirstStar; ++i) {
        EXPECT_TRUE(claimedBy(t, t.astro[static_cast<std::size_t>(i)].objectName).empty()) << i;
    }
    int total = 0;
    for (int n : members) total += n;
    EXPECT_EQ(total, kObjectCount - kFirstStar + 1);
    EXPECT_EQ(members[63], 15);  // ORI: the records of ASTBRIL whose name ends in " ORI"
}

}  // namespace
}  // namespace nv
