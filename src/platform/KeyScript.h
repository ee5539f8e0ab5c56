// The key scripts of the replay: what a user types, when to wait and when to
// take a snapshot of the screen.
//
//   "text"     types each character (\" and \\ inside for a quote, a backslash)
//   ENTER ESC BACKSPACE TAB SPACE    the ordinary keys 13, 27, 8, 9, 32
//   UP DOWN LEFT RIGHT HOME END PGUP PGDN INS DEL F1..F12   extended keys
//   WAIT ms    lets ms milliseconds of program time pass before the next step
//   SNAP name  writes the screen as name.png and name.txt (not "final" or
//              "error": the replay writes final.* and error.txt itself)
//   # ...      a comment to the end of the line
// A byte-order mark at the start of the text is skipped.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

struct ScriptStep {
    enum class Kind { Key, Wait, Snap };
    Kind kind = Kind::Key;
    std::string key;   // Key: what inkey gives (one character, or a zero byte and a scan code)
    int ms = 0;        // Wait
    std::string name;  // Snap
    int line = 0;      // where the step was written
};

struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& what);
    int line;
};

// Reads a script one step at a time, so that a long string costs no memory
// per character. The text must outlive the reader.
class KeyScriptReader {
public:
    explicit KeyScriptReader(std::string_view text);
    ~KeyScriptReader();
    KeyScriptReader(KeyScriptReader&&) noexcept;
    KeyScriptReader& operator=(KeyScriptReader&&) noexcept;

    // The next step, or nothing at the end. Throws ScriptError naming the
    // line and the token it cannot read.
    std::optional<ScriptStep> next();

private:
    class Parser;
    std::unique_ptr<Parser> parser_;
};

// The names the replay keeps for its own files.
bool reservedSnapshotName(std::string_view name);

// All the steps at once. Throws ScriptError as the reader does.
std::vector<ScriptStep> parseKeyScript(std::string_view text);

// How a key is written in a script ("ENTER", "F1", "\"a\""), for messages and logs.
std::string describeKey(const std::string& key);

// How scripted steps meet a virtual clock. A key becomes readable
// kScriptKeyDelayMs after the step before it (stepBase), a wait moves
// stepBase on, and a snapshot point is reached once the program has read the
// keys before it. Keys go into a keyboard buffer of kScriptKeyBufferSize, as
// on a PC; a key that finds it full is dropped and reported.
inline constexpr int kScriptKeyDelayMs = 100;
inline constexpr std::size_t kScriptKeyBufferSize = 16;

struct StepActions {
    std::function<void(const std::string& name)> snap;     // at a snapshot point
    std::function<void(const std::string& what)> report;   // "key dropped, buffer full: ..."
};

// The first clock at which takeStepIfDue would take the step, or nothing
// while it waits on the program (a snapshot point with keys still unread).
std::optional<std::int64_t> stepDueTime(const ScriptStep& step, std::int64_t clock,
                                        std::int64_t stepBase,
                                        const std::deque<std::string>& buffer);

// Takes the step if it is due at clock and gives true, or false if it must wait.
bool takeStepIfDue(const ScriptStep& step, std::int64_t clock, std::int64_t& stepBase,
                   std::deque<std::string>& buffer, const StepActions& actions);

}  // namespace nv
