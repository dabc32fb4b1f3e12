// The game's loop in the browser: the browser's frame callback
// (emscripten_set_main_loop, no blocking loop) pumps SDL's events, steps the
// engine by the time that passed (at most 0.1 s) and draws into the page's
// canvas with WebGL 2 through the desktop window's SDL and GLES code.
//
// The canvas fills the page; its drawing buffer is its CSS size times the
// device pixel ratio (SDL's high-DPI window), and follows the page's size.
// Touches arrive as SDL finger events, so a touch is the pointer as on a
// phone. Escape and the browser's back button are the back key.
//
// A driver (the autoplay bot) looks at the game after the frame's events and
// before its step, as in the headless runner: what it queues is taken in
// that same step, and the next look sees its effect.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine.h"
#include "platform/window.h"

namespace engine::web {

// Opens the canvas and starts the loop, which owns the engine from then on
// and runs for the page's life; returns at once (main may return, the page
// goes on). The engine does not live on main's stack: leaving main through
// emscripten's simulated endless loop would run its destructor under
// WebAssembly exceptions. Returns 1 when the canvas could not be opened
// (logged), else 0.
// `driver`, when given, is called before every step until it returns false.
int RunInBrowser(std::unique_ptr<Engine> engine, const WindowOptions& window,
                 std::function<bool(Engine&)> driver = {});

}  // namespace engine::web
