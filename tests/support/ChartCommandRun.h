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

inline CommandRun chartCommand(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    args.reserve(given.size() + 1);
    args.emplace_back("noctivisora-chart");
    for (const std::string& a : given) args.push_back(a);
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

// base with more after it, an observation's option of more (--date, --time,
// --lat, --lon followed by a value) taking the place of base's own, since
// an option given twice is refused.
inline std::vector<std::string> replacing(std::vector<std::string> base,
                                          const std::vector<std::string>& more) {
    for (std::size_t i = 0; i < more.size(); ++i) {
        const std::string& option = more[i];
        const bool observation = option == "--date" || option == "--time" || option == "--lat" ||
                                 option == "--lon";
        std::size_t at = base.size();
        for (std::size_t j = 0; observation && j + 1 < base.size(); ++j) {
            if (base[j] == option) at = j;
        }
        if (at < base.size() && i + 1 < more.size()) {
            base[at + 1] = more[++i];
        } else {
            base.push_back(option);
        }
    }
    return base;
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
