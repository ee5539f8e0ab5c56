// The replay backend: a virtual clock, the scripted keys and the snapshots.
#include "platform/headless/HeadlessBackend.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/Errors.h"
#include "screen/NightColours.h"

namespace nv {

namespace {

// A number as the log prints it: 1000, 18.2, 0.5.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

}  // namespace

namespace {

// The whole script read once, so that an error in it stops the run before it starts.
std::string checked(std::string_view script) {
    KeyScriptReader reader(script);
    while (reader.next()) {
    }
    return std::string(script);
}

}  // namespace

// script_ is declared before reader_ in the class, so it is initialised first and the reader is
// built from the checked copy. A script error therefore throws before the folder or the log is
// touched.
HeadlessBackend::HeadlessBackend(std::string_view script,
                                 std::optional<std::filesystem::path> outputFolder)
    : script_(checked(script)), reader_(script_), folder_(std::move(outputFolder)) {
    advance();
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
            // Only after the rename does logFd_ take the open descriptor; the swap leaves -1 in
            // log, so abandonReplacement gets no descriptor the run still writes to. After a
            // failed rename log keeps it, and logFd_ stays -1.
            if (error == 0) std::swap(logFd_, log.fd);
            abandonReplacement(log);
        }
        if (error != 0) {
            throw std::runtime_error("cannot write " + logPath_.string() + ": " +
                                     std::strerror(error));
        }
    }
}

HeadlessBackend::~HeadlessBackend() {
    closeLog();
}

// With a folder whose log is already closed, by finish or after a failed write, the event is
// dropped.
void HeadlessBackend::record(const std::string& what) {
    // Events written to events.log are not kept in memory as well.
    if (logFd_ >= 0) {
        const std::string line = std::to_string(clock_) + ' ' + what + '\n';
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(logFd_, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write that takes no bytes counts as a full disk; retrying it could loop for
                // ever.
                logFailure(n < 0 ? errno : ENOSPC);
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    } else if (!folder_) {
        events_.push_back({clock_, what});
    }
}

void HeadlessBackend::addWriteFailure(const std::string& message) {
    std::fprintf(stderr, "noctivisora-replay: %s\n", message.c_str());
    writeFailures_.push_back(message);
}

void HeadlessBackend::logFailure(int error) {
    const std::string message = "cannot write " + logPath_.string() + ": " + std::strerror(error);
    addWriteFailure(message);
    ::close(logFd_);
    // With -1 here record stops trying, so a failing log is reported once, not again for later
    // events.
    logFd_ = -1;
}

void HeadlessBackend::closeLog() {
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

std::int64_t HeadlessBackend::nextChange() const {
    // The largest value means that time alone changes nothing, as when keys still lie in the
    // buffer after the script's last step. The idle end is a plain sum: last activity at 2000
    // gives 7000.
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    if (pending_) {
        if (const auto due = stepDueTime(*pending_, clock_, stepBase_, buffer_)) next = *due;
    } else if (buffer_.empty()) {
        next = lastActivity_ + kIdleEndMs;
    }
    return next;
}

std::string HeadlessBackend::eventLog() const {
    std::string out;
    for (const HeadlessEvent& e : events_) out += std::to_string(e.time) + ' ' + e.what + '\n';
    return out;
}

const Snapshot* HeadlessBackend::snapshot(const std::string& name) const {
    auto it = snapshots_.find(name);
    return it == snapshots_.end() ? nullptr : &it->second;
}

void HeadlessBackend::advance() {
    pending_ = reader_.next();
}

void HeadlessBackend::typedKeysRead() {
    if (!held_) return;
    held_ = false;
    // Both restart at the present clock, so the time spent held counts neither toward the first
    // step's delay nor toward the idle limit.
    stepBase_ = clock_;
    lastActivity_ = clock_;
}

void HeadlessBackend::takeDueSteps(const VirtualScreen& screen) {
    if (held_) return;
    const StepActions actions{[this, &screen](const std::string& name) { snap(screen, name); },
                              [this](const std::string& what) { record(what); }};
    while (pending_) {
        if (!takeStepIfDue(*pending_, clock_, stepBase_, buffer_, actions)) return;
        // Keeps the later of the two, so taking a step does not move the idle limit back.
        if (stepBase_ > lastActivity_) lastActivity_ = stepBase_;
        advance();
    }
}

void HeadlessBackend::endIfIdle(const VirtualScreen& screen) {
    if (scriptFinished() && buffer_.empty() && clock_ - lastActivity_ >= kIdleEndMs) {
        // The last snapshot and the log's end come first, because the throw leaves the program's
        // call for a key or a pause.
        finish(screen);
        throw ProgramExit{0};
    }
}

std::string HeadlessBackend::pollKey(const VirtualScreen& screen) {
    takeDueSteps(screen);
    if (!buffer_.empty()) {
        std::string key = std::move(buffer_.front());
        buffer_.pop_front();
        lastActivity_ = clock_;
        return key;
    }
    endIfIdle(screen);
    ++clock_;
    return {};
}

// Ends by returning a key, or by the ProgramExit that pollKey lets through once the run is idle.
// max keeps the clock from going back when the next change is already past.
std::string HeadlessBackend::waitKey(const VirtualScreen& screen) {
    for (;;) {
        std::string key = pollKey(screen);
        if (!key.empty()) return key;
        // Polls before the next change would find nothing and do nothing.
        clock_ = std::max(clock_, nextChange());
    }
}

void HeadlessBackend::pause(const VirtualScreen& screen, int ms) {
    // As if each millisecond were a poll that takes the steps due and ends an
    // idle run, with the milliseconds where nothing can happen skipped.
    const std::int64_t end = clock_ + std::max(ms, 0);
    // Outside the loop, so a pause of 0 ms or less also takes the steps due now; first keeps the
    // loop from doing it again at the same clock.
    takeDueSteps(screen);
    bool first = true;
    while (clock_ < end) {
        if (!first) takeDueSteps(screen);
        first = false;
        endIfIdle(screen);
        // At least 1 ms forward so the loop ends, and at most to end. From 1000, with 500 ms to
        // pass and a step due at 1100, the clock goes to 1100, the step is taken, and the pause
        // goes on. A step due exactly at end waits for the next poll or pause.
        clock_ = std::clamp(nextChange(), clock_ + 1, end);
    }
}

void HeadlessBackend::tone(double hertz, double ticks) {
    record("tone " + number(hertz) + " " + number(ticks));
}

void HeadlessBackend::beep() {
    record("beep");
}

void HeadlessBackend::fileEvent(const std::string& what) {
    record(what);
}

void HeadlessBackend::snap(const VirtualScreen& screen, const std::string& name) {
    Snapshot shot = takeSnapshot(screen);
    // Recolours the copy in the snapshot; the screen itself is untouched.
    if (night_) toNightColours(shot.rgb);
    shot.time = clock_;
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

void HeadlessBackend::finish(const VirtualScreen& screen) {
    if (finished_) return;
    // Set first, so a later call, such as programEnded after reportError, adds no second final
    // snapshot. The end event must come before closeLog, since record drops events once the log is
    // closed.
    finished_ = true;
    snap(screen, "final");
    record("end");
    closeLog();
}

void HeadlessBackend::programEnded(const VirtualScreen& screen) {
    finish(screen);
}

void HeadlessBackend::reportError(const VirtualScreen& screen, const std::string& text) {
    errorText_ = text;
    // Recorded before finish closes the log, so error stands ahead of the final snapshot and the
    // end.
    record("error");
    if (folder_) {
        const std::filesystem::path file = *folder_ / "error.txt";
        if (const int error = replaceFile(file, text + '\n'); error != 0) {
            const std::string message = "cannot write " + file.string() + ": " + std::strerror(error);
            addWriteFailure(message);
        }
    }
    finish(screen);
}

}  // namespace nv
