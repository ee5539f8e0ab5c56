/*
 * Makes a temporary folder and mounts a small tmpfs on it. The constructor stops at the first step
 * that fails and keeps the reason, and the destructor undoes what was reached.
 */
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace nv::test {

SmallDisk::SmallDisk() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nv-disk-XXXXXX").string();
    // mkdtemp writes the final name into pattern. path_ is set only afterwards, so on failure it
    // stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
        why_ = std::string("mkdtemp: ") + std::strerror(errno);
        return;
    }
    path_ = pattern;
    if (::geteuid() != 0) {
        why_ = "mounting a small file system needs the superuser";
        return;
    }
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
        why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // The unmount comes before the removal, and detaching works even while files there are still
    // open.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Call this only when ready() is true, or the filler goes to the disk that holds the temporary
// folder.
void SmallDisk::fill(std::size_t spare) const {
    const int fd = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct statvfs space {};
    std::size_t left = 0;
    if (::statvfs(path_.c_str(), &space) == 0) left = space.f_bavail * space.f_frsize;
    const std::vector<char> block(1024, 'x');
    std::size_t written = 0;
    for (;;) {
        std::size_t want = block.size();
        if (spare > 0) {
            if (written + spare >= left) break;
            want = std::min(want, left - spare - written);
        }
        const ssize_t n = ::write(fd, block.data(), want);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace nv::test
