// A tiny file system of its own (a 64 KiB tmpfs) for the tests of what a
// program does when the disk fills up. Mounting needs the superuser: without
// it, or where mounting is not allowed, ready() is false and why() says why.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace nv::test {

class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return path_; }
    // Fills what is left with a file named "filler" until writing fails;
    // leaves about `spare` bytes free by writing that much less.
    void fill(std::size_t spare = 0) const;

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace nv::test
