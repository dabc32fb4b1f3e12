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

}  // namespace
}  // namespace orders_test
