#include "orders/pending_payout.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "player/storage.h"
#include "player/user_data.h"

void PendingPayout::Keep(int coins) { Storage::SetInt(PendingPayoutKey, coins); }

bool PendingPayout::IsPending() { return engine::Prefs().HasKey(PendingPayoutKey); }

int PendingPayout::Amount() { return IsPending() ? Storage::GetInt(PendingPayoutKey, 0) : 0; }

int PendingPayout::Credit() {
    if (!IsPending()) return 0;
    const int coins = Storage::GetInt(PendingPayoutKey, 0);
    // Forgotten before it is paid: a process ending between the two writes
    // loses one payout rather than paying it twice.
    engine::Prefs().DeleteKey(PendingPayoutKey);
    engine::Prefs().Save();
    if (coins < 0) {
        engine::LogError("PendingPayout: \"" + std::string(PendingPayoutKey) + "\" holds " + std::to_string(coins) +
                         "; nothing is paid");
        return 0;
    }
    UserData::Instance().UpdateMoney(coins);
    return coins;
}
