// Option 2, identify the object under the circle: the user moves a small
// circle over the chart and the first object under it is named.
#pragma once

#include "options/IdentifyPieces.h"
#include "state/Program.h"

namespace nv {

// The movable circle with the picture that is put by exclusive-or.
struct CircleCursor : CirclePosition {
    ScreenBlock cursorImage;
};

}  // namespace nv
