// Snapshots of the screen for replays: the picture as RGB pixels and the 25
// text rows as printed, kept in memory and written as name.png / name.txt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nv {

class VirtualScreen;

struct Snapshot {
    std::vector<std::string> rows;   // rows 1..25 as rows[0..24], trailing blanks trimmed
    std::vector<std::uint32_t> rgb;  // 640 x 200, 0xRRGGBB
    std::int64_t time = 0;           // virtual milliseconds when taken

    // The rows joined, each ended by a line feed (the .txt file's contents).
    std::string text() const;
    std::uint32_t pixel(int x, int y) const;
};

Snapshot takeSnapshot(const VirtualScreen& screen);

// Writes base.png (where the build has PNG) and base.txt, each replacing its
// file in one step, unsynced (the run syncs its folder's file system once at
// its end); what could not be written and why, one line a file.
std::vector<std::string> writeSnapshot(const std::filesystem::path& base,
                                       const Snapshot& snapshot);

// One object of the sky as the replay lists it beside each snapshot.
struct ObjectRow {
    int index = 0;
    std::string name;
    double rightAscension = 0;
    double declination = 0;
    int magnitudeHundredths = 0;
    int chartX = 0;
    int chartY = 0;
};

// "index,name,ra,dec,magnitudeHundredths,chartX,chartY" and one line per
// object, LF-ended; a name with a comma or a quote is quoted.
std::string objectsCsv(const std::vector<ObjectRow>& objects);

}  // namespace nv
