// Latching of queued pointer and key changes, one press or release per frame.
#include "platform/input.h"

namespace engine {

// Only index 0 can hold a touch; another index gives a default Touch. A press or release outranks
// movement in the same frame.
Touch Input::GetTouch(int index) const {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    t.position = position_;
    t.deltaPosition = position_ - previousPosition_;
    if (down_) t.phase = TouchPhase::Began;
    else if (up_) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.SqrMagnitude() > 0.0f) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::anyKeyDown() const {
    if (down_) return true;
    for (const auto& k : keys_)
        if (k.down) return true;
    return false;
}

// Zero and out-of-range keys read a shared state that is never pressed.
const Input::KeyState& Input::Slot(KeyCode key) const {
    static const KeyState none{};
    int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(KeyCode::Count) ? keys_[i] : none;
}

void Input::SetPointer(Vector2 position, bool pressed) {
    // Compared with the state after all queued events, not with held_, which lags behind until
    // Latch catches up.
    pointerQueue_.push_back({position, pressed, pressed != queuedPressed_});
    queuedPressed_ = pressed;
}

void Input::MovePointer(Vector2 position) { pointerQueue_.push_back({position, queuedPressed_, false}); }

void Input::SetKey(KeyCode key, bool pressed) {
    int i = static_cast<int>(key);
    if (i <= 0 || i >= static_cast<int>(KeyCode::Count)) return;
    // Drops repeats, so the queue holds only real changes for each key.
    if (queuedKeys_[i] == pressed) return;
    queuedKeys_[i] = pressed;
    keyQueue_.push_back({key, pressed});
}

void Input::Latch() {
    // Saved before the queue is read, so deltaPosition covers all moves taken in this frame.
    previousPosition_ = position_;
    down_ = up_ = false;
    // Moves up to and including the first press or release; later events wait
    // for the following frames.
    while (!pointerQueue_.empty()) {
        PointerEvent e = pointerQueue_.front();
        pointerQueue_.pop_front();
        position_ = e.position;
        // A press and release queued together are spread out: this Latch reports the press, the
        // next one the release.
        if (e.changesState) {
            held_ = e.pressed;
            (e.pressed ? down_ : up_) = true;
            break;
        }
    }

    for (auto& k : keys_) k.down = k.up = false;
    std::array<bool, static_cast<int>(KeyCode::Count)> changed{};
    std::deque<KeyEvent> later;
    while (!keyQueue_.empty()) {
        KeyEvent e = keyQueue_.front();
        keyQueue_.pop_front();
        int i = static_cast<int>(e.key);
        // Each key takes one change per frame, and further ones are kept in order. With A down, A
        // up, B down queued, A and B go down now and A comes up next frame.
        if (changed[i]) {
            later.push_back(e);
            continue;
        }
        changed[i] = true;
        KeyState& k = keys_[i];
        k.held = e.pressed;
        (e.pressed ? k.down : k.up) = true;
    }
    keyQueue_ = std::move(later);
}

// Held keys and the pointer are let go without reporting a release. The queued states are cleared
// too, so the next press counts as a change.
void Input::Reset() {
    held_ = down_ = up_ = false;
    position_ = previousPosition_ = {};
    keys_ = {};
    pointerQueue_.clear();
    queuedPressed_ = false;
    keyQueue_.clear();
    queuedKeys_ = {};
}

}  // namespace engine
