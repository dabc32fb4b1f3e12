/*
 * Two independent idle detectors: one accumulates step time and raises shared events, the other
 * compares timestamps and raises its own events only when its state flips.
 */
#include "flow/idle_checker.h"

void IdleChecker::FixedUpdate() {
    const engine::Input& input = engine().input();
    if (input.touchCount() > 0) {
        _idleTime = 0;
        OnUserActive->Invoke();
    } else {
        _idleTime += engine().deltaTime();
    }
    if (input.GetMouseButtonDown(0)) OnUserActive->Invoke();
    if (_idleTime > _idleSecondsLimit) {
        _idleTime = 0;
        OnUserIdle->Invoke();
    }
}

void AfkChecker::Start() {
    // Idleness counts from the moment the checker starts, not from the start
    // of the application.
    _lastActionTime = engine().time();
}

void AfkChecker::Update() {
    const engine::Input& input = engine().input();
    const float now = engine().time();
    if (input.GetMouseButton(0) || input.touchCount() > 0) {
        _lastActionTime = now;
        // The flag changes after the event, so a handler that reads isAfk() still sees the old
        // state, here and below.
        if (_isAfk) onUserAction.Invoke();
        _isAfk = false;
    } else if (now - _lastActionTime >= afkTimeout) {
        if (!_isAfk) onUserAfk.Invoke();
        _isAfk = true;
    }
}
