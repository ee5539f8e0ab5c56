// Where the calibration keeps its choice when "ESCL" came from a data folder,
// and a session that goes on when no folder can take it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOld = ".047,.403\r\n";

std::string calibrateThenChart(const std::string& afterChoice) {
    return std::string("WAIT 2500 ESC WAIT 50 \"2\" ENTER WAIT 50 SNAP saved ") + afterChoice +
           observationKeys(5, 3, 1988, 21, 30, 40, 25, 3, 41) + "SNAP chart";
}

// The horizon of choice 2 ends at x 430 on row 95.
void expectChoiceTwoHorizon(const Harness& h) {
    const Snapshot& chart = snap(h, "chart");
    EXPECT_NE(chart.pixel(430, 95), 0u);
    for (int x = 431; x < 480; ++x) EXPECT_EQ(chart.pixel(x, 95), 0u) << x;
}

TEST(CalibrationSave, FromADataFolderGoesToTheUsersFolder) {
    TemporaryFolder root;
    fs::create_directories(root.path() / "current");
    const fs::path data = root.path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "ESCL", std::ios::binary) << kOld;
    const fs::path user = root.path() / "config" / "noctivisora";

    Harness h(calibrateThenChart(""), {root.path() / "current", data}, user);
    EXPECT_EQ(h.runWholeProgram(), 0);
    std::ifstream saved(user / "ESCL", std::ios::binary);
    std::string line;
    std::getline(saved, line, '\0');
    EXPECT_EQ(line, ".043,.44\r\n");
    std::ifstream old(data / "ESCL", std::ios::binary);
    std::string kept;
    std::getline(old, kept, '\0');
    EXPECT_EQ(kept, kOld);
    EXPECT_EQ(h.count("write ESCL"), 1);
    expectChoiceTwoHorizon(h);
}

TEST(CalibrationSave, NoWritableFolderSaysSoOnRow25AndTheSessionGoesOn) {
    TemporaryFolder root;
    const fs::path data = root.path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "ESCL", std::ios::binary) << kOld;
    // The user's folder cannot be made: a file stands where its parent should be.
    std::ofstream(root.path() / "config", std::ios::binary) << "a file";
    const fs::path user = root.path() / "config" / "noctivisora";

    fs::create_directories(root.path() / "current");
    Harness h(calibrateThenChart("SPACE "), {root.path() / "current", data}, user);
    EXPECT_EQ(h.runWholeProgram(), 0);
    EXPECT_FALSE(h.backend().errorText().has_value());
    EXPECT_EQ(snap(h, "saved").rows[24],
              "NO HE PODIDO GUARDAR LA ESCALA (ESCL); VALE PARA ESTA SESION. PULSA UNA TECLA");
    // The chart of the session already uses the new scale.
    expectChoiceTwoHorizon(h);
    // The old file is whole and nothing is left beside it.
    std::ifstream old(data / "ESCL", std::ios::binary);
    std::string kept;
    std::getline(old, kept, '\0');
    EXPECT_EQ(kept, kOld);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"ESCL"});
    EXPECT_EQ(h.count("write ESCL"), 0);
}

}  // namespace
}  // namespace nv::test
