/*
 * Keeps one process-wide slot pairing the screen pointer with its lifetime token, so a screen
 * whose token has turned false reads as null and no longer blocks a new registration.
 */
#include "flow/game_screen.h"

#include "platform/process_state.h"

IGameScreen::Slot& IGameScreen::TheSlot() {
    // A new process starts without a game screen.
    static engine::ProcessLocal<Slot> slot;
    return slot.value();
}

IGameScreen* IGameScreen::Instance() {
    Slot& slot = TheSlot();
    return slot.alive && *slot.alive ? slot.screen : nullptr;
}

bool IGameScreen::Register(IGameScreen& screen, const engine::Object& lifetime) {
    // Registering the current screen again succeeds but keeps its first lifetime token.
    if (Instance()) return Instance() == &screen;
    TheSlot() = Slot{&screen, lifetime.aliveToken()};
    return true;
}

void IGameScreen::Unregister(const IGameScreen& screen) {
    Slot& slot = TheSlot();
    if (slot.screen == &screen) slot = Slot{};
}
