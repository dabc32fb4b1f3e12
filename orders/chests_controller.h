// ChestsController: opens the chest popup (an inactive object of the game
// screen) for the keys manager.
//
// Lifetimes: screen.
#pragma once

#include "platform/engine.h"

class ChestsController : public engine::ComponentOf<ChestsController> {
public:
    engine::Ref<engine::GameObject> chestPopup;

    template <class V>
    void Fields(V& v) {
        v("chestPopup", chestPopup);
    }

    // Activates the popup; false when there is none.
    bool ShowPopup() {
        if (!chestPopup) return false;
        chestPopup->SetActive(true);
        return true;
    }
};
