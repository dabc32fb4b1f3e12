/*
 * Carries a paid purchase to its owner through the preference store. A Keep call writes the record
 * and saves it; the matching Deliver call grants the item, erases the record and saves again.
 * DeliverPending feeds records that outlived the process to the same Deliver calls, after checking
 * their ids. Contours and machines use separate keys with room for one purchase each, so a second
 * Keep before delivery replaces the first.
 */
#include "shops/shop_purchases.h"

#include <string>
#include <vector>

#include "analytics/statistic_jewelry.h"
#include "cutting/stones_configs.h"
#include "cutting/user_stones.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/list_encoding.h"
#include "player/saturating.h"
#include "polishing/polish_machine_logic.h"

namespace {

engine::IPreferences& Store() { return engine::Prefs(); }

}  // namespace

void ShopPurchases::KeepContour(int id) {
    Store().SetInt(PendingContourKey, id);
    Store().Save();
}

std::optional<int> ShopPurchases::PendingContour() {
    if (!Store().HasKey(PendingContourKey)) return std::nullopt;
    return Store().GetInt(PendingContourKey, -1);
}

void ShopPurchases::DeliverContour(int id) {
    cutting::UserStones::Instance().AddStone(id);
    // The event numbers contours from 1: id 0 is reported as 1.
    StatisticJewelry::UnlockEvent("Cuts", id + 1, 0);
    Store().SetInt(ShapesBoughtCountKey, SaturatingIncrement(Store().GetInt(ShapesBoughtCountKey, 0)));
    Store().DeleteKey(PendingContourKey);
    Store().Save();
}

void ShopPurchases::KeepMachine(Machine machine) {
    const std::vector<int> record{machine.id, machine.makeCurrent ? 1 : 0};
    Store().SetString(PendingMachineKey, ListEncoding::JoinCommaList(record));
    Store().Save();
}

// A record that does not parse, or has other than two numbers, comes back as id -1 instead of
// nullopt, so that DeliverPending logs and erases it. "7,1" gives machine 7, made current; "7"
// alone gives -1.
std::optional<ShopPurchases::Machine> ShopPurchases::PendingMachine() {
    if (!Store().HasKey(PendingMachineKey)) return std::nullopt;
    const auto record = ListEncoding::ParseCommaList(Store().GetString(PendingMachineKey));
    if (!record || record->size() != 2) return Machine{-1, false};
    return Machine{(*record)[0], (*record)[1] == 1};
}

void ShopPurchases::DeliverMachine(Machine machine) {
    PolishMachineLogic::AddMachineIdToUserOpened(machine.id);
    if (machine.makeCurrent) {
        PolishMachineLogic::SetUserCurPolishMachineId(machine.id);
        PolishMachineLogic::ActiveToolId = machine.id;
    }
    Store().DeleteKey(PendingMachineKey);
    Store().Save();
}

int ShopPurchases::DeliverPending() {
    int delivered = 0;
    if (auto contour = PendingContour()) {
        const int last = cutting::StonesConfigs::GetLastId();
        // The last contour is not sold, so its id is refused too: with a last id of 9, ids 0 to 8
        // are delivered.
        if (*contour < 0 || *contour >= last) {
            engine::LogError("Shop purchase names no contour: \"" + Store().GetString(PendingContourKey) +
                             "\" under " + PendingContourKey + "; dropped");
            Store().DeleteKey(PendingContourKey);
        } else {
            DeliverContour(*contour);
            ++delivered;
        }
    }
    if (auto machine = PendingMachine()) {
        // Id 0 is refused along with the -1 of an unreadable record.
        if (machine->id <= 0 || machine->id >= PolishMachineLogic::MaxOwnedTools) {
            engine::LogError("Shop purchase names no polishing machine: \"" + Store().GetString(PendingMachineKey) +
                             "\" under " + PendingMachineKey + "; dropped");
            Store().DeleteKey(PendingMachineKey);
        } else {
            DeliverMachine(*machine);
            ++delivered;
        }
    }
    if (delivered > 0) engine::Log("Shop purchase delivered after a restart");
    return delivered;
}
