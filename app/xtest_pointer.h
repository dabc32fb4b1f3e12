// The autoplay bot's pointer as real input (--xtest). Each press, move and
// release is sent to the X server as a fake mouse event (the XTest
// extension) aimed at the game's own window, and comes back like a mouse's:
// through the server, SDL's event queue and the event mapping into the
// engine's input. A windowed autoplay run then plays the way a person at the
// window would, input path and all (see scripts/window-play.sh).
#pragma once

#include "app/autoplay.h"

namespace engine {
class Engine;
}

namespace app {

// True when this build can send XTest events (libXtst was found).
bool XTestBuilt();

// An output that connects on its first change to the display of the window
// whose GL context is current (the game's, once RunWindowed has opened it).
// When it cannot (no XTest in the build, SDL not on X11, a server without the
// extension) it logs why once and quits the engine, so the run fails plainly
// instead of playing through some other path.
PointerOutput XTestPointerOutput(engine::Engine& engine);

}  // namespace app
