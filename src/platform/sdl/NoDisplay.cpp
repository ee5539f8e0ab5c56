/*
 * Builds the one-line message for a missing display from the environment values it is given. A
 * null and an empty value both count as not set, and each ending carries the hint about running
 * without a display.
 */
#include "platform/sdl/NoDisplay.h"

namespace nv {

namespace {

bool named(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string noDisplayMessage(const DisplayNames& names) {
    constexpr const char* kWithout = "; SDL_VIDEODRIVER=offscreen runs the program without one";
    const bool x11 = named(names.x11);
    const bool wayland = named(names.wayland);
    if (!x11 && !wayland) {
        return std::string("no display found (DISPLAY and WAYLAND_DISPLAY are not set)") + kWithout;
    }
    std::string message = "no display answers at ";
    if (x11) {
        message += "DISPLAY=";
        message += names.x11;
        message += " (no X server accepts a connection there)";
    }
    if (wayland) {
        if (x11) message += " nor at ";
        message += "WAYLAND_DISPLAY=";
        message += names.wayland;
        // A WAYLAND_DISPLAY starting with a slash is a full socket path, so XDG_RUNTIME_DIR is
        // blamed only for a relative name.
        message += named(names.runtimeDir) || names.wayland[0] == '/'
                       ? " (no Wayland compositor accepts a connection there)"
                       : " (XDG_RUNTIME_DIR, the folder of its socket, is not set)";
    }
    message += kWithout;
    return message;
}

}  // namespace nv
