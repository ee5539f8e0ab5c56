// The browser page as Input and Output: the screen goes to a <canvas>, keys
// come from the page's keyboard events, tones go to Web Audio, and every wait
// yields to the browser (the program's loops are suspended with Asyncify and
// resumed by a timer or a key), so an idle prompt costs almost nothing.
//
// With the virtual clock (a switch of the page, for tests) time passes as in
// the replay: 1 ms for every poll that finds no key plus the length of every
// pause. The page then hands over steps instead of bare keys (a typed key, a
// wait, a snapshot point), taken by the replay's rule (takeStepIfDue). Whenever the page has no step left the program is held
// where it is, with its clock stopped, until the page gives the next one; so
// a run shows the same screens at the same moments as the replay of the same
// steps, however fast the browser and the test are.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/Backend.h"
#include "platform/KeyScript.h"

namespace nv {

class WebBackend : public Backend {
public:
    static constexpr int kPollsBeforeWaiting = 100;  // a wait loop has begun after this many
    static constexpr int kIdleWakeMs = 1000;         // a waiting program looks around this often

    explicit WebBackend(bool virtualClock);

    std::string pollKey(const VirtualScreen& screen) override;
    void pause(const VirtualScreen& screen, int ms) override;
    void tone(double hertz, double ticks) override;
    void beep() override;
    void logEvent(const std::string& what) override;
    void programEnded(const VirtualScreen& screen) override;
    void reportError(const VirtualScreen& screen, const std::string& text) override;

    // Called with the name of every file the program has written and put in place.
    void setWriteHook(std::function<void(const std::string& name)> hook) {
        writeHook_ = std::move(hook);
    }

private:
    // Shows the screen if it changed since it was last shown (or always).
    void present(const VirtualScreen& screen, bool always = false);
    void record(const std::string& what);
    std::int64_t now() const;

    std::string realPoll(const VirtualScreen& screen);
    void fetchSteps();
    void takeDueSteps(const VirtualScreen& screen);
    void holdUntilNextStep(const VirtualScreen& screen);
    void finish(const VirtualScreen& screen);

    bool virtualClock_;
    std::uint64_t shownChange_ = ~std::uint64_t{0};
    std::uint32_t shownBorder_ = 0;
    int emptyPolls_ = 0;
    double lastYield_ = 0;
    double startTime_ = 0;
    bool finished_ = false;
    std::function<void(const std::string&)> writeHook_;

    // virtual clock
    std::deque<ScriptStep> steps_;
    std::deque<std::string> buffer_;
    std::int64_t clock_ = 0;
    std::int64_t stepBase_ = 0;
};

}  // namespace nv
