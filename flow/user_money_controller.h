// UserMoneyController: the coin label. It shows the player's balance when it
// starts and every new balance while it is enabled.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class UserMoneyController : public engine::ComponentOf<UserMoneyController> {
public:
    engine::Ref<ui::Text> moneyText;

    template <class V>
    void Fields(V& v) {
        v("moneyText", moneyText);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int money);

    int _subscription = 0;  // id in UserData::OnUserMoneyChanged while enabled
};
