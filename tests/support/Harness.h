// Runs the real program, or a piece of it, on the headless backend with a
// key script, in the test process, and gives access to what it left: the
// screen, the program state, the snapshots and the events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "state/Program.h"
#include "support/TypicalObservation.h"

namespace nv::test {

// Script tokens that type a number and press Enter.
std::string typed(std::string_view text);

// The keys of a whole data entry (date, solar time, latitude, longitude as
// typed; the signs go with the degrees).
std::string observationKeys(double day, double month, double year, double hour, double minute,
                            double latitudeDegrees, double latitudeMinutes,
                            double longitudeDegrees, double longitudeMinutes);

// The keys that take a full run past the title and the first page.
inline constexpr const char* kPastFirstPage = "WAIT 2500 SPACE ";

// A fresh empty folder under the system's temporary folder, removed with it.
// A whole file's bytes (empty when it cannot be read).
std::string fileBytes(const std::filesystem::path& file);
// The names in a folder, sorted.
std::vector<std::string> sortedNames(const std::filesystem::path& folder);

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file in the folder; returns its path.
    std::filesystem::path write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// A shipped data file changed to text: load (a whole-file loader of that
// name, given the folders to search) must refuse the copy in a data folder as
// damaged, naming the file and the folder, and take the same text in the
// current folder as the user's own.
void expectChangedCopyOnlyTakenAsOwn(const std::string& name, const std::string& text,
                                     const std::function<void(const FileService&)>& load);

class Harness {
public:
    explicit Harness(std::string_view script);
    // With these folders searched before the build's data folder.
    Harness(std::string_view script, const std::vector<std::filesystem::path>& firstFolders);
    // The same with a user's own folder, searched after the first folder.
    Harness(std::string_view script, const std::vector<std::filesystem::path>& firstFolders,
            const std::filesystem::path& userFolder);

    Program& program() { return *program_; }
    Platform& io() { return io_; }
    HeadlessBackend& backend() { return backend_; }
    const HeadlessBackend& backend() const { return backend_; }
    const VirtualScreen& screen() const { return io_.screen(); }

    // The whole program from its start (status 0 when the script ran out or
    // the user left, 1 after a program error).
    int runWholeProgram();

    // Loads the tables and data files as the start-up does, without the title.
    void loadTables();
    // The reset of a data entry and the chart for this observation, no keys.
    void chart(const Observation& observation);
    // Runs a piece of the program until it returns (true) or waits for keys
    // that never come (false).
    bool run(const std::function<void(Program&)>& piece);

    std::string row(int row) const;  // text row, trailing blanks trimmed
    int pixel(int x, int y) const { return screen().pixel(x, y); }
    int count(const std::string& event) const;  // events whose text is exactly this

private:
    HeadlessBackend backend_;
    FileService files_;
    Platform io_;
    std::unique_ptr<Program> program_;
};

// The menu opened over the chart: the chart saved as the menu saves it and
// the screen cleared, as the options find it.
void openMenu(Harness& h);
// A harness with the tables loaded, the chart drawn and the menu opened.
std::unique_ptr<Harness> chartAndMenu(const std::string& script,
                                      const Observation& observation = madrid1988());

// A snapshot by name; a missing one is a test failure (and gives a blank screen).
const Snapshot& snap(const Harness& h, const std::string& name);
bool lit(const Snapshot& s, int x, int y);
// A pixel of the chart the menu saved.
int savedPixel(const Program& p, int x, int y);

// A whole pixel of the screen, ordered row by row (for sets of them).
struct ChartPixel {
    int x, y;
    bool operator<(const ChartPixel& o) const { return y != o.y ? y < o.y : x < o.x; }
    bool operator==(const ChartPixel& o) const = default;
};
// Where the chart plots a chart position, and where it plotted object k.
ChartPixel chartPixel(const Program& p, int chartX, int chartY);
ChartPixel plottedPixel(const Program& p, int k);
// The lines of a data file, without their ends and trailing blanks.
std::vector<std::string> fileLines(const char* name);

}  // namespace nv::test
