#include "support/Harness.h"

#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "catalogue/Catalogue.h"
#include "catalogue/SkyAids.h"
#include "chart/Chart.h"
#include "entry/ObservationEntry.h"
#include "platform/Errors.h"
#include "screen/Numbers.h"
#include "startup/Startup.h"

namespace nv::test {

std::string typed(std::string_view text) {
    return std::string("\"").append(text).append("\" ENTER ");
}

std::string observationKeys(double day, double month, double year, double hour, double minute,
                            double latitudeDegrees, double latitudeMinutes,
                            double longitudeDegrees, double longitudeMinutes) {
    std::string keys;
    for (double v : {day, month, year, hour, minute, latitudeDegrees, latitudeMinutes,
                     longitudeDegrees, longitudeMinutes}) {
        keys += typed(formatNumberBare(v));
    }
    return keys;
}

namespace {

std::vector<std::filesystem::path> withDataFolder(std::vector<std::filesystem::path> folders) {
    folders.emplace_back(NV_TEST_DATA_DIR);
    return folders;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("noctivisora-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryFolder::write(const std::string& name,
                                             const std::string& contents) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::vector<std::string> sortedNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void expectChangedCopyOnlyTakenAsOwn(const std::string& name, const std::string& text,
                                     const std::function<void(const FileService&)>& load) {
    TemporaryFolder current, data;
    data.write(name, text);
    try {
        load(FileService({current.path(), data.path()}));
        ADD_FAILURE() << "a changed shipped " << name << " was taken";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.code, kErrorBadData);
        EXPECT_NE(e.message.find("damaged data file \"" + name + "\" in folder " +
                                 data.path().string()),
                  std::string::npos)
            << e.message;
    }
    current.write(name, text);
    EXPECT_NO_THROW(load(FileService({current.path(), data.path()}))) << name;
}

std::string TemporaryFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

Harness::Harness(std::string_view script) : Harness(script, {}) {}

Harness::Harness(std::string_view script, const std::vector<std::filesystem::path>& firstFolders)
    : backend_(script),
      files_(withDataFolder(firstFolders)),
      io_(backend_, files_),
      program_(std::make_unique<Program>(io_)) {}

Harness::Harness(std::string_view script, const std::vector<std::filesystem::path>& firstFolders,
                 const std::filesystem::path& userFolder)
    : backend_(script),
      files_(withDataFolder(firstFolders), userFolder),
      io_(backend_, files_),
      program_(std::make_unique<Program>(io_)) {}

int Harness::runWholeProgram() { return runPlanisphere(*program_); }

void Harness::loadTables() {
    loadScreenScale(program_->io, program_->tables);
    loadGlyphs(program_->io, program_->tables, "ALFGR5", 24);
    io_.closeAll();
    loadBuiltInTables(program_->tables);
    loadStarCatalogue(program_->io, program_->tables);
    program_->tables.skyAids = loadSkyAidsIfShipped(program_->io.files());
}

void Harness::chart(const Observation& observation) {
    resetForNewObservation(*program_);
    program_->tables.monthTable[14] = isLeapYear(observation.year) ? 29 : 28;
    program_->observation = observation;
    drawChart(*program_);
}

bool Harness::run(const std::function<void(Program&)>& piece) {
    try {
        piece(*program_);
        return true;
    } catch (const ProgramExit&) {
        return false;
    }
}

std::string Harness::row(int r) const {
    std::string text = screen().textRow(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int Harness::count(const std::string& event) const {
    int n = 0;
    for (const HeadlessEvent& e : backend_.events()) n += e.what == event ? 1 : 0;
    return n;
}

void openMenu(Harness& h) {
    h.io().getBlock(0, 0, 639, 190, h.program().shared.savedChart);
    h.io().cls();
}

std::unique_ptr<Harness> chartAndMenu(const std::string& script, const Observation& observation) {
    auto h = std::make_unique<Harness>(script);
    h->loadTables();
    h->chart(observation);
    openMenu(*h);
    return h;
}

const Snapshot& snap(const Harness& h, const std::string& name) {
    const Snapshot* s = h.backend().snapshot(name);
    if (s == nullptr) ADD_FAILURE() << "no snapshot " << name;
    static const Snapshot blank{std::vector<std::string>(25),
                                std::vector<std::uint32_t>(640 * 200), 0};
    return s ? *s : blank;
}

bool lit(const Snapshot& s, int x, int y) { return s.pixel(x, y) != 0; }

int savedPixel(const Program& p, int x, int y) {
    return p.shared.savedChart.pixel(x, y);
}

std::vector<std::string> fileLines(const char* name) {
    std::ifstream in(std::string(NV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

ChartPixel chartPixel(const Program& p, int chartX, int chartY) {
    const ScreenPoint s = toScreen(chartX, chartY, p.tables.scale.horizontalScale);
    return {cint(s.x), cint(s.y)};
}

ChartPixel plottedPixel(const Program& p, int k) {
    const ChartObject& o = p.chart.objects[static_cast<std::size_t>(k)];
    return chartPixel(p, o.chartX, o.chartY);
}

}  // namespace nv::test
