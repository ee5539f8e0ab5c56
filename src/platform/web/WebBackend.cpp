// The page's side of the program: drawing, keys, waits, tones and files,
// through a small bridge to the page's script (page.js, "noctivisoraPage").
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/Errors.h"
#include "platform/Snapshot.h"
#include "text/Utf8.h"
#include "screen/VirtualScreen.h"

// The bridge. Keys travel as numbers: a code point for an ordinary key, the
// negated scan code for an extended one, 0 for none.
EM_JS(void, nv_page_present, (const std::uint8_t* rgba, int bytes, std::uint32_t border,
                              const char* text), {
    noctivisoraPage.present(HEAPU8.subarray(rgba, rgba + bytes), border, UTF8ToString(text));
});
EM_JS(int, nv_page_next_key, (), { return noctivisoraPage.nextKey(); });
// The next step of the virtual clock: 0 none, 1 key (code in *value), 2 wait
// (ms in *value), 3 snapshot (name in name).
EM_JS(int, nv_page_next_step, (int* value, char* name, int size), {
    const step = noctivisoraPage.nextStep();
    if (!step) return 0;
    HEAP32[value >> 2] = step.value | 0;
    stringToUTF8(step.name || "", name, size);
    return step.kind;
});
EM_ASYNC_JS(void, nv_page_wait_for_input, (int ms), {
    await noctivisoraPage.waitForInput(ms);
});
EM_JS(void, nv_page_set_state, (const char* state, std::int32_t clock), {
    noctivisoraPage.setState(UTF8ToString(state), clock);
});
EM_JS(void, nv_page_tone, (double hertz, double seconds), {
    noctivisoraPage.tone(hertz, seconds);
});
EM_JS(void, nv_page_log, (const char* line), { noctivisoraPage.log(UTF8ToString(line)); });
EM_JS(void, nv_page_snapshot, (const char* name), {
    noctivisoraPage.snapshotTaken(UTF8ToString(name));
});

namespace nv {

namespace {

std::string extended(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

// A key from the page as inkey gives it: UTF-8 for an ordinary key.
std::string keyText(int code) {
    if (code < 0) return extended(-code);
    const auto c = static_cast<std::uint32_t>(code);
    std::string s;
    appendUtf8(s, c);
    return s;
}

}  // namespace

WebBackend::WebBackend(bool virtualClock)
    : virtualClock_(virtualClock), startTime_(emscripten_get_now()) {
    lastYield_ = startTime_;
    nv_page_set_state("running", 0);
}

std::int64_t WebBackend::now() const {
    if (virtualClock_) return clock_;
    return static_cast<std::int64_t>(emscripten_get_now() - startTime_);
}

void WebBackend::record(const std::string& what) {
    nv_page_log((std::to_string(now()) + ' ' + what).c_str());
}

void WebBackend::present(const VirtualScreen& screen, bool always) {
    if (!always && screen.changeCount() == shownChange_ && screen.borderRgb() == shownBorder_) {
        return;
    }
    const Snapshot shot = takeSnapshot(screen);
    std::vector<std::uint8_t> rgba(shot.rgb.size() * 4);
    for (std::size_t i = 0; i < shot.rgb.size(); ++i) {
        rgba[4 * i] = static_cast<std::uint8_t>(shot.rgb[i] >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(shot.rgb[i] >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(shot.rgb[i]);
        rgba[4 * i + 3] = 255;
    }
    nv_page_present(rgba.data(), static_cast<int>(rgba.size()), screen.borderRgb(),
                    shot.text().c_str());
    shownChange_ = screen.changeCount();
    shownBorder_ = screen.borderRgb();
}

// --- real time ----------------------------------------------------------------

std::string WebBackend::realPoll(const VirtualScreen& screen) {
    const int code = nv_page_next_key();
    if (code != 0) {
        if (emptyPolls_ >= kPollsBeforeWaiting) nv_page_set_state("running", 0);
        emptyPolls_ = 0;
        return keyText(code);
    }
    if (++emptyPolls_ >= kPollsBeforeWaiting) {
        // The program is in a wait loop: show the screen and sleep until a
        // key arrives (or a while has passed).
        present(screen);
        if (emptyPolls_ == kPollsBeforeWaiting) {
            nv_page_set_state("waiting", static_cast<std::int32_t>(now()));
        }
        nv_page_wait_for_input(kIdleWakeMs);
        lastYield_ = emscripten_get_now();
    } else if (emscripten_get_now() - lastYield_ > 50) {
        // A long stretch of work with polls: let the page breathe.
        present(screen);
        emscripten_sleep(0);
        lastYield_ = emscripten_get_now();
    }
    return {};
}

// --- virtual clock ------------------------------------------------------------

void WebBackend::fetchSteps() {
    for (;;) {
        int value = 0;
        char name[128] = {};
        const int kind = nv_page_next_step(&value, name, sizeof name);
        if (kind == 0) return;
        ScriptStep step;
        if (kind == 1) {
            step.kind = ScriptStep::Kind::Key;
            step.key = keyText(value);
        } else if (kind == 2) {
            step.kind = ScriptStep::Kind::Wait;
            step.ms = std::max(value, 0);
        } else {
            step.kind = ScriptStep::Kind::Snap;
            step.name = name;
        }
        steps_.push_back(std::move(step));
    }
}

void WebBackend::takeDueSteps(const VirtualScreen& screen) {
    fetchSteps();
    const StepActions actions{[this, &screen](const std::string& name) {
                                  record("snap " + name);
                                  present(screen, true);
                                  nv_page_snapshot(name.c_str());
                              },
                              [this](const std::string& what) { record(what); }};
    while (!steps_.empty() && takeStepIfDue(steps_.front(), clock_, stepBase_, buffer_, actions)) {
        steps_.pop_front();
    }
}

// With no step left, the clock may not move: the next step could fall due
// at any moment from now on. The program waits here, the page idle.
void WebBackend::holdUntilNextStep(const VirtualScreen& screen) {
    present(screen);
    nv_page_set_state("held", static_cast<std::int32_t>(clock_));
    while (steps_.empty()) {
        nv_page_wait_for_input(kIdleWakeMs);
        takeDueSteps(screen);
    }
    nv_page_set_state("running", static_cast<std::int32_t>(clock_));
}

std::string WebBackend::pollKey(const VirtualScreen& screen) {
    if (!virtualClock_) return realPoll(screen);
    for (;;) {
        takeDueSteps(screen);
        if (!buffer_.empty()) {
            std::string key = std::move(buffer_.front());
            buffer_.pop_front();
            return key;
        }
        if (!steps_.empty()) break;
        holdUntilNextStep(screen);
    }
    ++clock_;
    return {};
}

void WebBackend::pause(const VirtualScreen& screen, int ms) {
    if (!virtualClock_) {
        present(screen);
        if (emptyPolls_ >= kPollsBeforeWaiting) nv_page_set_state("running", 0);
        emptyPolls_ = 0;
        emscripten_sleep(static_cast<unsigned>(std::max(ms, 0)));
        lastYield_ = emscripten_get_now();
        return;
    }
    takeDueSteps(screen);
    for (int i = 0; i < ms; ++i) {
        if (i > 0) takeDueSteps(screen);
        if (steps_.empty()) holdUntilNextStep(screen);
        ++clock_;
    }
}

// --- sound, files, the end ------------------------------------------------------

void WebBackend::tone(double hertz, double ticks) {
    record(toneEvent(hertz, ticks));
    nv_page_tone(hertz, ticks / kTicksPerSecond);
}

void WebBackend::beep() {
    record("beep");
    nv_page_tone(800, 0.25);
}

void WebBackend::logEvent(const std::string& what) {
    record(what);
    constexpr std::string_view kWrite = "write ";
    if (writeHook_ && what.rfind(kWrite, 0) == 0) writeHook_(what.substr(kWrite.size()));
}

void WebBackend::finish(const VirtualScreen& screen) {
    if (finished_) return;
    finished_ = true;
    record("snap final");
    record("end");
    present(screen, true);
    nv_page_snapshot("final");
}

void WebBackend::programEnded(const VirtualScreen& screen) {
    finish(screen);
}

void WebBackend::reportError(const VirtualScreen& screen, const std::string& text) {
    (void)text;  // already on the screen and on standard error
    record("error");
    // On the virtual clock the run ends with the report, as the replay's does.
    if (virtualClock_) return;
    // The report stays until a key is pressed.
    present(screen, true);
    nv_page_set_state("waiting", static_cast<std::int32_t>(now()));
    while (nv_page_next_key() != 0) {
    }
    while (nv_page_next_key() == 0) nv_page_wait_for_input(kIdleWakeMs);
}

}  // namespace nv
