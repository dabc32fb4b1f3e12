// Every player test starts as a new process on a new install: process-wide
// state reset, an empty recording store installed, the log emptied, and the
// system clock and an unseeded shared random source.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/clock.h"
#include "platform/fakes/recording_prefs.h"
#include "platform/fakes/test_platform.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/process_state.h"
#include "platform/random.h"

class FreshInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        auto store = std::make_unique<engine::RecordingPreferences>();
        prefs = store.get();
        engine::Platform::Install(engine::TestPlatform(std::move(store)));
        engine::Logger::ClearRecords();
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        engine::Platform::Install(engine::TestPlatform());
    }

    int ErrorsLogged(const char* text) const { return engine::Logger::Count(engine::LogLevel::Error, text); }

    engine::RecordingPreferences* prefs = nullptr;  // owned by engine::Prefs()
};
