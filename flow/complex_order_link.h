// IComplexOrder: what the steps below the orders layer ask of the complex
// ("VIP") order in progress: whether this level belongs to one, which stone
// its current slot takes, and a new stone for that slot when the contour
// picker changes it. The complex-order controller of the game screen
// implements it and registers itself when it is created; the first one
// registered stays in use until the object given as its lifetime dies.
// Without one every level is an ordinary order.
#pragma once

#include <memory>

#include "platform/engine.h"

class IComplexOrder {
public:
    virtual ~IComplexOrder() = default;

    virtual bool IsComplexOrder() const = 0;
    // The stone id of the current slot.
    virtual int CurrentGemId() const = 0;
    virtual void ChangeOrderCurrentStone(int stoneId) = 0;

    // The one in use, or null.
    static IComplexOrder* Instance();
    // Answers for an absent controller: ordinary orders only.
    static bool InComplexOrder() { return Instance() && Instance()->IsComplexOrder(); }
    static bool Register(IComplexOrder& order, const engine::Object& lifetime);
    static void Unregister(const IComplexOrder& order);

private:
    struct Slot {
        IComplexOrder* order = nullptr;
        std::shared_ptr<bool> alive;
    };
    static Slot& TheSlot();
};
