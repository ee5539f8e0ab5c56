#include "FuzzWorld.h"

#include "catalogue/Catalogue.h"
#include "startup/Startup.h"
#include "support/TypicalObservation.h"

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
    // Each run starts afresh: what the last one logged is of no use.
    backend_.forgetEvents();
    files_.provideFile(name, std::string(reinterpret_cast<const char*>(data), size));
}

void World::chart() {
    showChartFor(*program_, test::madrid1988());
}

World& world() {
    static World* w = new World();  // lives for the whole process
    return *w;
}

}  // namespace nv::fuzz
