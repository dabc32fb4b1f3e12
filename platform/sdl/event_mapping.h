// SDL events -> engine input and application notifications. Private to
// platform/sdl.
#pragma once

#include <SDL.h>

#include <functional>
#include <string_view>

#include "platform/input.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

// The engine key for an SDL key, KeyCode::None for keys the engine does not know.
KeyCode MapKey(SDL_Keycode key);

// What the mapping keeps between events.
struct EventState {
    int windowWidth = 1, windowHeight = 1;      // window size in SDL's units
    int drawableWidth = 1, drawableHeight = 1;  // drawing surface in pixels
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
    bool minimized = false;
    std::function<void(std::string_view)> textSink;  // typed text, UTF-8
    std::function<void()> resized;                   // after the sizes changed
};

// A point of the window (SDL's units, origin top left) in screen pixels
// (origin bottom left, y up).
Vector2 ToScreenPixels(const EventState& state, float windowX, float windowY);

// Applies one event to the engine.
void ApplyEvent(Engine& engine, const SDL_Event& event, EventState& state);

}  // namespace engine::sdl
