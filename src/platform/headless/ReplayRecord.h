// What a replay leaves: the snapshots of the screen at the script's
// snapshot points and at the end, the events (tones, files, snapshots, the
// end) stamped with the virtual clock of its ScriptedKeys, and the text of
// an error report; kept in memory, or written to a folder when one is given.
//
// Snapshots written to a folder are not kept in memory beyond the latest one.
// Every file in the folder replaces the old one in one step (a link at the
// name is replaced, never followed); a file that cannot be written is named
// on stderr and in writeFailures().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Output.h"
#include "platform/Snapshot.h"

namespace nv {

class ScriptedKeys;

struct HeadlessEvent {
    std::int64_t time = 0;  // virtual milliseconds
    std::string what;       // "beep", "tone 1000 1", "open I ESCL", "snap chart", ...
};

class ReplayRecord : public Output {
public:
    // With an output folder the snapshots, events.log and error.txt are
    // written there; events.log is put in place at once (std::runtime_error
    // when it cannot be). The events are stamped with the time of keys'
    // clock, read only as they come.
    ReplayRecord(const ScriptedKeys& keys, std::optional<std::filesystem::path> outputFolder);
    ~ReplayRecord() override;
    ReplayRecord(const ReplayRecord&) = delete;
    ReplayRecord& operator=(const ReplayRecord&) = delete;

    void tone(double hertz, double ticks) override;
    void beep() override;
    void logEvent(const std::string& what) override;
    void snapshotPoint(const VirtualScreen& screen, const std::string& name) override;
    void reportError(const VirtualScreen& screen, const std::string& text) override;
    void programEnded(const VirtualScreen& screen) override;

    // Called after each snapshot written to the folder, with its path without
    // extension (the replay adds the object list).
    void setSnapshotHook(std::function<void(const std::filesystem::path& base)> hook) {
        hook_ = std::move(hook);
    }
    // Snapshots in night colours (every colour a red of its brightness).
    void setNightColours(bool on) { night_ = on; }

    // The events so far (without a folder; with one they go to events.log only).
    const std::vector<HeadlessEvent>& events() const { return events_; }
    void forgetEvents() { events_.clear(); }
    const std::vector<std::string>& writeFailures() const { return writeFailures_; }
    void addWriteFailure(const std::string& message);
    std::string eventLog() const;
    const std::map<std::string, Snapshot>& snapshots() const { return snapshots_; }
    const Snapshot* snapshot(const std::string& name) const;
    bool finished() const { return finished_; }
    const std::optional<std::string>& errorText() const { return errorText_; }

private:
    void snap(const VirtualScreen& screen, const std::string& name);
    void record(const std::string& what);
    void logFailure(int error);
    void closeLog();

    const ScriptedKeys& keys_;  // whose clock stamps the events
    std::vector<HeadlessEvent> events_;
    std::map<std::string, Snapshot> snapshots_;
    std::optional<std::filesystem::path> folder_;
    // events.log: a new file put in place of any old one (or a link) when the
    // run starts, then written a line at a time.
    int logFd_ = -1;
    std::filesystem::path logPath_;
    std::function<void(const std::filesystem::path&)> hook_;
    std::optional<std::string> errorText_;
    std::vector<std::string> writeFailures_;
    bool finished_ = false;
    bool night_ = false;
};

}  // namespace nv
