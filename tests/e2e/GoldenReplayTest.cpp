// Recorded runs of the replay executable: for each script in tests/golden,
// every file the run writes must equal the one recorded beside the script
// (pictures by their decoded pixels, everything else byte for byte). The
// scripts differ in year, hemisphere, longitude, latitude, scale, zoom and
// time-lapse, so a change of one pixel or one chart position anywhere shows.
// After an intended change of behaviour, record a case again by running the
// replay on its script in a folder holding a copy of data/ESCL and copying
// the folder given to --out over tests/golden/<case>.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/Harness.h"
#include "support/PngDecode.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::set<std::string> fileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    }
    return names;
}

std::string quoted(const fs::path& p) {
    std::string out = p.string();
    out.insert(out.begin(), '\'');
    out.push_back('\'');
    return out;
}

// The first differing line of two texts, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string le;
    std::string la;
    for (int line = 1;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, le));
        const bool moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA) return "same lines, different line ends";
        if (le != la || moreE != moreA) {
            std::ostringstream message;
            message << "line " << line << ": expected \"" << (moreE ? le : "<end>") << "\", got \""
                    << (moreA ? la : "<end>") << '"';
            return message.str();
        }
    }
}

void expectSamePixels(const fs::path& expectedFile, const fs::path& actualFile) {
    DecodedPng expected;
    DecodedPng actual;
    std::string problem;
    ASSERT_TRUE(decodePng(readAll(expectedFile), expected, problem)) << expectedFile << ": " << problem;
    ASSERT_TRUE(decodePng(readAll(actualFile), actual, problem)) << actualFile << ": " << problem;
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.rgb.size(); ++i) {
        if (expected.rgb[i] != actual.rgb[i]) {
            if (differing++ == 0) first = i;
        }
    }
    const auto w = static_cast<std::size_t>(expected.width);
    EXPECT_EQ(differing, 0u) << "first at (" << first % w << ", " << first / w << ")";
}

class GoldenReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenReplay, WritesTheRecordedScreensObjectsAndEvents) {
    const fs::path golden = NV_GOLDEN_DIR;
    const fs::path script = golden / (std::string(GetParam()) + ".keys");
    const fs::path expected = golden / GetParam();
    ASSERT_TRUE(fs::is_regular_file(script)) << script;
    ASSERT_TRUE(fs::is_directory(expected)) << expected;

    // The run's own folder holds a copy of the screen scale, so that a
    // calibration writes there and not into the build's data folder.
    TemporaryFolder run;
    fs::copy_file(fs::path(NV_TEST_DATA_DIR) / "ESCL", run.path() / "ESCL");
    const std::string command = "cd " + quoted(run.path()) + " && " + quoted(NV_REPLAY_EXECUTABLE) +
                                " " + quoted(script) + " --out out > replay.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(run.path() / "replay.log");

    const fs::path out = run.path() / "out";
    ASSERT_EQ(fileNames(out), fileNames(expected));
    for (const std::string& name : fileNames(expected)) {
        SCOPED_TRACE(name);
        if (fs::path(name).extension() == ".png") {
            expectSamePixels(expected / name, out / name);
        } else {
            const std::string want = readAll(expected / name);
            const std::string got = readAll(out / name);
            EXPECT_TRUE(want == got) << firstDifference(want, got);
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<const char*>& param) { return param.param; }

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenReplay,
                         ::testing::Values("madrid", "sydney", "arctic", "lapse", "calibrated"),
                         caseName);

}  // namespace
}  // namespace nv::test
