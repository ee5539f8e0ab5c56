// noctivisora-chart: the chart for a date, a time and a place, saved as PNG,
// SVG or CSV.
#include <iostream>

#include "startup/ChartCommand.h"

int main(int argc, char** argv) { return nv::runChartCommand(argc, argv, std::cout, std::cerr); }
