// A host that gives the keys and shows the screen through one connection,
// so one object is both its Input and its Output: the window
// (SdlBackend: its events bring keys, resizes and the night switch), the
// page (WebBackend: its keyboard, canvas and clock) and the replay
// (HeadlessBackend: the script's keys, snapshot points and end share one
// virtual clock). A Platform takes such a host whole or an Input and a
// Output apart (NullHost.h for the programs with neither).
#pragma once

#include "platform/Output.h"
#include "platform/Input.h"

namespace nv {

class Backend : public Input, public Output {};

}  // namespace nv
