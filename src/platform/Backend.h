// A host that gives the keys and shows the screen through one connection,
// so one object is both its Input and its Output: the window (SdlBackend:
// its events bring the keys, the resizes and the night switch) and the page
// (WebBackend: its keyboard, canvas and clock). HeadlessBackend is one too,
// for convenience: the replay's ScriptedKeys with the ReplayRecord stamped
// by their clock. A Platform takes such a host whole, or an Input and an
// Output apart (NullHost.h for the programs with neither).
#pragma once

#include "platform/Input.h"
#include "platform/Output.h"

namespace nv {

class Backend : public Input, public Output {};

}  // namespace nv
