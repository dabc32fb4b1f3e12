#include "platform/prefs.h"

#include "platform/memory_prefs.h"

namespace engine {

namespace {

// The process-wide store; created in memory on first use when nobody installed one.
std::unique_ptr<IPreferences>& Slot() {
    static std::unique_ptr<IPreferences> store;
    return store;
}

}  // namespace

IPreferences& Prefs() {
    auto& store = Slot();
    if (!store) store = std::make_unique<MemoryPreferences>();
    return *store;
}

// Installing nothing (nullptr) falls back to a fresh in-memory store on next use.
void SetPrefs(std::unique_ptr<IPreferences> store) { Slot() = std::move(store); }

}  // namespace engine
