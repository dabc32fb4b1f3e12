// ICutReceiver: what the cut-line input and the grinder contacts need from
// the cut step's controller, which lives in a later layer. The controller
// implements it and registers itself when it is created; the first receiver
// registered stays in use until the object given as its lifetime dies.
#pragma once

#include <memory>

#include "platform/engine.h"

namespace cutting {

class ICutReceiver {
public:
    virtual ~ICutReceiver() = default;

    // One accepted cut line: a point on the cutting plane and its normal,
    // world space.
    virtual void OnLineDrawn(engine::Vector3 anchorPoint, engine::Vector3 normalDirection) = 0;
    // The grinder touched the ordered shape.
    virtual void OnReferenceCollision() = 0;
    // The rough shell being cut ("stone") and the ordered shape under it
    // ("stoneReference"); null while there is none.
    virtual engine::GameObject* GetStone() const = 0;
    virtual engine::GameObject* GetStoneReference() const = 0;

    // The receiver in use, or null.
    static ICutReceiver* Instance();
    // Makes `receiver` the one in use while `lifetime` lives, unless another
    // live receiver is registered already. Returns whether it took the slot.
    static bool Register(ICutReceiver& receiver, const engine::Object& lifetime);
    // Frees the slot if `receiver` holds it.
    static void Unregister(const ICutReceiver& receiver);

private:
    struct Slot {
        ICutReceiver* receiver = nullptr;
        std::shared_ptr<bool> alive;
    };
    static Slot& TheSlot();
};

}  // namespace cutting
