// The replay's keys: the script's steps taken on the virtual clock.
#include "platform/headless/ScriptedKeys.h"

#include <algorithm>
#include <limits>

#include "platform/Errors.h"

namespace nv {

namespace {

// The whole script read once, so that an error in it stops the run before it starts.
std::string checked(std::string_view script) {
    KeyScriptReader reader(script);
    while (reader.next()) {
    }
    return std::string(script);
}

}  // namespace

ScriptedKeys::ScriptedKeys(std::string_view script, Output& output)
    : script_(checked(script)), reader_(script_), output_(output) {
    advance();
}

std::int64_t ScriptedKeys::nextChange() const {
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    if (pending_) {
        if (const auto due = stepDueTime(*pending_, clock_, stepBase_, buffer_)) next = *due;
    } else if (buffer_.empty()) {
        next = lastActivity_ + kIdleEndMs;
    }
    return next;
}

void ScriptedKeys::advance() {
    pending_ = reader_.next();
}

void ScriptedKeys::typedKeysRead() {
    if (!held_) return;
    held_ = false;
    stepBase_ = clock_;
    lastActivity_ = clock_;
}

void ScriptedKeys::takeDueSteps(const VirtualScreen& screen) {
    if (held_) return;
    const StepActions actions{
        [this, &screen](const std::string& name) { output_.snapshotPoint(screen, name); },
        [this](const std::string& what) { output_.logEvent(what); }};
    while (pending_) {
        if (!takeStepIfDue(*pending_, clock_, stepBase_, buffer_, actions)) return;
        if (stepBase_ > lastActivity_) lastActivity_ = stepBase_;
        advance();
    }
}

void ScriptedKeys::endIfIdle(const VirtualScreen& screen) {
    if (scriptFinished() && buffer_.empty() && clock_ - lastActivity_ >= kIdleEndMs) {
        output_.programEnded(screen);
        throw ProgramExit{0};
    }
}

std::string ScriptedKeys::pollKey(const VirtualScreen& screen) {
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

std::string ScriptedKeys::waitKey(const VirtualScreen& screen) {
    for (;;) {
        std::string key = pollKey(screen);
        if (!key.empty()) return key;
        // Polls before the next change would find nothing and do nothing.
        clock_ = std::max(clock_, nextChange());
    }
}

void ScriptedKeys::pause(const VirtualScreen& screen, int ms) {
    // As if each millisecond were a poll that takes the steps due and ends an
    // idle run, with the milliseconds where nothing can happen skipped.
    const std::int64_t end = clock_ + std::max(ms, 0);
    takeDueSteps(screen);
    bool first = true;
    while (clock_ < end) {
        if (!first) takeDueSteps(screen);
        first = false;
        endIfIdle(screen);
        clock_ = std::clamp(nextChange(), clock_ + 1, end);
    }
}

}  // namespace nv
