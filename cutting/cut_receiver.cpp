/*
 * Keeps one receiver pointer with the alive token of its lifetime object; once that token reads
 * false, Instance() gives null and Register() can refill the slot.
 */
#include "cutting/cut_receiver.h"

#include "platform/process_state.h"

namespace cutting {
// A new process starts without a cut step.
ICutReceiver::Slot& ICutReceiver::TheSlot() {
    static engine::ProcessLocal<Slot> slot;
    return slot;
}

ICutReceiver* ICutReceiver::Instance() {
    Slot& slot = TheSlot();
    return slot.alive && *slot.alive ? slot.receiver : nullptr;
}

bool ICutReceiver::Register(ICutReceiver& receiver, const engine::Object& lifetime) {
    // Registering the holder again returns true but keeps its first lifetime token.
    if (Instance()) return Instance() == &receiver;
    TheSlot() = Slot{&receiver, lifetime.aliveToken()};
    return true;
}

void ICutReceiver::Unregister(const ICutReceiver& receiver) {
    Slot& slot = TheSlot();
    if (slot.receiver == &receiver) slot = Slot{};
}

}  // namespace cutting
