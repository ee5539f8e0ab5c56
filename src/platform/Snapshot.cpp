// Taking and writing snapshots, and the object list written beside them.
#include "platform/Snapshot.h"

#include <cstring>

#include "platform/Files.h"
#include "screen/VirtualScreen.h"
#include "text/CsvField.h"
#include "text/PrintfNumbers.h"
#ifndef NV_NO_PNG
#include "image/Png.h"
#endif

namespace nv {

std::string Snapshot::text() const {
    std::string out;
    for (const std::string& row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

std::uint32_t Snapshot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= VirtualScreen::kDisplayWidth || y >= VirtualScreen::kDisplayHeight) {
        return 0;
    }
    return rgb[static_cast<std::size_t>(y) * VirtualScreen::kDisplayWidth +
               static_cast<std::size_t>(x)];
}

Snapshot takeSnapshot(const VirtualScreen& screen) {
    Snapshot snapshot;
    for (int row = 1; row <= VirtualScreen::kRows; ++row) {
        std::string text = screen.textRow(row);
        std::size_t end = text.find_last_not_of(' ');
        text.resize(end == std::string::npos ? 0 : end + 1);
        snapshot.rows.push_back(std::move(text));
    }
    screen.render(snapshot.rgb);
    return snapshot;
}

std::vector<std::string> writeSnapshot(const std::filesystem::path& base,
                                       const Snapshot& snapshot) {
    std::vector<std::string> problems;
    // Whole files, synced once at the end of the run with everything it wrote.
    auto put = [&problems](const std::filesystem::path& file, const std::string& bytes) {
        if (const int error = replaceFile(file, bytes, Sync::Later); error != 0) {
            problems.push_back("cannot write " + file.string() + ": " + std::strerror(error));
        }
    };
#ifndef NV_NO_PNG
    // A build without zlib (the browser's) writes the text only.
    std::filesystem::path png = base;
    png += ".png";
    put(png, encodePng(VirtualScreen::kDisplayWidth, VirtualScreen::kDisplayHeight, snapshot.rgb));
#endif
    std::filesystem::path txt = base;
    txt += ".txt";
    put(txt, snapshot.text());
    return problems;
}

std::string objectsCsv(const std::vector<ObjectRow>& objects) {
    std::string out = "index,name,ra,dec,magnitudeHundredths,chartX,chartY\n";
    for (const ObjectRow& o : objects) {
        out += std::to_string(o.index) + ',' + csvField(o.name) + ',' +
               significantDigits(o.rightAscension, 9) + ',' + significantDigits(o.declination, 9) +
               ',' + std::to_string(o.magnitudeHundredths) + ',' + std::to_string(o.chartX) + ',' +
               std::to_string(o.chartY) + '\n';
    }
    return out;
}

}  // namespace nv
