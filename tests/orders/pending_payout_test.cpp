// The payout kept between the final screen and its credit.
#include "orders/pending_payout.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "tests/orders/orders_fixture.h"

namespace orders_test {
namespace {

TEST_F(OrdersTest, APendingPayoutIsCreditedOnce) {
    UserData::Instance().SetMoney(5);
    EXPECT_FALSE(PendingPayout::IsPending());
    EXPECT_EQ(PendingPayout::Credit(), 0);
    EXPECT_EQ(UserData::Instance().GetMoney(), 5);

    PendingPayout::Keep(47);
    PendingPayout::Keep(141);  // the claim tripled it
    EXPECT_EQ(PendingPayout::Amount(), 141);
    EXPECT_EQ(PendingPayout::Credit(), 141);
    EXPECT_EQ(PendingPayout::Credit(), 0);
    EXPECT_EQ(UserData::Instance().GetMoney(), 146);
    EXPECT_FALSE(Store().HasKey(PendingPayout::PendingPayoutKey));
}

TEST_F(OrdersTest, ANegativePendingPayoutIsDroppedUnpaid) {
    UserData::Instance().SetMoney(5);
    Store().SetInt(PendingPayout::PendingPayoutKey, -30);
    EXPECT_EQ(PendingPayout::Credit(), 0);
    EXPECT_EQ(UserData::Instance().GetMoney(), 5);
    EXPECT_FALSE(PendingPayout::IsPending());
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "\"pending_payout\" holds -30"));
}

// A credit cut short by the process ending, at each point between its
// writes: the next credit pays the owed coins if, and only if, they were not
// paid yet.
TEST_F(OrdersTest, ACreditCutShortPaysExactlyOnceOnTheNextCredit) {
    struct Case {
        const char* endedAfter;
        bool noted;   // the balance was noted
        bool paid;    // the coins reached the balance
        int balance;  // then
    };
    const Case cases[] = {
        {"nothing", false, false, 5},
        {"the note", true, false, 5},
        {"the payment", true, true, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endedAfter);
        UserData::Instance().SetMoney(c.balance);
        Store().SetInt(PendingPayout::PendingPayoutKey, 40);
        if (c.noted) Store().SetInt(PendingPayout::PaidFromKey, 5);
        else Store().DeleteKey(PendingPayout::PaidFromKey);

        EXPECT_EQ(PendingPayout::Credit(), c.paid ? 0 : 40);
        EXPECT_EQ(UserData::Instance().GetMoney(), 45);
        EXPECT_FALSE(Store().HasKey(PendingPayout::PendingPayoutKey));
        EXPECT_FALSE(Store().HasKey(PendingPayout::PaidFromKey));
        EXPECT_EQ(PendingPayout::Credit(), 0);
        EXPECT_EQ(UserData::Instance().GetMoney(), 45);
    }
}

TEST_F(OrdersTest, ANewPayoutIsNotMistakenForOnePaidBefore) {
    // A note left behind (the process ended after the payout was forgotten
    // but before the note was) must not stop the next order's payout.
    UserData::Instance().SetMoney(100);
    Store().SetInt(PendingPayout::PaidFromKey, 7);
    PendingPayout::Keep(30);
    EXPECT_EQ(PendingPayout::Credit(), 30);
    EXPECT_EQ(UserData::Instance().GetMoney(), 130);
}

}  // namespace
}  // namespace orders_test
