// ShopPurchases: a shop purchase from the moment it is paid until its item
// is the player's. The coins are taken when the highlight sweep (contours) or
// the random opening (machines) begins and the item is given when it ends;
// the item chosen is kept in the store before the coins are taken, so that a
// purchase that was paid for is delivered whatever happens in between: the
// shop finishes it at once when it is closed, the tab is left or the screen
// unloads, and the next start finishes it if the process ended meanwhile.
// Delivering forgets the record, so each purchase is delivered once.
//
// Lifetimes: saved ("shop_pending_contour": the contour id;
// "shop_pending_machine": "id,current" with current 1 when the machine is
// made the current one; absent when nothing is owed). Also writes
// "shapes_bought_count" (contours bought in the shop).
#pragma once

#include <optional>

class ShopPurchases {
public:
    static constexpr const char* PendingContourKey = "shop_pending_contour";
    static constexpr const char* PendingMachineKey = "shop_pending_machine";
    static constexpr const char* ShapesBoughtCountKey = "shapes_bought_count";

    struct Machine {
        int id = 0;
        bool makeCurrent = false;
    };

    // ---- contours ----
    static void KeepContour(int id);
    static std::optional<int> PendingContour();
    // Gives contour `id`, reports the unlock, counts the purchase and
    // forgets the record.
    static void DeliverContour(int id);

    // ---- polishing machines ----
    static void KeepMachine(Machine machine);
    static std::optional<Machine> PendingMachine();
    // Opens the machine (and makes it current when asked) and forgets the record.
    static void DeliverMachine(Machine machine);

    // Delivers whatever an earlier run paid for and did not get; returns the
    // number of purchases delivered. A record that names no item is logged
    // and dropped.
    static int DeliverPending();
};
