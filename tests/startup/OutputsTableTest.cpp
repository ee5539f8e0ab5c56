// The exporter's outputs as the parser sees them: one file never written by
// two outputs, the kit's holder page beside its wheel included; standard
// output taken by one output at most, and never by the kit's two pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "startup/ChartCommand.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kChart = {"--date", "1988-03-05", "--time", "21:30",
                                         "--lat",  "40:25",      "--lon",  "-3:41"};
const std::vector<std::string> kKit = {"--planisphere", "--lat", "40:25"};
const std::vector<std::string> kSetCard = {"--planisphere", "--lat",  "40:25", "--date",
                                           "1988-03-05",    "--time", "21:30"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(OutputsTable, OneFileAndStandardOutputForOneOutputOnly) {
    TemporaryFolder folder;
    const std::string kit = (folder.path() / "kit.svg").string();
    const std::string holder = (folder.path() / "kit-soporte.svg").string();
    const std::string stdoutTwice = ": they cannot both write to standard output";
    struct Case {
        std::vector<std::string> args;
        std::string refused;  // empty: accepted
    };
    const Case cases[] = {
        {with(kChart, {"--svg", "-", "--png", "-"}),
         "--png and --svg name the same file -" + stdoutTwice},
        {with(kChart, {"--tonight", "-", "--csv", "-"}),
         "--csv and --tonight name the same file -" + stdoutTwice},
        {with(kChart, {"--pdf", "-", "--tonight", "-"}),
         "--pdf and --tonight name the same file -" + stdoutTwice},
        {with(kKit, {"--svg", kit, "--pdf", holder}),
         "the holder page of --svg and --pdf name the same file " + holder},
        {with(kKit, {"--pdf", holder, "--svg", kit}),
         "the holder page of --svg and --pdf name the same file " + holder},
        {with(kKit, {"--svg", "-"}),
         "--svg -: the kit's holder page is written beside the wheel's, as FILE-soporte.svg, "
         "and two pages cannot share standard output: give a file name"},
        {with(kKit, {"--svg", kit, "--tonight", "-"}),
         "--tonight does not go with --planisphere: the night's events are listed for the "
         "chart, without --planisphere"},
        // One output on standard output, and the set card's one page.
        {with(kChart, {"--png", "-", "--svg", kit}), ""},
        {with(kChart, {"--svg", "-", "--csv", holder}), ""},
        {with(kSetCard, {"--svg", "-", "--pdf", holder}), ""},
        {with(kKit, {"--pdf", "-", "--svg", kit}), ""},
        {with(kKit, {"--svg", kit, "--pdf", (folder.path() / "kit.pdf").string()}), ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<ChartRequest> request = parseChartArguments(c.args, error);
        if (c.refused.empty()) {
            EXPECT_TRUE(request) << c.args.back() << ": " << error;
        } else {
            EXPECT_FALSE(request) << c.refused;
            EXPECT_EQ(error, c.refused);
        }
    }
    EXPECT_TRUE(sortedNames(folder.path()).empty());
}

TEST(OutputsTable, TheFilesARequestWritesInOrder) {
    std::string error;
    const auto kitRequest =
        parseChartArguments(with(kKit, {"--pdf", "k.pdf", "--svg", "k"}), error);
    ASSERT_TRUE(kitRequest) << error;
    std::vector<std::string> names;
    for (const NamedOutput& o : requestOutputs(*kitRequest))
        names.push_back(o.option + " " + o.name);
    EXPECT_EQ(names, (std::vector<std::string>{"--svg k", "the holder page of --svg k-soporte.svg",
                                               "--pdf k.pdf"}));

    const auto chart = parseChartArguments(
        with(kChart, {"--tonight", "t", "--pdf", "p", "--csv", "-", "--svg", "s", "--png", "g"}),
        error);
    ASSERT_TRUE(chart) << error;
    names.clear();
    for (const NamedOutput& o : requestOutputs(*chart)) names.push_back(o.option + " " + o.name);
    EXPECT_EQ(names, (std::vector<std::string>{"--png g", "--svg s", "--csv -", "--pdf p",
                                               "--tonight t"}));
}

// Every output the parser takes is in the usage twice, from its row: in the
// synopsis and with its own lines (an output added without them shows here).
TEST(OutputsTable, TheUsageNamesEachOutput) {
    const std::string& usage = chartUsage();
    for (const char* option : {"--png", "--svg", "--csv", "--pdf", "--tonight"}) {
        const std::string name = option;
        EXPECT_NE(usage.find("[" + name + " FILE"), std::string::npos) << name;
        EXPECT_NE(usage.find("\n  " + name + " FILE "), std::string::npos) << name;
    }
    // The kit's synopsis: its pages, then what goes with a set card.
    EXPECT_NE(usage.find("--planisphere --lat D:M [--svg FILE] [--pdf FILE]\n"), std::string::npos);
    EXPECT_NE(usage.find("[--lon D:M] [--csv FILE]]\n"), std::string::npos);
    for (std::size_t at = 0, end; at < usage.size(); at = end + 1) {
        end = usage.find('\n', at);
        if (usage.compare(at, 11, "  Example: ") == 0) continue;
        EXPECT_LE(end - at, 80u) << usage.substr(at, end - at);
    }
}

}  // namespace
}  // namespace nv::test
