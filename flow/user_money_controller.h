// UserMoneyController: the coin label. It shows the player's balance when it
// starts and every new balance while it is enabled. While paid coins fly to
// it, it can count: it shows what it is told instead of the balance until
// it is told to follow the balance again.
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

    // Shows `coins` and stops following the balance.
    void ShowCounting(int coins);
    // Shows the balance and follows it again.
    void FollowBalance();
    bool counting() const { return _counting; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int money);

    int _subscription = 0;  // id in UserData::OnUserMoneyChanged while enabled
    bool _counting = false;  // shows a count, not the balance (screen only)
};
