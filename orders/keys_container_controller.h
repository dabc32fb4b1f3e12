// KeysContainerController: the keys counter of the HUD, three small key
// images: the first `count` lit, the rest dimmed. It is shown only while a
// main prize is left to win in a chest (the level header gives way to it
// then) and follows the count while enabled.
//
// Lifetimes: screen.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class KeysContainerController : public engine::ComponentOf<KeysContainerController> {
public:
    std::vector<engine::Ref<ui::Image>> keys;

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int count);

    int _subscription = 0;
};
