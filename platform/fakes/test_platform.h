// The platform of a new install for tests: an in-memory store (or the one
// given), the system clock, the default seed, no settings read, the default
// device facts and resource folder, SDKs and Java bridge that drop their
// calls. Install it with engine::Platform::Install(engine::TestPlatform()).
#pragma once

#include <memory>

#include "platform/memory_prefs.h"
#include "platform/platform.h"

namespace engine {

inline Platform TestPlatform(std::unique_ptr<IPreferences> store = std::make_unique<MemoryPreferences>()) {
    Platform platform;
    platform.prefs = std::move(store);
    return platform;
}

}  // namespace engine
