/*
 * Keeps one registered controller per process together with a token that tells whether its owner
 * still lives.
 */
#include "flow/complex_order_link.h"

#include "platform/process_state.h"

IComplexOrder::Slot& IComplexOrder::TheSlot() {
    // A new process starts without a complex-order controller.
    static engine::ProcessLocal<Slot> slot;
    return slot.value();
}

IComplexOrder* IComplexOrder::Instance() {
    Slot& slot = TheSlot();
    // The token is tested before the pointer is handed out, so a dead controller reads as null.
    return slot.alive && *slot.alive ? slot.order : nullptr;
}

bool IComplexOrder::Register(IComplexOrder& order, const engine::Object& lifetime) {
    // Registering the current holder again succeeds; a rival gets false.
    if (Instance()) return Instance() == &order;
    TheSlot() = Slot{&order, lifetime.aliveToken()};
    return true;
}

void IComplexOrder::Unregister(const IComplexOrder& order) {
    Slot& slot = TheSlot();
    if (slot.order == &order) slot = Slot{};
}
