// UIClickHandler: turns a pointer click on any interface element into the
// event onClick, which the scene wires to what the click should do.
//
// Lifetimes: screen.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace BaseModule {

class UIClickHandler : public engine::ComponentOf<UIClickHandler>, public ui::IPointerClickHandler {
public:
    engine::Event<> onClick;

    void OnPointerClick(ui::PointerEventData& data) override {
        (void)data;
        onClick.Invoke();
    }
};

}  // namespace BaseModule
