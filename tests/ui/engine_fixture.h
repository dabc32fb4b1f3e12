// A fresh engine per test, with the process-wide state of a new process and
// an empty log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"

class WithEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Logger::ClearRecords();
        engine::Random::Shared().Seed(engine::Random::kDefaultSeed);
        e = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        e.reset();
        engine::ProcessState::ResetAll();
    }

    void Frame() { e->Step(0.02f); }
    int Logged(engine::LogLevel level, const char* text) const { return engine::Logger::Count(level, text); }

    std::unique_ptr<engine::Engine> e;
};
