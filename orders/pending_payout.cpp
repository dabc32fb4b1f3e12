/*
 * Keeps one owed coin amount in the preferences store until it is paid onto the player's balance.
 * Two keys hold the state: the amount, written by Keep, and the balance before payment, written by
 * Credit. Credit writes that note, pays, then forgets both keys, so a later run can tell how far
 * an interrupted one got.
 */
#include "orders/pending_payout.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "player/storage.h"
#include "player/user_data.h"

void PendingPayout::Keep(int coins) {
    engine::Prefs().DeleteKey(PaidFromKey);  // a note left by an earlier credit is not about this payout
    Storage::SetInt(PendingPayoutKey, coins);
}

bool PendingPayout::IsPending() { return engine::Prefs().HasKey(PendingPayoutKey); }

int PendingPayout::Amount() { return IsPending() ? Storage::GetInt(PendingPayoutKey, 0) : 0; }

namespace {

void Forget() {
    engine::Prefs().DeleteKey(PendingPayout::PendingPayoutKey);
    engine::Prefs().DeleteKey(PendingPayout::PaidFromKey);
    engine::Prefs().Save();
}

}  // namespace

int PendingPayout::Credit() {
    if (!IsPending()) return 0;
    const int coins = Storage::GetInt(PendingPayoutKey, 0);
    if (coins < 0) {
        engine::LogError("PendingPayout: \"" + std::string(PendingPayoutKey) + "\" holds " + std::to_string(coins) +
                         "; nothing is paid");
        Forget();
        return 0;
    }
    UserData& user = UserData::Instance();
    const int balance = user.GetMoney();
    if (engine::Prefs().HasKey(PaidFromKey)) {
        // An earlier credit was cut short: the balance tells whether it paid.
        if (Storage::GetInt(PaidFromKey, balance) != balance) {
            engine::Log("PendingPayout: the owed " + std::to_string(coins) + " coins were paid before the game ended");
            Forget();
            return 0;
        }
    } else {
        // The note must be stored before UpdateMoney. With 30 owed on a balance of 100, a rerun
        // that finds 130 skips payment, while one that finds 100 pays.
        Storage::SetInt(PaidFromKey, balance);
    }
    user.UpdateMoney(coins);
    Forget();
    return coins;
}
