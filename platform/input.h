// Pointer and key input in mouse style. A touch is the same single pointer.
//
// The runner feeds raw state changes at any time (SetPointer, SetKey); they
// are queued and the engine latches them once at the start of every frame.
// Each frame applies at most one press or release per button, so a press and
// a release that both arrive between two frames are seen as "down" in one
// frame and "up" in the next; Down and Up are true for exactly one frame.
// Positions are pixels with the origin at the bottom left and y up.
#pragma once

#include <array>
#include <deque>

#include "platform/math.h"

namespace engine {

enum class KeyCode {
    None, Escape, Return, Space, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Stationary;
};

class Input {
public:
    // Game side: the state latched for the current frame. Only button 0 (the
    // primary button, or the touch) exists; other buttons read as released.
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    Vector3 mousePosition() const { return {position_.x, position_.y, 0.0f}; }
    // Pointer movement since the last frame, pixels.
    Vector2 mouseDelta() const { return position_ - previousPosition_; }
    // 1 while the pointer is pressed, and in the frame it is released.
    int touchCount() const { return held_ || up_ ? 1 : 0; }
    Touch GetTouch(int index) const;

    bool GetKeyDown(KeyCode key) const { return Slot(key).down; }
    bool GetKey(KeyCode key) const { return Slot(key).held; }
    bool GetKeyUp(KeyCode key) const { return Slot(key).up; }
    bool anyKeyDown() const;

    // Runner side. Takes effect at the next Latch.
    void SetPointer(Vector2 position, bool pressed);
    void MovePointer(Vector2 position);  // position only, pressed state unchanged
    void SetKey(KeyCode key, bool pressed);

    // Called by the engine at the start of each frame.
    void Latch();
    // Forgets all state and queued changes (pointer released, no key held).
    void Reset();

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct PointerEvent {
        Vector2 position;
        bool pressed;
        bool changesState;  // false: a move
    };
    struct KeyEvent {
        KeyCode key;
        bool pressed;
    };
    const KeyState& Slot(KeyCode key) const;

    // Latched state of the current frame.
    bool held_ = false, down_ = false, up_ = false;
    Vector2 position_, previousPosition_;
    std::array<KeyState, static_cast<int>(KeyCode::Count)> keys_{};
    // Raw changes waiting for the next frames.
    std::deque<PointerEvent> pointerQueue_;
    bool queuedPressed_ = false;  // pressed state after the last queued event
    std::deque<KeyEvent> keyQueue_;
    std::array<bool, static_cast<int>(KeyCode::Count)> queuedKeys_{};
};

}  // namespace engine
