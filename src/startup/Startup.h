// The program's entry: title, loading, first page, then the data entry and
// the chart with its menu, again and again until the user leaves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "startup/ObservationArgs.h"
#include "state/Program.h"

namespace nv {

void showTitle(Program& program);
// The tables and data files as the start-up loads them: "ESCL", "ALFGR5",
// the built-in tables and "ASTBRIL".
void loadTables(Program& program);
// The chart for an observation whose values passed the data entry's rules,
// with no keys typed: the entry's reset, the chart and the idle prompt under
// it, as the program shows them.
void showChartFor(Program& program, const Observation& observation);
// Title, loading of the tables and files, "TEXTO1" and the first-use prompt.
void startProgram(Program& program);

// Runs the whole program on a platform and gives the exit status (0, or 1
// after a program error has been shown). onStart sees the program state
// before anything runs (the replay uses it for its snapshots).
int runPlanisphere(Platform& platform, const std::function<void(Program&)>& onStart = {});
// The same on a program state the caller keeps (tests look at it afterwards).
int runPlanisphere(Program& program);

// The usage of a program that runs the planisphere: its own lines, then
// the options of an observation given up front, which all of them share.
std::string usageWithObservation(std::string_view own);

// The arguments of such a program (argv after its name): the options of the
// observation go into given, --help and --version are answered on standard
// output, and every other argument is the program's own: own(args, i) takes
// args[i] (moving i past a value of its own) or gives a status to end with.
// Gives the status to end with (2 after a usage error said on standard
// error, 0 or 1 after an answer), or nothing when the program runs on.
using OwnArgument = std::function<std::optional<int>(const std::vector<std::string>& args,
                                                     std::size_t& i)>;
std::optional<int> takeProgramArguments(int argc, char** argv, const char* program,
                                        std::string_view ownUsage, ObservationOptions& given,
                                        const OwnArgument& own);

// A usage error of such a program: what is wrong, then the usage, on
// standard error; the status 2 to end with.
int usageError(const char* program, std::string_view ownUsage, const std::string& problem);

// The keys that type the observation given on the command line at the data
// entry (none when none is given), its place found in the data beside the
// program; nothing, with error saying why, when it cannot be resolved.
// With the keys, the zone the observation came with, for the panel, and its
// moment to the second, for the precise sky.
struct GivenObservation {
    std::vector<std::string> keys;
    WallClock wallClock;
    ExactMoment exactMoment;
};
std::optional<GivenObservation> keysForObservation(const ObservationOptions& given,
                                                   const char* programPath, std::string& error);

}  // namespace nv
