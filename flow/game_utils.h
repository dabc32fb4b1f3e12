// Pointer-over-interface tests and the game's vibration shortcut.
//
// The pointer is the engine's mouse-style pointer (a touch counts as the
// primary button). The tests ask the UI system of the engine they are given,
// so components pass their own engine().
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class InputUtils {
public:
    // The pointer is over a user-interface element, or any current touch is.
    static bool IsPointerUnderUI(engine::Engine& engine);
};

class InputUtilsExt {
public:
    // Every user-interface element under the pointer, top-most first.
    static std::vector<ui::RaycastResult> GetUIElementsUnderPointer(engine::Engine& engine);
};

class GameUtils {
public:
    static constexpr int VibrationMilliseconds = 100;

    // True when some element under the pointer is tagged
    // "StopsWorldInteractions": a press there must not act on the world.
    static bool IgnoreWorldInteractions(engine::Engine& engine);
    // A short vibration, if the game's vibration switch is on.
    static void Vibrate();
};
