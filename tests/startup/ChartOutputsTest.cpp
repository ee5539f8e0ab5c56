// The exporter's outputs: each replaces its file in one step or leaves it as
// it was (a full disk, a planted link), and arguments that would lose an
// output or reach past the data entry's range are refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "startup/ChartCommand.h"
#include "support/ChartCommandRun.h"
#include "support/Harness.h"
#include "support/SmallDisk.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// What one run of the exporter left behind. The status starts at -1, which is none of the values
// the tests below expect (0 for success, 1 for a failed write, 2 for refused arguments).
struct ExportRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the chart command inside the test process, with string streams in place of standard output
// and standard error, so both texts can be compared after the run.
ExportRun exporter(const std::vector<std::string>& given) {
    std::vector<std::string> args{"noctivisora-chart"};
    args.insert(args.end(), given.begin(), given.end());
    // The pointers lead into the strings of args, so args must not grow or change once this list
    // is filled. The list has no closing null pointer, and the count passed below is its bound.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out;
    std::ostringstream err;
    ExportRun run;
    run.status = runChartCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A complete observation followed by the options under test, so that a refusal comes from those
// options and not from a missing date or place. The options are appended: a test that changes the
// date or the position goes through replacing() instead, since an option given twice is refused.
std::vector<std::string> madridWith(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--date", "1988-03-05", "--time", "21:30",
                                     "--lat",  "40:25",      "--lon",  "-3:41"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}


// One kind of output: the option that asks for it, the file name the tests use and the first bytes
// that prove the new content was written.
struct Output {
    const char* option;
    const char* file;
    const char* starts;  // what the written file begins with
};
// The hex escape of the PNG signature ends by itself before the P, which is no hex digit. A letter
// from A to F in that place would be read as part of the escape.
constexpr Output kOutputs[] = {
    {"--png", "chart.png", "\x89PNG"},
    {"--svg", "chart.svg", "<?xml"},
    {"--csv", "chart.csv", "index,"},
};

// Opening the output's path for writing would go through a link and change its target. Both kinds
// of link are tried: one whose target exists and must keep its bytes, and one whose target does
// not exist and must not come into being.
TEST(ChartOutputs, APlantedLinkIsReplacedNotFollowed) {
    for (const Output& o : kOutputs) {
        for (const bool dangling : {true, false}) {
            TemporaryFolder folder;
            const fs::path victim = folder.path() / "victim";
            // In the dangling case the target is left out on purpose; the link below is made all
            // the same, as a symbolic link does not need its target to exist.
            if (!dangling) folder.write("victim", "keep me\n");
            const fs::path file = folder.path() / o.file;
            fs::create_symlink(victim, file);
            const ExportRun run = exporter(madridWith({o.option, file.string()}));
            ASSERT_EQ(run.status, 0) << o.option << ": " << run.err;
            // is_symlink looks at the name itself without following it, so this tells a regular
            // file put in the link's place from a link that was written through.
            EXPECT_FALSE(fs::is_symlink(file)) << o.option;
            // rfind with position 0 tries a match at the very start alone, so a result of 0 means
            // that the file begins with the text.
            EXPECT_EQ(fileBytes(file).rfind(o.starts, 0), 0u) << o.option << " wrote " << fileBytes(file).substr(0, 8);
            if (dangling) {
                EXPECT_FALSE(fs::exists(victim)) << o.option << ": the link's target was created";
            } else {
                // Here the folder should hold two names, the victim and the output; in the
                // dangling case the output stands alone.
                EXPECT_EQ(fileBytes(victim), "keep me\n") << o.option;
            }
            // Nothing else left behind: no temporary file.
            EXPECT_EQ(sortedNames(folder.path()).size(), dangling ? 1u : 2u) << o.option;
        }
    }
}

// An output put in place as a new file would come with the mode of a new file. Under the usual
// umask of 022 that is 0644, which is none of the three modes tried, so the old mode has to be
// carried over for this to pass.
TEST(ChartOutputs, AReplacedFileKeepsItsMode) {
    for (const Output& o : kOutputs) {
        for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
            TemporaryFolder folder;
            const fs::path file = folder.write(o.file, "old");
            fs::permissions(file, mode);
            const ExportRun run = exporter(madridWith({o.option, file.string()}));
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(fs::status(file).permissions(), mode) << o.option;
            // A file that was not touched would keep its mode too, so the content has to have
            // changed for the check above to mean something.
            EXPECT_NE(fileBytes(file), "old");
        }
    }
}

// With no room for the new file, the run must report the failure and leave the old bytes as they
// were. Emptying the old file first and then writing would lose them.
TEST(ChartOutputs, AFullDiskKeepsTheOldFileAndFails) {
    SmallDisk disk;
    // Where the small disk cannot be set up, the test is skipped with the reason instead of
    // failing.
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    for (const Output& o : kOutputs) {
        const fs::path file = disk.path() / o.file;
        const std::string old(2000, 'o');
        std::ofstream(file, std::ios::binary) << old;
        // The disk is filled after the old file is written, so that it is the export that runs out
        // of room and not the preparation.
        disk.fill();
        const ExportRun run = exporter(madridWith({o.option, file.string()}));
        // Status 1 is a run that was accepted and then failed to write; refused arguments give 2.
        EXPECT_EQ(run.status, 1) << o.option;
        // The message has to carry both the path and the system's own reason, so that a full disk
        // can be told from a missing folder.
        EXPECT_NE(run.err.find("cannot write " + file.string() + ": No space left on device"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(fileBytes(file), old) << o.option;
        // The names come sorted, and "chart" sorts before "filler". A third name would be a partly
        // written file left on the disk.
        EXPECT_EQ(sortedNames(disk.path()), (std::vector<std::string>{o.file, "filler"}))
            << o.option << ": a temporary file was left";
        // Both files go before the next kind of output: the filler to free the space, the old file
        // so that the next listing holds two names again.
        fs::remove(file);
        fs::remove(disk.path() / "filler");
    }
}

// Mistakes in the arguments must be found before the first output is opened, so that a run with
// one good and one bad option leaves nothing half done.
TEST(ChartArguments, RefusedBeforeAnythingIsWritten) {
    TemporaryFolder folder;
    // No file of this name is made, so two spellings of it have to be recognised as the same file
    // without the file being there to compare.
    const std::string a = (folder.path() / "a").string();
    fs::create_directory(folder.path() / "sub");
    // A link to the folder itself: "here/a" and "a" are one file, which comparing the texts of the
    // two paths would not show.
    fs::create_directory_symlink(folder.path(), folder.path() / "here");
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::string year = ": the year must be -99999 to 99999";
    // A lone "-" is a value and so is a dash followed by a digit, as in -100000-01-01, while "-h"
    // and a word that begins with two dashes count as options. The long years lie at both ends of
    // a 64-bit integer and beyond it: they must get the message about the range and not wrap round
    // into a year that passes.
    const Case cases[] = {
        // An option where a value belongs: its value was left out.
        {{"--png", "--svg", a + ".svg"}, "--png needs a value (--svg is an option"},
        {{"--svg", "--night"}, "--svg needs a value (--night is an option"},
        {{"--csv", "--png", a}, "--csv needs a value (--png is an option"},
        {{"--png=--csv", "--svg", a}, "--png needs a value (--csv is an option"},
        {{"--png", a, "--scale", "--night"}, "--scale needs a value (--night is an option)"},
        {{"--csv", "-h"}, "--csv needs a value (-h is an option"},
        // One file named twice, however it is written.
        {{"--png", a, "--svg", a}, "--png and --svg name the same file " + a},
        {{"--png", a, "--csv", (folder.path() / "sub" / ".." / "a").string()},
         "--png and --csv name the same file"},
        {{"--svg", a, "--csv", (folder.path() / "here" / "a").string()},
         "--svg and --csv name the same file"},
        {{"--svg", (folder.path() / "." / "a").string(), "--png", a},
         "--png and --svg name the same file"},
        {{"--png", "-", "--csv", "-"}, "--png and --csv name the same file -"},
        // Relative names in folders that do not exist, one through "./".
        {{"--png", "nv-none/a.png", "--csv", "./nv-none/a.png"},
         "--png and --csv name the same file ./nv-none/a.png"},
        {{"--png", a, "--png", a + "2"}, "--png is given twice"},
        // Years past the data entry's range, the least integer among them.
        {{"--date", "100000-01-01", "--csv", "-"}, "--date 100000-01-01" + year},
        {{"--date", "-100000-01-01", "--csv", "-"}, "--date -100000-01-01" + year},
        {{"--date", "-9223372036854775808-01-01", "--csv", "-"},
         "--date -9223372036854775808-01-01" + year},
        {{"--date", "9223372036854775807-01-01", "--csv", "-"},
         "--date 9223372036854775807-01-01" + year},
        {{"--date", "99999999999999999999999-01-01", "--csv", "-"},
         "--date 99999999999999999999999-01-01" + year},
        {{"--date", "+100000-12-31", "--csv", "-"}, "--date +100000-12-31" + year},
        // Still a bad shape, not a bad year.
        {{"--date", "--1-01-01", "--csv", "-"}, "--date needs a value"},
        {{"--date", "1x-01-01", "--csv", "-"}, "write the date as YEAR-MONTH-DAY"},
        {{"--date", "1988-99999999999999999999-01", "--csv", "-"}, "the month must be 1 to 12"},
    };
    for (const Case& c : cases) {
        // The options of the case take the place of Madrid's where both give one, so a case with
        // its own date is not refused for giving the date twice.
        const std::vector<std::string> args = replacing(madridWith({}), c.args);
        const ExportRun run = exporter(args);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << "wanted: " << c.said << "\ngot: " << run.err;
        // Several cases send the table to standard output with "-", so nothing there shows that
        // the refusal came before any of it was printed.
        EXPECT_EQ(run.out, "") << c.said;
    }
    // Looked at once after the whole loop: an output from any of the cases in this folder, such as
    // a.svg, would show up beside the two names made above.
    EXPECT_EQ(sortedNames(folder.path()), (std::vector<std::string>{"here", "sub"}));
}

// An output onto a data file of the program is refused with its arguments:
// in the data folder of the build, however the name is written, for the
// chart and the kit, and nothing of the run is written; a file of such a name
// anywhere else is the user's own.
TEST(ChartArguments, TheProgramsOwnDataFilesAreNotOutputs) {
    const std::vector<fs::path> folders = defaultDataFolders(nullptr);
    // The second folder of the list is used next, so a shorter list has to stop the test here
    // instead of being read past its end.
    ASSERT_GE(folders.size(), 2u) << "no data folder beside the test program";
    const fs::path data = folders[1];
    // Makes sure that the second entry is the data folder; without its files the refusals below
    // would prove nothing.
    ASSERT_TRUE(fs::exists(data / "ASTBRIL")) << data;
    TemporaryFolder folder;
    // A good output given together with a forbidden one. It must not appear either, which the
    // empty folder after the loop proves.
    const std::string png = (folder.path() / "chart.png").string();
    const std::vector<std::string> kit = {"--planisphere", "--lat", "40:25"};
    struct Case {
        std::vector<std::string> args;
        std::string said;
        const char* file;
    };
    const std::string own = ": that is the program's own data file ";
    const Case cases[] = {
        {madridWith({"--png", png, "--csv", (data / "ASTBRIL").string()}),
         "--csv " + (data / "ASTBRIL").string() + own + "ASTBRIL", "ASTBRIL"},
        {madridWith({"--svg", (data / "sub" / ".." / "TEXTO1").string(), "--png", png}),
         "--svg " + (data / "sub" / ".." / "TEXTO1").string() + own + "TEXTO1", "TEXTO1"},
        {madridWith({"--tonight", (data / "." / "LUGARES").string()}), own + "LUGARES", "LUGARES"},
        {replacing(kit, {"--svg", (data / "ANAG").string()}), "--svg " + (data / "ANAG").string() + own + "ANAG",
         "ANAG"},
        {replacing(kit, {"--svg", (folder.path() / "kit.svg").string(), "--date", "1988-03-05",
                         "--time", "21:30", "--csv", (data / "ESCL").string()}),
         own + "ESCL", "ESCL"},
    };
    for (const Case& c : cases) {
        // Taken before the run, both to compare with afterwards and to restore the file if the run
        // did write on it.
        const std::string before = fileBytes(data / c.file);
        const ExportRun run = exporter(c.args);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << "wanted: " << c.said << "\ngot: " << run.err;
        EXPECT_EQ(fileBytes(data / c.file), before) << c.file;
        // Should the check ever fail, the build's data file is put back.
        if (fileBytes(data / c.file) != before) {
            // The later cases and other tests read the same folder, so a damaged data file must
            // not outlive this case.
            std::ofstream(data / c.file, std::ios::binary | std::ios::trunc) << before;
        }
    }
    EXPECT_TRUE(sortedNames(folder.path()).empty()) << "written: " << sortedNames(folder.path()).size();
    // Elsewhere the name is free.
    const ExportRun mine = exporter(madridWith({"--csv", (folder.path() / "ASTBRIL").string()}));
    EXPECT_EQ(mine.status, 0) << mine.err;
    EXPECT_EQ(fileBytes(folder.path() / "ASTBRIL").rfind("index,", 0), 0u);
}

// The counterpart of the refusals: the last years inside the range, an explicit plus sign and
// negative angles, whose leading dash must not make them look like options.
TEST(ChartArguments, TheEdgesOfTheRangeAndSignedAnglesStillPass) {
    struct Case {
        std::vector<std::string> args;
        double year;
    };
    const Case cases[] = {
        {{"--date", "99999-12-31"}, 99999},
        {{"--date", "-99999-01-01"}, -99999},
        {{"--date", "+1988-03-05"}, 1988},
        {{"--date", "1988-03-05", "--lat", "-33:52", "--lon", "-0:30"}, 1988},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = replacing(madridWith({}), c.args);
        // The arguments are parsed here and the command is not run, so x.png is a mere name and no
        // file comes of it.
        args.insert(args.end(), {"--csv", "-", "--png", "x.png"});
        std::string error;
        const std::optional<ChartRequest> request = parseChartArguments(args, error);
        ASSERT_TRUE(request) << error;
        EXPECT_EQ(request->observation.year, c.year);
        EXPECT_EQ(request->csvFile, "-");
    }
}

}  // namespace
}  // namespace nv::test
