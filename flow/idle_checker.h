// Idle detection for the screens.
//
// IdleChecker: one component on a screen drives process-wide events. Every
// fixed step a touch keeps the player active; after more than
// IdleSecondsLimit seconds without one, OnUserIdle is raised, and again
// after every further limit of idleness.
//
// AfkChecker: per component, raises onUserAfk once when the pointer has been
// left alone for afkTimeout seconds and onUserAction once at the next touch.
//
// Lifetimes: IdleChecker's events and counters are process-wide (a process
// reset clears them); AfkChecker's state belongs to its screen.
#pragma once

#include "platform/engine.h"

class IdleChecker : public engine::ComponentOf<IdleChecker> {
public:
    template <class V>
    void Fields(V&) {}
    static inline engine::ProcessLocal<engine::Event<>> OnUserIdle;
    static inline engine::ProcessLocal<engine::Event<>> OnUserActive;

    static void IdleSecondsLimit(float seconds) { _idleSecondsLimit = seconds; }
    static float idleTime() { return _idleTime; }

    void FixedUpdate() override;

private:
    static inline engine::ProcessLocal<float> _idleTime{0.0f};         // seconds without a touch
    static inline engine::ProcessLocal<float> _idleSecondsLimit{5.0f}; // seconds
};

class AfkChecker : public engine::ComponentOf<AfkChecker> {
public:
    float afkTimeout = 5;  // seconds without input before onUserAfk

    template <class V>
    void Fields(V& v) {
        v("afkTimeout", afkTimeout);
    }
    engine::Event<> onUserAfk;
    engine::Event<> onUserAction;

    void AfkTimeout(float seconds) { afkTimeout = seconds; }
    bool isAfk() const { return _isAfk; }

    void Start() override;
    void Update() override;

private:
    float _lastActionTime = 0;  // engine time of the last input, seconds
    bool _isAfk = false;
};
