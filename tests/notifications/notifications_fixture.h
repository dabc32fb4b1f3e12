// Every notifications test starts as a new process on a new install with the
// recording notifications service and a wall clock fixed at a chosen local
// moment.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/fakes/recording_notifications.h"
#include "platform/fakes/test_platform.h"
#include "platform/log.h"
#include "platform/process_state.h"

namespace notifications_test {

using namespace std::chrono;

// 2026-03-10 00:00:00 UTC, a Tuesday.
inline const sys_days kDay = sys_days{year{2026} / March / 10};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Platform platform = engine::TestPlatform();
        auto service = std::make_unique<engine::RecordingNotifications>();
        fake = service.get();
        platform.notifications = std::move(service);
        engine::Platform::Install(std::move(platform));
        SetLocalNow(kDay + hours(10));
        engine::Logger::ClearRecords();
    }
    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();
        engine::Platform::Install(engine::TestPlatform());
    }

    // The clock reads `local` on the local wall clock, `offset` ahead of UTC.
    static void SetLocalNow(sys_time<seconds> local, seconds offset = hours(3)) {
        engine::Clock::SetFixed(local - offset, offset);
    }

    // A new process on the same device: the engine and the manager go, the
    // platform's service (the "device") keeps its reminders.
    void NewProcess() {
        engine_.reset();
        engine::ProcessState::ResetAll();
        fake->ClearCalls();
    }

    engine::Engine& Engine() {
        if (!engine_) engine_ = std::make_unique<engine::Engine>();
        return *engine_;
    }

    // A component T on a new object, started by one frame when `start`.
    template <class T>
    T& Make(const char* name, bool start = true) {
        T* made = nullptr;
        {
            auto scope = Engine().BeginBuild();
            made = &Engine().CreateObject(name).template AddComponent<T>();
        }
        if (start) Engine().Step(1.0f / 60.0f);
        return *made;
    }

    engine::RecordingNotifications* fake = nullptr;  // owned by the platform

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace notifications_test
