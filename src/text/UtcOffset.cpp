#include "text/UtcOffset.h"

#include <cstdio>
#include <cstdlib>

namespace nv {

std::string isoOffset(int offset) {
    const int size = std::abs(offset);
    const char sign = offset < 0 ? '-' : '+';
    char text[16];
    if (size % 60 != 0) {
        std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", sign, size / 3600, size % 3600 / 60,
                      size % 60);
    } else {
        std::snprintf(text, sizeof text, "%c%02d:%02d", sign, size / 3600, size % 3600 / 60);
    }
    return text;
}

std::string utcOffsetLabel(int offset) {
    const int size = std::abs(offset);
    std::string text = std::string("UTC") + (offset < 0 ? "-" : "+") + std::to_string(size / 3600);
    char part[8];
    if (size % 3600 != 0) {
        std::snprintf(part, sizeof part, ":%02d", size % 3600 / 60);
        text += part;
    }
    if (size % 60 != 0) {
        std::snprintf(part, sizeof part, ":%02d", size % 60);
        text += part;
    }
    return text;
}

}  // namespace nv
