// What every fuzz target starts from: the program state with the shipped
// tables loaded once, on the headless backend, and a way to hand a loader a
// data file from memory, as the program would read it from a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "state/Program.h"

namespace nv::fuzz {

class World {
public:
    World();
    Program& program() { return *program_; }
    Platform& io() { return io_; }
    // The next read of `name` gives these bytes.
    void provide(const std::string& name, const std::uint8_t* data, std::size_t size);
    // The data entry's reset and the chart of 5 March 1988 at Madrid.
    void chart();

private:
    HeadlessBackend backend_;
    FileService files_;
    Platform io_;
    std::unique_ptr<Program> program_;
};

// One world per fuzz process, built on the first input.
World& world();

}  // namespace nv::fuzz
