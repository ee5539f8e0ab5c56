// The exporter's command run in the test process: its status and what it
// wrote on standard output and standard error.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "startup/ChartCommand.h"

namespace nv::test {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline CommandRun chartCommand(std::vector<std::string> args) {
    args.insert(args.begin(), "noctivisora-chart");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.status = runChartCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace nv::test
