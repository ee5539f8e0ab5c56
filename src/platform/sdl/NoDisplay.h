// What the window says when it finds no display to open.
#pragma once

#include <string>

namespace nv {

// The displays the environment names: each null or empty when not set.
struct DisplayNames {
    const char* x11 = nullptr;          // DISPLAY
    const char* wayland = nullptr;      // WAYLAND_DISPLAY
    const char* runtimeDir = nullptr;   // XDG_RUNTIME_DIR, where Wayland's sockets are
};

// The one-line reason no window could be opened: that no display is named,
// or which display was named and did not answer.
std::string noDisplayMessage(const DisplayNames& names);

}  // namespace nv
