// noctivisora-chart: the chart for a date, a time and a place, saved as PNG,
// SVG, PDF or CSV, and the planisphere kit to print.
#include <iostream>

#include "startup/ChartCommand.h"
#ifdef NV_HAVE_PDF
#include "platform/pdf/PdfPages.h"
#endif

int main(int argc, char** argv) {
#ifdef NV_HAVE_PDF
    return nv::runChartCommand(argc, argv, std::cout, std::cerr, nv::svgPagesAsPdf);
#else
    return nv::runChartCommand(argc, argv, std::cout, std::cerr);
#endif
}
