#include "FuzzWorld.h"

#include "catalogue/Catalogue.h"
#include "startup/Startup.h"

namespace nv::fuzz {

World::World()
    : backend_(""),
      files_({NV_FUZZ_DATA_DIR}),
      io_(backend_, files_),
      program_(std::make_unique<Program>(io_)) {
    loadScreenScale(program_->io, program_->tables);
    loadGlyphs(program_->io, program_->tables, "ALFGR5", 24);
    io_.closeAll();
    loadBuiltInTables(program_->tables);
    loadStarCatalogue(program_->io, program_->tables);
}

void World::provide(const std::string& name, const std::uint8_t* data, std::size_t size) {
    files_.provideFile(name, std::string(reinterpret_cast<const char*>(data), size));
}

void World::chart() {
    // The typical run's chart: 5 March 1988, 21 h 30 m, 40 25 N, 3 41 W.
    Observation obs;
    obs.day = 5;
    obs.month = 3;
    obs.year = 1988;
    obs.hour = 21;
    obs.minute = 30;
    obs.latitudeDegrees = 40;
    obs.latitudeMinutes = 25;
    obs.longitudeMinutes = 41;
    obs.longitude = 3 + 41.0 / 60;
    showChartFor(*program_, obs);
}

World& world() {
    static World* w = new World();  // lives for the whole process
    return *w;
}

}  // namespace nv::fuzz
