// The backend of the replay: keys come from a script, time is a virtual clock
// in milliseconds, and snapshots of the screen are kept (and written to a
// folder when one is given). Nothing waits in real time.
//
// The clock advances by the length of every pause and by 1 ms for every poll
// that finds no key. Each key of the script arrives 100 ms after the step
// before it was taken, plus the waits written between them; keys that arrive
// during a pause wait in the keyboard buffer, as on a PC, so the program's
// discard loops drop keys typed during a long pause but not the next scripted
// key. A snapshot is taken at the first poll or pause after its waits have
// passed and the keys before it have been read by the program. When the
// script is used up and 5 s pass without a key, the run ends (final.*).
//
// The script is read one step at a time as the run goes (a long string costs
// nothing per character), after one pass that finds any error in it first.
// Snapshots written to a folder are not kept in memory beyond the latest one.
// Every file in the folder replaces the old one in one step (a link at the
// name is replaced, never followed); a file that cannot be written is named
// on stderr and in writeFailures().
//
// While the program only waits (waitKey, pause) the clock jumps to the next
// moment a step is due, so a long WAIT costs nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/Files.h"
#include "platform/KeyScript.h"
#include "platform/Snapshot.h"

namespace nv {

struct HeadlessEvent {
    std::int64_t time = 0;  // virtual milliseconds
    std::string what;       // "beep", "tone 1000 1", "open I ESCL", "snap chart", ...
};

class HeadlessBackend : public Backend {
public:
    static constexpr int kKeyDelayMs = kScriptKeyDelayMs;
    static constexpr int kIdleEndMs = 5000;
    static constexpr std::size_t kKeyBufferSize = kScriptKeyBufferSize;

    // Throws ScriptError when the script cannot be read. With an output folder
    // the snapshots, events.log and error.txt are written there as well.
    explicit HeadlessBackend(std::string_view script,
                             std::optional<std::filesystem::path> outputFolder = {});

    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    std::string pollKey(const VirtualScreen& screen) override;
    std::string waitKey(const VirtualScreen& screen) override;
    void pause(const VirtualScreen& screen, int ms) override;
    void tone(double hertz, double ticks) override;
    void beep() override;
    void fileEvent(const std::string& what) override;
    void programEnded(const VirtualScreen& screen) override;
    void reportError(const VirtualScreen& screen, const std::string& text) override;

    // Called after each snapshot written to the folder, with its path without
    // extension (the replay adds the object list).
    void setSnapshotHook(std::function<void(const std::filesystem::path& base)> hook) {
        hook_ = std::move(hook);
    }

    // The script waits for the keys typed on the user's behalf: its steps
    // start, as from the start of a run, once the program has read them.
    void holdScriptForTypedKeys() { held_ = true; }
    void typedKeysRead() override;

    // Snapshots in night colours (every colour a red of its brightness).
    void setNightColours(bool on) { night_ = on; }

    std::int64_t clock() const { return clock_; }
    // The events so far (without a folder; with one they go to events.log only).
    const std::vector<HeadlessEvent>& events() const { return events_; }
    // Drops the events kept so far (a caller that runs many short sessions
    // on one backend, as a fuzzer does, keeps memory flat this way).
    void forgetEvents() { events_.clear(); }
    // What could not be written to the folder, one message per file, in order.
    const std::vector<std::string>& writeFailures() const { return writeFailures_; }
    // Reports a file that could not be written on standard error and keeps
    // the message (the backend's own files, and the replay's object lists).
    void addWriteFailure(const std::string& message);
    // The events as events.log holds them: "2310 beep", one per line.
    std::string eventLog() const;
    // Without a folder, every snapshot by name; with one, only the latest.
    const std::map<std::string, Snapshot>& snapshots() const { return snapshots_; }
    const Snapshot* snapshot(const std::string& name) const;
    bool scriptFinished() const { return !pending_; }
    bool finished() const { return finished_; }
    const std::optional<std::string>& errorText() const { return errorText_; }

private:
    void takeDueSteps(const VirtualScreen& screen);
    void endIfIdle(const VirtualScreen& screen);
    void snap(const VirtualScreen& screen, const std::string& name);
    void finish(const VirtualScreen& screen);
    void record(const std::string& what);
    // The first clock from now at which a step can be taken or the run can
    // end as idle; the clock can jump there when the program only waits.
    std::int64_t nextChange() const;
    void logFailure(int error);
    void closeLog();

    // Reads the step after the current one into pending_.
    void advance();

    std::string script_;
    KeyScriptReader reader_;
    std::optional<ScriptStep> pending_;
    std::int64_t clock_ = 0;
    std::int64_t stepBase_ = 0;      // when the last step was taken
    std::int64_t lastActivity_ = 0;  // last step taken or key read
    std::deque<std::string> buffer_;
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
    bool held_ = false;
};

}  // namespace nv
