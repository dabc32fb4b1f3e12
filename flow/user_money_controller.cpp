#include "flow/user_money_controller.h"

#include <string>

#include "player/user_data.h"

void UserMoneyController::Start() {
    if (!_counting) Show(UserData::Instance().GetMoney());
}

void UserMoneyController::ShowCounting(int coins) {
    _counting = true;
    Show(coins);
}

void UserMoneyController::FollowBalance() {
    _counting = false;
    Show(UserData::Instance().GetMoney());
}

void UserMoneyController::OnEnable() {
    // OnEnable and OnDisable come in pairs, so this is the only live handler
    // of this label (a copied id from the original is overwritten here).
    _subscription = UserData::OnUserMoneyChanged->Subscribe([this](int money) {
        if (!_counting) Show(money);
    });
}

void UserMoneyController::OnDisable() {
    if (_subscription != 0) UserData::OnUserMoneyChanged->Unsubscribe(_subscription);
    _subscription = 0;
}

void UserMoneyController::Show(int money) {
    if (moneyText) moneyText->text = std::to_string(money);
}
