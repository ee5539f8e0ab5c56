// The replay's record: its snapshots, events.log and error.txt.
#include "platform/headless/ReplayRecord.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/Files.h"
#include "platform/headless/ScriptedKeys.h"
#include "screen/NightColours.h"

namespace nv {

ReplayRecord::ReplayRecord(const ScriptedKeys& keys,
                           std::optional<std::filesystem::path> outputFolder)
    : keys_(keys), folder_(std::move(outputFolder)) {
    if (folder_) {
        std::error_code ec;
        std::filesystem::create_directories(*folder_, ec);
        logPath_ = *folder_ / "events.log";
        // Created beside it and renamed over it at once: an old log, or a
        // link planted at the name, is replaced, never written through.
        FileReplacement log;
        int error = beginReplacement(logPath_, log);
        if (error == 0) {
            std::filesystem::rename(log.temp, logPath_, ec);
            error = ec.value();
            if (error == 0) std::swap(logFd_, log.fd);
            abandonReplacement(log);
        }
        if (error != 0) {
            throw std::runtime_error("cannot write " + logPath_.string() + ": " +
                                     std::strerror(error));
        }
    }
}

ReplayRecord::~ReplayRecord() {
    closeLog();
}

void ReplayRecord::record(const std::string& what) {
    // Events written to events.log are not kept in memory as well.
    if (logFd_ >= 0) {
        const std::string line = std::to_string(keys_.clock()) + ' ' + what + '\n';
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(logFd_, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                logFailure(n < 0 ? errno : ENOSPC);
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    } else if (!folder_) {
        events_.push_back({keys_.clock(), what});
    }
}

void ReplayRecord::addWriteFailure(const std::string& message) {
    std::fprintf(stderr, "noctivisora-replay: %s\n", message.c_str());
    writeFailures_.push_back(message);
}

void ReplayRecord::logFailure(int error) {
    const std::string message = "cannot write " + logPath_.string() + ": " + std::strerror(error);
    addWriteFailure(message);
    ::close(logFd_);
    logFd_ = -1;
}

void ReplayRecord::closeLog() {
    if (logFd_ < 0) return;
    const int fd = logFd_;
    logFd_ = -1;
    // The log, the snapshots and their renames reach the disk together.
    // Some file systems cannot sync (EINVAL); what was written is there.
    const int synced = syncFileSystem(fd);
    int error = synced != 0 && synced != EINVAL ? synced : 0;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        const std::string message = "cannot write " + logPath_.string() + ": " + std::strerror(error);
        addWriteFailure(message);
    }
}

std::string ReplayRecord::eventLog() const {
    std::string out;
    for (const HeadlessEvent& e : events_) out += std::to_string(e.time) + ' ' + e.what + '\n';
    return out;
}

const Snapshot* ReplayRecord::snapshot(const std::string& name) const {
    auto it = snapshots_.find(name);
    return it == snapshots_.end() ? nullptr : &it->second;
}

void ReplayRecord::tone(double hertz, double ticks) {
    record(toneEvent(hertz, ticks));
}

void ReplayRecord::beep() {
    record("beep");
}

void ReplayRecord::logEvent(const std::string& what) {
    record(what);
}

void ReplayRecord::snapshotPoint(const VirtualScreen& screen, const std::string& name) {
    snap(screen, name);
}

void ReplayRecord::snap(const VirtualScreen& screen, const std::string& name) {
    Snapshot shot = takeSnapshot(screen);
    if (night_) toNightColours(shot.rgb);
    shot.time = keys_.clock();
    record("snap " + name);
    if (folder_) {
        const std::filesystem::path base = *folder_ / name;
        for (const std::string& problem : writeSnapshot(base, shot)) {
            addWriteFailure(problem);
        }
        if (hook_) hook_(base);
        // Written: only the latest is kept, so a long replay does not grow.
        snapshots_.clear();
    }
    snapshots_[name] = std::move(shot);
}

void ReplayRecord::programEnded(const VirtualScreen& screen) {
    if (finished_) return;
    finished_ = true;
    snap(screen, "final");
    record("end");
    closeLog();
}

void ReplayRecord::reportError(const VirtualScreen& screen, const std::string& text) {
    (void)screen;  // the final snapshot is taken as the run ends, just after
    errorText_ = text;
    record("error");
    if (folder_) {
        const std::filesystem::path file = *folder_ / "error.txt";
        if (const int error = replaceFile(file, text + '\n'); error != 0) {
            const std::string message = "cannot write " + file.string() + ": " + std::strerror(error);
            addWriteFailure(message);
        }
    }
}

}  // namespace nv
