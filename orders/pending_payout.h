// PendingPayout: the settled total of a finished order, kept in the store
// from the moment the final screen shows it until it is credited. Continue
// credits it; should the final screen be left another way (the restart
// button, the process ending or being killed), the next level start credits
// it. Either way it is credited exactly once, a process killed in the middle
// of crediting included: before paying, the balance it pays onto is noted
// ("pending_payout_from"); a credit that finds the note and a different
// balance knows the coins were paid and only forgets them.
//
// Lifetimes: saved ("pending_payout"; absent when nothing is owed;
// "pending_payout_from" only while a credit is under way).
#pragma once

class PendingPayout {
public:
    static constexpr const char* PendingPayoutKey = "pending_payout";
    static constexpr const char* PaidFromKey = "pending_payout_from";

    // Keeps `coins` as the payout owed (replacing one already kept, as the
    // rewarded claim does when it triples the total).
    static void Keep(int coins);
    static bool IsPending();
    static int Amount();  // 0 when nothing is owed
    // Pays what is owed to the player and forgets it; returns the coins
    // paid (0 when nothing was owed). A stored negative amount is bad data:
    // it is logged and dropped unpaid.
    static int Credit();
};
