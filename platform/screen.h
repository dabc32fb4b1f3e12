// Facts about the window the game draws into, in pixels. The runner keeps them
// current (window resizes); defaults are a portrait phone screen.
#pragma once

#include "platform/math.h"

namespace engine {

struct Screen {
    int width = 720;    // pixels
    int height = 1280;  // pixels
    float dpi = 320.0f; // dots per inch of the display
    // The part of the screen not covered by notches or system bars; an empty
    // rect means the whole screen.
    Rect safeAreaOverride{};

    Vector2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
    Rect safeArea() const {
        return safeAreaOverride.width > 0 && safeAreaOverride.height > 0
                   ? safeAreaOverride
                   : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
};

}  // namespace engine
