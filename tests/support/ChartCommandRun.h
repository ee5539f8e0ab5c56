// The exporter's command run in the test process: its status and what it
// wrote on standard output and standard error; and its CSV read back.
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

// The fields of one CSV line (a trailing comma gives an empty last field).
inline std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// The rows of a CSV text after its header line.
inline std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) rows.push_back(csvFields(line));
    return rows;
}

}  // namespace nv::test
