// The replay backend: a virtual clock, the scripted keys and the snapshots.
#include "platform/headless/HeadlessBackend.h"

#include <cstdio>
#include <iostream>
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

HeadlessBackend::HeadlessBackend(std::string_view script,
                                 std::optional<std::filesystem::path> outputFolder)
    : script_(checked(script)), reader_(script_), folder_(std::move(outputFolder)) {
    advance();
    if (folder_) {
        std::error_code ec;
        std::filesystem::create_directories(*folder_, ec);
        log_.open(*folder_ / "events.log", std::ios::binary | std::ios::trunc);
        if (!log_) {
            throw std::runtime_error("cannot write " + (*folder_ / "events.log").string());
        }
    }
}

void HeadlessBackend::record(const std::string& what) {
    // Events written to events.log are not kept in memory as well.
    if (log_.is_open()) {
        log_ << clock_ << ' ' << what << '\n';
        log_.flush();
    } else {
        events_.push_back({clock_, what});
    }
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

void HeadlessBackend::takeDueSteps(const VirtualScreen& screen) {
    const StepActions actions{[this, &screen](const std::string& name) { snap(screen, name); },
                              [this](const std::string& what) { record(what); }};
    while (pending_) {
        if (!takeStepIfDue(*pending_, clock_, stepBase_, buffer_, actions)) return;
        if (stepBase_ > lastActivity_) lastActivity_ = stepBase_;
        advance();
    }
}

void HeadlessBackend::endIfIdle(const VirtualScreen& screen) {
    if (scriptFinished() && buffer_.empty() && clock_ - lastActivity_ >= kIdleEndMs) {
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

void HeadlessBackend::pause(const VirtualScreen& screen, int ms) {
    takeDueSteps(screen);
    for (int i = 0; i < ms; ++i) {
        if (i > 0) takeDueSteps(screen);
        endIfIdle(screen);
        ++clock_;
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
    if (night_) toNightColours(shot.rgb);
    shot.time = clock_;
    record("snap " + name);
    if (folder_) {
        const std::filesystem::path base = *folder_ / name;
        if (!writeSnapshot(base, shot)) {
            std::cerr << "cannot write the snapshot " << base.string() << '\n';
        }
        if (hook_) hook_(base);
        // Written: only the latest is kept, so a long replay does not grow.
        snapshots_.clear();
    }
    snapshots_[name] = std::move(shot);
}

void HeadlessBackend::finish(const VirtualScreen& screen) {
    if (finished_) return;
    finished_ = true;
    snap(screen, "final");
    record("end");
}

void HeadlessBackend::programEnded(const VirtualScreen& screen) {
    finish(screen);
}

void HeadlessBackend::reportError(const VirtualScreen& screen, const std::string& text) {
    errorText_ = text;
    record("error");
    if (folder_) {
        std::ofstream out(*folder_ / "error.txt", std::ios::binary | std::ios::trunc);
        out << text << '\n';
    }
    finish(screen);
}

}  // namespace nv
