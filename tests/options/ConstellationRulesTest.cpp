// Option 4's rules that need no screen: membership by the name's last three
// letters and the reading of the typed number.
#include <gtest/gtest.h>

#include "options/Constellation.h"

namespace nv {
namespace {

TEST(ConstellationRules, MembershipIsTheLastThreeCharacters) {
    struct Case {
        const char* name;
        const char* abbreviation;
        bool member;
    };
    const Case cases[] = {
        {"AORI", "ORI", true},  {"A1ORI", "ORI", true},  {"58ORI", "ORI", true},
        {"ORI", "ORI", true},   {"AORIX", "ORI", false}, {"ORIA", "ORI", false},
        {"AOR", "ORI", false},  {"aori", "ORI", false},  {"BUMA", "UMI", false},
        {"BUMI", "UMA", false}, {"LUNA", "UNA", true},   {"OR", "OR", false},
        {"", "ORI", false},     {"GCMA", "CMA", true},   {"GCMI", "CMA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " / " << c.abbreviation);
        EXPECT_EQ(belongsToConstellation(c.name, c.abbreviation), c.member);
    }
}

// The range is checked on the number as typed, before any rounding.
TEST(ConstellationRules, TypedNumberOutsideTheListIsRefused) {
    for (double typed : {0.0, -1.0, 0.99, 0.5, 88.01, 88.4, 88.5, 89.0, 1e6, -88.0}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(constellationNumberFromInput(typed), 0);
    }
}

TEST(ConstellationRules, FractionalNumberRoundsToNearestWithHalvesToEven) {
    struct Case {
        double typed;
        int number;
    };
    const Case cases[] = {{1, 1},   {88, 88},   {1.4, 1},   {1.5, 2},  {2.5, 2},  {3.5, 4},
                          {4.5, 4}, {87.5, 88}, {86.5, 86}, {1.49, 1}, {1.51, 2}, {63, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(constellationNumberFromInput(c.typed), c.number);
    }
}

}  // namespace
}  // namespace nv
