/*
 * Hands out the current Platform's preference store, creating an in-memory one on first use.
 */
#include "platform/prefs.h"

#include "platform/memory_prefs.h"
#include "platform/platform.h"

namespace engine {

IPreferences& Prefs() {
    auto& store = Platform::Current().prefs;
    if (!store) store = std::make_unique<MemoryPreferences>();
    return *store;
}

}  // namespace engine
