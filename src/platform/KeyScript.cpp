// Reading key scripts: strings of typed characters, named keys, waits,
// snapshots and comments.
#include "platform/KeyScript.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/Errors.h"
#include "platform/Platform.h"
#include "text/PrintableText.h"
#include "text/Utf8.h"

namespace nv {

namespace {

std::string extended(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

struct NamedKey {
    const char* name;
    std::string key;
};

const std::vector<NamedKey>& namedKeys() {
    static const std::vector<NamedKey> keys = [] {
        std::vector<NamedKey> k = {
            {"ENTER", "\r"},
            {"ESC", "\x1B"},
            {"BACKSPACE", "\b"},
            {"TAB", "\t"},
            {"SPACE", " "},
            {"UP", extended(scan::kUp)},
            {"DOWN", extended(scan::kDown)},
            {"LEFT", extended(scan::kLeft)},
            {"RIGHT", extended(scan::kRight)},
            {"HOME", extended(scan::kHome)},
            {"END", extended(scan::kEnd)},
            {"PGUP", extended(scan::kPageUp)},
            {"PGDN", extended(scan::kPageDown)},
            {"INS", extended(scan::kInsert)},
            {"DEL", extended(scan::kDelete)},
            {"F11", extended(scan::kF11)},
            {"F12", extended(scan::kF12)},
        };
        static const std::array<const char*, 10> kFunctionKeys = {"F1", "F2", "F3", "F4", "F5",
                                                                  "F6", "F7", "F8", "F9", "F10"};
        for (int i = 0; i < 10; ++i) {
            k.push_back({kFunctionKeys[static_cast<std::size_t>(i)], extended(scan::kF1 + i)});
        }
        return k;
    }();
    return keys;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool validName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool reservedSnapshotName(std::string_view name) {
    return name == "final" || name == "error";
}

class KeyScriptReader::Parser {
public:
    // A byte-order mark at the start is not part of the script.
    explicit Parser(std::string_view text)
        : text_(text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text) {}

    std::optional<ScriptStep> next() {
        if (stringPos_ < token_.size() && stringActive_) return nextCharacter();
        stringActive_ = false;
        if (!nextToken()) return std::nullopt;
        if (tokenIsString_) {
            stringActive_ = true;
            stringPos_ = 0;
            stringLine_ = line_;
            if (token_.empty()) return next();
            return nextCharacter();
        }
        if (token_ == "WAIT") {
            int line = line_;
            if (!nextToken() || tokenIsString_ || !allDigits(token_) || token_.size() > 9) {
                throw ScriptError(line, "WAIT needs a number of milliseconds");
            }
            ScriptStep step;
            step.kind = ScriptStep::Kind::Wait;
            step.ms = std::stoi(token_);
            step.line = line;
            return step;
        }
        if (token_ == "SNAP") {
            int line = line_;
            if (!nextToken() || tokenIsString_ || !validName(token_)) {
                throw ScriptError(line, "SNAP needs a name of letters, digits, '_', '-' or '.'");
            }
            if (reservedSnapshotName(token_)) {
                throw ScriptError(line, "SNAP " + token_ + " would overwrite the replay's own " +
                                            token_ + (token_ == "error" ? ".txt" : ".*") +
                                            ": choose another name");
            }
            ScriptStep step;
            step.kind = ScriptStep::Kind::Snap;
            step.name = token_;
            step.line = line;
            return step;
        }
        return namedKey();
    }

private:
    static bool allDigits(const std::string& s) {
        if (s.empty()) return false;
        for (char c : s) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }

    // Reads the next token into token_; false at the end of the text.
    bool nextToken() {
        for (;;) {
            while (pos_ < text_.size() && isBlank(text_[pos_])) {
                if (text_[pos_] == '\n') ++line_;
                ++pos_;
            }
            if (pos_ >= text_.size()) return false;
            if (text_[pos_] != '#') break;
            while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        }
        token_.clear();
        if (text_[pos_] == '"') {
            tokenIsString_ = true;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size() || text_[pos_] == '\n') {
                    throw ScriptError(line_, "a string is not closed with '\"'");
                }
                char c = text_[pos_++];
                if (c == '"') break;
                if (c == '\\') {
                    if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\\')) {
                        throw ScriptError(line_, "only \\\" and \\\\ may follow '\\' in a string");
                    }
                    c = text_[pos_++];
                }
                token_ += c;
            }
            if (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != '#') {
                throw ScriptError(line_, "a blank must follow the string \"" +
                                             printableText(shortened(token_)) + "\"");
            }
        } else {
            tokenIsString_ = false;
            while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != '#') {
                token_ += text_[pos_++];
            }
        }
        return true;
    }

    static std::string shortened(const std::string& s) {
        return s.size() > 40 ? s.substr(0, 40) + "..." : s;
    }

    // The next character of the current string as one key.
    ScriptStep nextCharacter() {
        const std::size_t i = stringPos_;
        const std::size_t n = utf8SequenceLength(token_, i);
        if (n == 0) throw ScriptError(stringLine_, "a string holds text that is not UTF-8");
        ScriptStep step;
        step.key = token_.substr(i, n);
        step.line = stringLine_;
        stringPos_ += n;
        return step;
    }

    ScriptStep namedKey() {
        for (const NamedKey& named : namedKeys()) {
            if (token_ == named.name) {
                ScriptStep step;
                step.key = named.key;
                step.line = line_;
                return step;
            }
        }
        throw ScriptError(line_, "unknown token \"" + printableText(shortened(token_)) + "\"" +
                                     " (type text in double quotes, or name a key such as "
                                     "ENTER, ESC, UP or F1)");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string token_;
    bool tokenIsString_ = false;
    bool stringActive_ = false;
    std::size_t stringPos_ = 0;
    int stringLine_ = 0;
};

ScriptError::ScriptError(int lineNumber, const std::string& what)
    : std::runtime_error("line " + std::to_string(lineNumber) + ": " + what), line(lineNumber) {}

KeyScriptReader::KeyScriptReader(std::string_view text) : parser_(std::make_unique<Parser>(text)) {}
KeyScriptReader::~KeyScriptReader() = default;
KeyScriptReader::KeyScriptReader(KeyScriptReader&&) noexcept = default;
KeyScriptReader& KeyScriptReader::operator=(KeyScriptReader&&) noexcept = default;

std::optional<ScriptStep> KeyScriptReader::next() {
    return parser_->next();
}

std::vector<ScriptStep> parseKeyScript(std::string_view text) {
    std::vector<ScriptStep> steps;
    KeyScriptReader reader(text);
    while (std::optional<ScriptStep> step = reader.next()) steps.push_back(std::move(*step));
    return steps;
}


std::string describeKey(const std::string& key) {
    for (const NamedKey& named : namedKeys()) {
        if (key == named.key) return named.name;
    }
    std::string out(1, '"');  // appended: GCC 12 warns falsely on "\"" + std::string
    out += printableText(key);
    out += '"';
    return out;
}

std::optional<std::int64_t> stepDueTime(const ScriptStep& step, std::int64_t clock,
                                        std::int64_t stepBase,
                                        const std::deque<std::string>& buffer) {
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            return stepBase + step.ms;
        case ScriptStep::Kind::Key:
            return stepBase + kScriptKeyDelayMs;
        case ScriptStep::Kind::Snap:
            if (buffer.empty()) return clock;
            return std::nullopt;
    }
    return std::nullopt;
}

bool takeStepIfDue(const ScriptStep& step, std::int64_t clock, std::int64_t& stepBase,
                   std::deque<std::string>& buffer, const StepActions& actions) {
    switch (step.kind) {
        case ScriptStep::Kind::Wait: {
            const std::int64_t due = stepBase + step.ms;
            if (due > clock) return false;
            stepBase = due;
            return true;
        }
        case ScriptStep::Kind::Key: {
            const std::int64_t due = stepBase + kScriptKeyDelayMs;
            if (due > clock) return false;
            if (buffer.size() < kScriptKeyBufferSize) {
                buffer.push_back(step.key);
            } else {
                actions.report("key dropped, buffer full: " + describeKey(step.key));
            }
            stepBase = due;
            return true;
        }
        case ScriptStep::Kind::Snap:
            if (!buffer.empty()) return false;
            actions.snap(step.name);
            stepBase = clock;
            return true;
    }
    return false;
}

}  // namespace nv
