// The SDL2 window: drawing the emulated screen, turning SDL key events into
// what a PC keyboard gives, playing queued tones as a square wave, and saving
// the screen as a picture.
#include "platform/sdl/SdlBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "image/Png.h"
#include "platform/Errors.h"
#include "platform/Pictures.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "screen/Display.h"
#include "screen/ShownScreen.h"
#include "text/Utf8.h"
#include "screen/VirtualScreen.h"
#include "platform/sdl/NoDisplay.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(NV_HAVE_XLIB)
#include <X11/Xatom.h>
#endif

namespace nv {

namespace {

constexpr int kWidth = VirtualScreen::kDisplayWidth;
constexpr int kHeight = VirtualScreen::kDisplayHeight;

// Room left around the window for its title bar and frame when the default
// size is chosen.
constexpr int kFrameAllowanceX = 16;
constexpr int kFrameAllowanceY = 48;

constexpr std::size_t kKeyBufferSize = 16;  // as a PC's keyboard buffer
constexpr int kPollsBeforeSleeping = 100;   // a wait loop has begun after this many
constexpr Uint64 kIdleWaitMs = 50;          // per poll while waiting with nothing to show
constexpr Uint64 kFrameMs = 16;             // at most about 60 pictures a second
constexpr Uint64 kPumpMs = 4;               // events looked at this often while busy
constexpr Uint64 kCloseSoundAfterMs = 1000; // the sound device is closed after this silence
constexpr Uint64 kNoteShownMs = 5000;       // a note in the title bar stays this long
constexpr int kScreenshotScale = 2;         // pictures are saved at 1280 x 960
constexpr double kMaxQueuedSeconds = 30;  // notes beyond this are dropped
constexpr std::int16_t kAmplitude = 6000;

std::string extended(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

struct Note {
    double hertz = 0;
    std::int64_t samples = 0;
};

// Runs f with standard error sent to /dev/null: the sound library prints its
// own diagnostics there while SDL looks for a device.
template <typename F>
auto quietly(F f) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    auto result = f();
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (null >= 0) ::close(null);
    return result;
}

// True when SDL_VIDEODRIVER names this driver (it may hold a list).
bool driverRequested(const char* driver) {
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (wanted == nullptr || driver == nullptr) return false;
    std::string list = wanted;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, end - start);
        if (strcasecmp(name.c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(NV_HAVE_XLIB)
// True when a window manager has announced itself on the display; without
// one nobody acts on a request for full screen.
bool windowManagerRunning(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = status == Success && data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}
#endif

bool isHeadlessDriver(const char* driver) {
    return driver != nullptr &&
           (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0);
}

}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;  // the 640 x 200 screen, drawn nearest
    SDL_Texture* scaled = nullptr;   // the screen enlarged by whole factors, drawn linear
    int scaledWidth = 0;
    int scaledHeight = 0;
    bool targets = false;
    bool headless = false;  // the offscreen or dummy driver, asked for
    std::string title;

    std::vector<std::uint32_t> rgb;
    std::uint64_t shownChange = ~std::uint64_t{0};
    std::uint32_t border = 0;       // the screen's border colour when last drawn
    std::uint32_t borderShown = 0;  // and as the window shows it
    Settings settings;              // as read at the start; night: night colours
    bool nightLetterDue = false;    // the text of an Alt+N press is still to come
    std::optional<std::filesystem::path> settingsFolder;
    bool dirty = true;  // the window needs drawing again
    int laidOutWidth = -1;  // the output size the picture was last laid out for
    int laidOutHeight = -1;
    Uint64 lastPresent = 0;
    Uint64 lastPump = 0;
    int emptyPolls = 0;
    bool quit = false;
    bool fullscreen = false;
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;  // before full screen
    bool screenshotWanted = false;
    Uint64 noteUntil = 0;  // when the title bar's note goes, 0 when none shows
    std::deque<std::string> keys;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* xDisplay = nullptr;  // watched directly while the program waits
#endif

    // The sound device is opened for the first note and closed again after a
    // second of silence, with the audio subsystem, so a silent program has no
    // audio thread at all.
    bool soundWanted = true;
    SDL_AudioDeviceID audio = 0;
    int sampleRate = 0;
    std::deque<Note> notes;  // shared with the audio thread: lock the device
    double phase = 0;
    std::atomic<Uint64> silentSince{0};  // when the queue ran dry, 0 while notes play

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() {
        closeSound();
        if (scaled != nullptr) SDL_DestroyTexture(scaled);
        if (picture != nullptr) SDL_DestroyTexture(picture);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void push(std::string key) {
        if (keys.size() < kKeyBufferSize) keys.push_back(std::move(key));
    }

    void toggleFullscreen() {
        fullscreen = !fullscreen;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(NV_HAVE_XLIB)
        if (xDisplay != nullptr && !windowManagerRunning(xDisplay)) {
            // With no window manager the window itself is moved over the
            // whole display and back, so its real size is what SDL reports.
            if (fullscreen) {
                SDL_GetWindowPosition(window, &windowedX, &windowedY);
                SDL_GetWindowSize(window, &windowedW, &windowedH);
                SDL_Rect bounds{0, 0, 0, 0};
                SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds);
                SDL_SetWindowPosition(window, bounds.x, bounds.y);
                SDL_SetWindowSize(window, bounds.w, bounds.h);
            } else {
                SDL_SetWindowSize(window, windowedW, windowedH);
                SDL_SetWindowPosition(window, windowedX, windowedY);
            }
            SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
            dirty = true;
            return;
        }
#endif
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
        dirty = true;
    }

    // Turns night colours on or off, draws the whole picture again in them,
    // and keeps the choice in the settings file; a failure to keep it is
    // said, and the session goes on.
    void toggleNight() {
        settings.night = !settings.night;
        shownChange = ~std::uint64_t{0};
        dirty = true;
        if (!settingsFolder) return;
        std::string problem;
        // Only the night's line is written; the other lines stay as they are.
        if (!saveSetting(settingsFolder, settings, "night", problem)) {
            std::cerr << "noctivisora: night colours not remembered: " << problem << '\n';
            showNote(title + " - no se pudo guardar el modo nocturno");
        }
    }

    // A note in the title bar for a few seconds.
    void showNote(const std::string& note) {
        SDL_SetWindowTitle(window, note.c_str());
        noteUntil = SDL_GetTicks64() + kNoteShownMs;
    }

    void keyDown(const SDL_Keysym& sym, bool repeated) {
        const SDL_Keycode k = sym.sym;
        const bool alt = (sym.mod & KMOD_ALT) != 0;
        const bool ctrl = (sym.mod & KMOD_CTRL) != 0;
        const bool altGr = (sym.mod & KMOD_MODE) != 0;
        nightLetterDue = false;
        if (((k == SDLK_RETURN || k == SDLK_KP_ENTER) && alt) || k == SDLK_F11) {
            // One toggle per press: a held key's repeats do not flip it again.
            if (!repeated) toggleFullscreen();
            return;
        }
        if (k == SDLK_n && alt && !ctrl && !altGr) {
            // The letter this press may also type is not the program's either.
            nightLetterDue = true;
            if (!repeated) toggleNight();
            return;
        }
        if (k == SDLK_PRINTSCREEN || (k == SDLK_s && ctrl && !alt)) {
            if (!repeated) screenshotWanted = true;
            return;
        }
        if (k >= SDLK_F1 && k <= SDLK_F10) {
            push(extended(scan::kF1 + static_cast<int>(k - SDLK_F1)));
            return;
        }
        // The keypad's keys move the cursor when Num Lock is off.
        const bool numLock = (sym.mod & KMOD_NUM) != 0;
        switch (k) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                push("\r");
                return;
            case SDLK_BACKSPACE:
                push("\b");
                return;
            case SDLK_ESCAPE:
                push("\x1B");
                return;
            case SDLK_TAB:
                push("\t");
                return;
            case SDLK_UP:
                push(extended(scan::kUp));
                return;
            case SDLK_DOWN:
                push(extended(scan::kDown));
                return;
            case SDLK_LEFT:
                push(extended(scan::kLeft));
                return;
            case SDLK_RIGHT:
                push(extended(scan::kRight));
                return;
            case SDLK_HOME:
                push(extended(scan::kHome));
                return;
            case SDLK_END:
                push(extended(scan::kEnd));
                return;
            case SDLK_PAGEUP:
                push(extended(scan::kPageUp));
                return;
            case SDLK_PAGEDOWN:
                push(extended(scan::kPageDown));
                return;
            case SDLK_INSERT:
                push(extended(scan::kInsert));
                return;
            case SDLK_DELETE:
                push(extended(scan::kDelete));
                return;
            case SDLK_F12:
                push(extended(scan::kF12));
                return;
            default:
                break;
        }
        if (numLock) return;
        switch (k) {
            case SDLK_KP_8:
                push(extended(scan::kUp));
                return;
            case SDLK_KP_2:
                push(extended(scan::kDown));
                return;
            case SDLK_KP_4:
                push(extended(scan::kLeft));
                return;
            case SDLK_KP_6:
                push(extended(scan::kRight));
                return;
            case SDLK_KP_7:
                push(extended(scan::kHome));
                return;
            case SDLK_KP_1:
                push(extended(scan::kEnd));
                return;
            case SDLK_KP_9:
                push(extended(scan::kPageUp));
                return;
            case SDLK_KP_3:
                push(extended(scan::kPageDown));
                return;
            case SDLK_KP_0:
                push(extended(scan::kInsert));
                return;
            case SDLK_KP_PERIOD:
                push(extended(scan::kDelete));
                return;
            default:
                break;
        }
    }

    // Typed text, one key per character (so "ñ" is one key).
    void textInput(const char* text) {
        std::string_view s(text);
        if (nightLetterDue) {
            nightLetterDue = false;
            if (s == "n" || s == "N") return;
        }
        std::size_t i = 0;
        while (i < s.size()) {
            const std::size_t n = nextCharacterOffset(s, i) - i;
            push(std::string(s.substr(i, n)));
            i += n;
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit = true;
                } else {
                    dirty = true;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                shownChange = ~std::uint64_t{0};
                dirty = true;
                break;
            case SDL_KEYDOWN:
                keyDown(e.key.keysym, e.key.repeat != 0);
                break;
            case SDL_TEXTINPUT:
                textInput(e.text.text);
                break;
            default:
                break;
        }
    }

    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) handle(e);
        lastPump = SDL_GetTicks64();
    }

    // Sleeps until an event arrives or ms have passed, then takes every event.
    // On X11 the display connection itself is watched, so a wait with
    // nothing happening costs one system call.
    void waitForEvents(Uint64 ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (xDisplay != nullptr) {
            const bool queued = reinterpret_cast<_XPrivDisplay>(xDisplay)->qlen > 0 ||
                                SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
            if (!queued && ms > 0) {
                pollfd watch{reinterpret_cast<_XPrivDisplay>(xDisplay)->fd, POLLIN, 0};
                const bool arrived = ::poll(&watch, 1, static_cast<int>(ms)) != 0;
                // Other sources (signals, input methods) are looked at once a frame.
                if (!arrived && SDL_GetTicks64() - lastPump < kFrameMs) return;
            }
            pump();
            return;
        }
#endif
        if (headless) {
            // These drivers have no event source to wait on.
            SDL_Delay(static_cast<Uint32>(ms));
            pump();
            return;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(ms)) != 0) handle(e);
        pump();
    }

    bool needsPresent(const VirtualScreen& screen) const {
        return dirty || screen.changeCount() != shownChange || screen.borderRgb() != border;
    }

    // How long a waiting poll may sleep: until the next frame when a changed
    // screen waits for it, otherwise the idle wait.
    Uint64 waitBudget(const VirtualScreen& screen) const {
        if (!needsPresent(screen)) return kIdleWaitMs;
        const Uint64 since = SDL_GetTicks64() - lastPresent;
        return since >= kFrameMs ? 0 : kFrameMs - since;
    }

    // Draws the screen if it changed or the window needs it, at most once a frame.
    void present(const VirtualScreen& screen, bool force) {
        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        if (outW != laidOutWidth || outH != laidOutHeight) dirty = true;
        const bool changed = screen.changeCount() != shownChange || screen.borderRgb() != border;
        if (!changed && !dirty) return;
        const Uint64 now = SDL_GetTicks64();
        if (!force && now - lastPresent < kFrameMs) return;
        if (changed) {
            renderShown(screen, settings.night, rgb);
            SDL_UpdateTexture(picture, nullptr, rgb.data(), kWidth * 4);
            shownChange = screen.changeCount();
            border = screen.borderRgb();
            borderShown = shownBorder(screen, settings.night);
        }
        draw(outW, outH);
        lastPresent = now;
        dirty = false;
    }

    // Lays the picture out for the output's present size: the largest 4:3
    // rectangle, centred in the border colour.
    void draw(int outW, int outH) {
        laidOutWidth = outW;
        laidOutHeight = outH;
        const PixelRect fit = fitFourByThree(outW, outH);
        SDL_Rect dst{fit.x, fit.y, std::max(1, fit.w), std::max(1, fit.h)};

        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(borderShown >> 16),
                               static_cast<Uint8>(borderShown >> 8),
                               static_cast<Uint8>(borderShown), 255);
        SDL_RenderClear(renderer);

        SDL_Texture* source = picture;
        if (targets) {
            // Whole-pixel enlargement first keeps every pixel square and
            // sharp; the smooth scaling only covers the last fraction.
            const int fx = std::clamp((dst.w + kWidth - 1) / kWidth, 1, 8);
            const int fy = std::clamp((dst.h + kHeight - 1) / kHeight, 1, 8);
            if (scaled == nullptr || scaledWidth != fx * kWidth || scaledHeight != fy * kHeight) {
                if (scaled != nullptr) SDL_DestroyTexture(scaled);
                scaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_TARGET, fx * kWidth, fy * kHeight);
                if (scaled != nullptr) SDL_SetTextureScaleMode(scaled, SDL_ScaleModeLinear);
                scaledWidth = fx * kWidth;
                scaledHeight = fy * kHeight;
            }
            if (scaled != nullptr && SDL_SetRenderTarget(renderer, scaled) == 0) {
                SDL_RenderCopy(renderer, picture, nullptr, nullptr);
                SDL_SetRenderTarget(renderer, nullptr);
                source = scaled;
            } else {
                targets = false;
                SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
            }
        }
        SDL_RenderCopy(renderer, source, nullptr, &dst);
        SDL_RenderPresent(renderer);
    }

    // Saves the screen, enlarged to 4:3, in the pictures folder under a
    // time-stamped name, and says so in the title bar for a few seconds.
    void saveScreenshot(const VirtualScreen& screen) {
        screenshotWanted = false;
        std::vector<std::uint32_t> shown;
        renderShown(screen, settings.night, shown);
        const std::vector<std::uint32_t> big = enlargeToFourByThree(shown, kScreenshotScale);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const std::filesystem::path folder = picturesFolder();
        // The name is claimed in one step (never a check and then an open), so
        // nothing planted at it, a dangling link included, is followed.
        std::filesystem::path file;
        const int error = createNumberedFile(
            folder, screenshotName(local),
            encodePng(kPictureWidth * kScreenshotScale, kPictureHeight * kScreenshotScale, big),
            file);
        std::string note;
        if (error == 0) {
            note = title + " - imagen guardada: " + file.string();
        } else {
            note = title + " - no se pudo guardar la imagen";
            std::cerr << "noctivisora: cannot write " << file.string() << ": "
                      << std::strerror(error) << '\n';
        }
        showNote(note);
    }

    // What a waiting program does between polls: a requested picture, the
    // title bar's note running out, the sound device closing after silence.
    void housekeeping(const VirtualScreen& screen) {
        if (screenshotWanted) saveScreenshot(screen);
        if (noteUntil != 0 && SDL_GetTicks64() >= noteUntil) {
            SDL_SetWindowTitle(window, title.c_str());
            noteUntil = 0;
        }
        const Uint64 quietSince = silentSince.load();
        if (audio != 0 && quietSince != 0 &&
            SDL_GetTicks64() - quietSince >= kCloseSoundAfterMs) {
            closeSound();
        }
    }

    void noSound(const char* why) {
        soundWanted = false;
        std::cerr << "noctivisora: no sound (" << why << "); the program runs silently\n";
    }

    // Opens the sound device if it is not open; false when there is none.
    bool openSound() {
        if (audio != 0) return true;
        if (!soundWanted) return false;
        if (quietly([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0) {
            noSound(SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;  // about 23 ms: a prompt beep
        want.callback = &Impl::fill;
        want.userdata = this;
        audio = quietly([&] {
            return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        });
        if (audio == 0) {
            const std::string why = SDL_GetError();
            quietly([] {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return 0;
            });
            noSound(why.c_str());
            return false;
        }
        sampleRate = have.freq;
        phase = 0;
        silentSince = 0;
        SDL_PauseAudioDevice(audio, 0);
        return true;
    }

    void closeSound() {
        if (audio == 0) return;
        quietly([this] {
            SDL_CloseAudioDevice(audio);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        });
        audio = 0;
        notes.clear();
    }

    void queue(double hertz, double seconds) {
        if (seconds <= 0) {
            // A note of no length silences what is playing, as on a PC.
            if (audio == 0) return;
            SDL_LockAudioDevice(audio);
            notes.clear();
            SDL_UnlockAudioDevice(audio);
            return;
        }
        if (!openSound()) return;
        SDL_LockAudioDevice(audio);
        std::int64_t queued = 0;
        for (const Note& n : notes) queued += n.samples;
        const auto samples = static_cast<std::int64_t>(std::llround(seconds * sampleRate));
        if (queued + samples <= static_cast<std::int64_t>(kMaxQueuedSeconds * sampleRate)) {
            notes.push_back({hertz, samples});
            silentSince = 0;
        }
        SDL_UnlockAudioDevice(audio);
    }

    // Fills the sound device's buffer from the note queue.
    static void SDLCALL fill(void* user, Uint8* stream, int length) {
        Impl& self = *static_cast<Impl*>(user);
        const int count = length / static_cast<int>(sizeof(std::int16_t));
        for (int i = 0; i < count; ++i) {
            std::int16_t value = 0;
            while (!self.notes.empty() && self.notes.front().samples <= 0) self.notes.pop_front();
            if (!self.notes.empty()) {
                Note& note = self.notes.front();
                // Frequencies a PC speaker cannot give are rests.
                if (note.hertz >= 37 && note.hertz < 32767) {
                    value = self.phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
                    self.phase += note.hertz / self.sampleRate;
                    if (self.phase >= 1) self.phase -= std::floor(self.phase);
                }
                --note.samples;
            }
            SDL_memcpy(stream + static_cast<std::size_t>(i) * sizeof value, &value, sizeof value);
        }
        if (self.notes.empty() && self.silentSince.load() == 0) {
            self.silentSince = SDL_GetTicks64();
        }
    }
};

SdlBackend::SdlBackend() : SdlBackend(Options{}) {}

SdlBackend::SdlBackend(const Options& options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.title = options.title;
    m.soundWanted = options.sound;
    m.settings = options.settings;
    m.settingsFolder = options.settingsFolder;
    SDL_SetMainReady();
    // The software renderer draws this small picture with two threads and a
    // few megabytes; the GPU driver would bring many more of both.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, options.gpu ? "1" : "0");
    if (!options.gpu) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Unless a driver is asked for, SDL tries each in turn, and those that
    // find no server print their own complaints (Wayland's about
    // XDG_RUNTIME_DIR); the message below says what was tried instead.
    const bool driverAsked = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    const int initialised = driverAsked ? SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) : quietly([] {
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    });
    const DisplayNames names{SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"),
                             SDL_getenv("XDG_RUNTIME_DIR")};
    if (initialised != 0) {
        if (!driverAsked) throw std::runtime_error(noDisplayMessage(names));
        throw std::runtime_error(std::string("cannot open the display: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (isHeadlessDriver(driver)) {
        if (!driverRequested(driver)) throw std::runtime_error(noDisplayMessage(names));
        m.headless = true;
    }

    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1024, 768};
    const PixelRect size =
        windowSizeFor(usable.w - kFrameAllowanceX, usable.h - kFrameAllowanceY);
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m.window == nullptr) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    SDL_SetWindowMinimumSize(m.window, kPictureWidth / 2, kPictureHeight / 2);
    if (options.gpu) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
    if (m.renderer == nullptr) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (m.renderer == nullptr) {
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    m.targets = SDL_RenderTargetSupported(m.renderer) == SDL_TRUE;
    m.picture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  kWidth, kHeight);
    if (m.picture == nullptr) {
        throw std::runtime_error(std::string("cannot create the screen: ") + SDL_GetError());
    }
    SDL_SetTextureScaleMode(m.picture, m.targets ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_StartTextInput();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m.window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        m.xDisplay = info.info.x11.display;
    }
#endif
}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::nightColours() const { return impl_->settings.night; }

std::string SdlBackend::pollKey(const VirtualScreen& screen) {
    Impl& m = *impl_;
    if (m.emptyPolls >= kPollsBeforeSleeping) {
        // The program is in a wait loop: give the processor back until an
        // event comes, the next frame is due, or the idle wait has passed.
        m.waitForEvents(m.waitBudget(screen));
        m.housekeeping(screen);
    } else if (SDL_GetTicks64() - m.lastPump >= kPumpMs) {
        m.pump();
        if (m.screenshotWanted) m.saveScreenshot(screen);
    }
    if (m.quit) throw ProgramExit{0};
    m.present(screen, false);
    if (!m.keys.empty()) {
        std::string key = std::move(m.keys.front());
        m.keys.pop_front();
        m.emptyPolls = 0;
        return key;
    }
    ++m.emptyPolls;
    return {};
}

void SdlBackend::pause(const VirtualScreen& screen, int ms) {
    Impl& m = *impl_;
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 0));
    for (;;) {
        m.pump();
        if (m.quit) throw ProgramExit{0};
        m.present(screen, false);
        m.housekeeping(screen);
        const Uint64 now = SDL_GetTicks64();
        if (now >= end) break;
        m.waitForEvents(std::min(end - now, m.waitBudget(screen)));
    }
}

void SdlBackend::tone(double hertz, double ticks) {
    impl_->queue(hertz, ticks / kTicksPerSecond);
}

void SdlBackend::beep() {
    impl_->queue(800, 0.25);
}

void SdlBackend::reportError(const VirtualScreen& screen, const std::string& text) {
    (void)text;  // already on the screen and on standard error
    Impl& m = *impl_;
    m.pump();
    m.keys.clear();
    m.dirty = true;
    while (!m.quit && m.keys.empty()) {
        m.present(screen, true);
        m.housekeeping(screen);
        m.waitForEvents(kIdleWaitMs);
    }
}

}  // namespace nv
