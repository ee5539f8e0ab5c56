// The replay: ScriptedKeys (a key script on a virtual clock) driving a
// ReplayRecord (the snapshots, the events stamped with that clock, the
// error text), one object for the Platform and for the tests that look at
// both. Either part goes with another Input or Output on its own: the
// script's keys can drive any Output.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/Backend.h"
#include "platform/headless/ReplayRecord.h"
#include "platform/headless/ScriptedKeys.h"

namespace nv {

class HeadlessBackend : public Backend {
public:
    static constexpr int kKeyDelayMs = ScriptedKeys::kKeyDelayMs;
    static constexpr int kIdleEndMs = ScriptedKeys::kIdleEndMs;
    static constexpr std::size_t kKeyBufferSize = ScriptedKeys::kKeyBufferSize;

    // Throws ScriptError when the script cannot be read (before anything is
    // written). With an output folder the snapshots, events.log and
    // error.txt are written there as well.
    explicit HeadlessBackend(std::string_view script,
                             std::optional<std::filesystem::path> outputFolder = {})
        : keys_(script, record_), record_(keys_, std::move(outputFolder)) {}

    ScriptedKeys& keys() { return keys_; }
    ReplayRecord& record() { return record_; }

    std::string pollKey(const VirtualScreen& screen) override { return keys_.pollKey(screen); }
    std::string waitKey(const VirtualScreen& screen) override { return keys_.waitKey(screen); }
    void pause(const VirtualScreen& screen, int ms) override { keys_.pause(screen, ms); }
    void typedKeysRead() override { keys_.typedKeysRead(); }
    void tone(double hertz, double ticks) override { record_.tone(hertz, ticks); }
    void beep() override { record_.beep(); }
    void logEvent(const std::string& what) override { record_.logEvent(what); }
    void snapshotPoint(const VirtualScreen& screen, const std::string& name) override {
        record_.snapshotPoint(screen, name);
    }
    void reportError(const VirtualScreen& screen, const std::string& text) override {
        record_.reportError(screen, text);
    }
    void programEnded(const VirtualScreen& screen) override { record_.programEnded(screen); }

    void setSnapshotHook(std::function<void(const std::filesystem::path& base)> hook) {
        record_.setSnapshotHook(std::move(hook));
    }
    void holdScriptForTypedKeys() { keys_.holdScriptForTypedKeys(); }
    void setNightColours(bool on) { record_.setNightColours(on); }

    std::int64_t clock() const { return keys_.clock(); }
    bool scriptFinished() const { return keys_.scriptFinished(); }
    const std::vector<HeadlessEvent>& events() const { return record_.events(); }
    // Drops the events kept so far (a caller that runs many short sessions
    // on one backend, as a fuzzer does, keeps memory flat this way).
    void forgetEvents() { record_.forgetEvents(); }
    // What could not be written to the folder, one message per file, in order.
    const std::vector<std::string>& writeFailures() const { return record_.writeFailures(); }
    // Reports a file that could not be written on standard error and keeps
    // the message (the record's own files, and the replay's object lists).
    void addWriteFailure(const std::string& message) { record_.addWriteFailure(message); }
    // The events as events.log holds them: "2310 beep", one per line.
    std::string eventLog() const { return record_.eventLog(); }
    // Without a folder, every snapshot by name; with one, only the latest.
    const std::map<std::string, Snapshot>& snapshots() const { return record_.snapshots(); }
    const Snapshot* snapshot(const std::string& name) const { return record_.snapshot(name); }
    bool finished() const { return record_.finished(); }
    const std::optional<std::string>& errorText() const { return record_.errorText(); }

private:
    ScriptedKeys keys_;    // first: the script is checked before the record writes anything
    ReplayRecord record_;
};

}  // namespace nv
