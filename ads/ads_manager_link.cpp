/*
 * Keeps one process-wide slot with the registered manager and its owner's alive flag, which
 * Instance checks before handing the pointer out.
 */
#include "ads/ads_manager_link.h"

#include <memory>

#include "platform/process_state.h"

namespace AdsModule {
namespace {

struct Registration {
    IAdsManager* manager = nullptr;
    // Shared, so it can still be read after the owner is destroyed.
    std::shared_ptr<bool> alive;  // the owner's alive flag
};

// A new process has no manager registered.
Registration& Slot() {
    static engine::ProcessLocal<Registration> slot;
    return slot;
}

}  // namespace

IAdsManager* AdsManagerLink::Instance() {
    Registration& slot = Slot();
    if (slot.manager && slot.alive && *slot.alive) return slot.manager;
    return nullptr;
}

void AdsManagerLink::Register(IAdsManager& manager, const engine::Object& owner) {
    if (Instance()) return;
    Slot() = {&manager, owner.aliveToken()};
}

void AdsManagerLink::Unregister(const IAdsManager& manager) {
    // Compares addresses, so a manager that never won the slot cannot empty it.
    if (Slot().manager == &manager) Slot() = {};
}

}  // namespace AdsModule
