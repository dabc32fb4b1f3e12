// The tool and decoration stretches, order by order, as a new player
// finishes them; the popup that ends a stretch is stood in for by
// IncreaseIndices where it would open.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <cmath>

#include "orders/decors_progress_logic.h"
#include "orders/progress_stretch.h"
#include "orders/tools_progress_logic.h"
#include "orders/user_decors.h"
#include "tests/orders/orders_fixture.h"

namespace orders_test {
namespace {

TEST_F(OrdersTest, ToolStretchesOfTheWorkedExample) {
    const struct {
        int order;           // orders finished so far
        int percent, previous;
        bool popupOpens;     // the new-tool popup opens and ends the stretch
        int capIndex, since; // stored after this order
    } rows[] = {
        {1, 50, 0, false, 0, 0},
        {2, 100, 50, true, 1, 3},
        {3, 34, 0, false, 1, 3},   // ceiling of 33.3
        {4, 67, 33, false, 1, 3},  // ceiling of 66.7, previous rounded down
        {5, 100, 66, true, 1, 6},  // the last table entry repeats: the cap index stays 1
        {6, 34, 0, false, 1, 6},
    };
    ToolsProgressLogic& tools = ToolsProgressLogic::Instance();
    EXPECT_EQ(UserData::Instance().ProgressLevel(), 1) << "a new player starts at progress level 1";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.order);
        FinishOrders(1);
        EXPECT_EQ(tools.GetProgress(), r.percent);
        EXPECT_EQ(tools.GetPrevProgress(), r.previous);
        EXPECT_EQ(tools.IsFull(), r.percent == 100);
        if (r.popupOpens) tools.IncreaseIndices();
        EXPECT_EQ(Store().GetInt(ToolsProgressLogic::CapIndexKey), r.capIndex);
        EXPECT_EQ(Store().GetInt(ToolsProgressLogic::SinceKey), r.since);
    }
}

TEST_F(OrdersTest, AToolStretchNotEndedStaysFullWhileTheCountGrows) {
    ToolsProgressLogic& tools = ToolsProgressLogic::Instance();
    FinishOrders(2);
    EXPECT_EQ(tools.GetProgress(), 100);
    FinishOrders(3);  // no tool was left to offer, so no popup ended it
    EXPECT_EQ(tools.GetProgress(), 100);
    EXPECT_EQ(tools.GetPrevProgress(), 200) << "before the fifth order: 4 orders of 2";
}

TEST_F(OrdersTest, DecorationStretchesCountThreeOrdersEach) {
    const struct {
        int order;
        std::array<int, 2> values;
        float previous;
        bool popupOpens;
    } rows[] = {
        {1, {1, 3}, 0.0f, false},       {2, {2, 3}, 1.0f / 3, false}, {3, {3, 3}, 2.0f / 3, true},
        {4, {1, 3}, 0.0f, false},       {5, {2, 3}, 1.0f / 3, false}, {6, {3, 3}, 2.0f / 3, false},
        // No popup ended the stretch: the bar stays full, the previous
        // fraction goes past 1.
        {7, {3, 3}, 1.0f, false},       {8, {3, 3}, 4.0f / 3, false},
    };
    DecorsProgressLogic& decors = DecorsProgressLogic::Instance();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.order);
        FinishOrders(1);
        EXPECT_EQ(decors.GetValues(), r.values);
        EXPECT_FLOAT_EQ(decors.GetPrevProgress(), r.previous);
        EXPECT_EQ(decors.IsFull(), r.values[0] == r.values[1]);
        if (r.popupOpens) decors.IncreaseIndices();
    }
    EXPECT_EQ(Store().GetInt(DecorsProgressLogic::CapIndexKey), 0) << "one table entry: the cap index stays 0";
    EXPECT_EQ(Store().GetInt(DecorsProgressLogic::SinceKey, -1), 4);
}

TEST_F(OrdersTest, TheTwoStretchesKeepTheirOwnKeys) {
    FinishOrders(2);
    ToolsProgressLogic::Instance().IncreaseIndices();
    EXPECT_EQ(DecorsProgressLogic::Instance().GetValues(), (std::array<int, 2>{2, 3}));
    EXPECT_FALSE(Store().HasKey(DecorsProgressLogic::SinceKey));
    DecorsProgressLogic::Instance().IncreaseIndices();
    EXPECT_EQ(ToolsProgressLogic::Instance().GetProgress(), 0);
    EXPECT_EQ(Store().GetInt(ToolsProgressLogic::CapIndexKey), 1);
    EXPECT_EQ(Store().GetInt(DecorsProgressLogic::CapIndexKey), 0);
}

TEST_F(OrdersTest, DamagedStoredProgressStillGivesABarInRange) {
    Store().SetInt(ToolsProgressLogic::CapIndexKey, 7);    // past the table: its last entry
    Store().SetInt(ToolsProgressLogic::SinceKey, 9);       // after the current level
    Store().SetInt(DecorsProgressLogic::CapIndexKey, -4);  // before the table: its first entry
    FinishOrders(1);
    EXPECT_EQ(ToolsProgressLogic::Instance().GetProgress(), 0);
    EXPECT_EQ(ToolsProgressLogic::Instance().GetPrevProgress(), 0);
    EXPECT_EQ(DecorsProgressLogic::Instance().GetValues(), (std::array<int, 2>{1, 3}));
    ToolsProgressLogic::Instance().IncreaseIndices();
    EXPECT_EQ(Store().GetInt(ToolsProgressLogic::CapIndexKey), 7) << "an index past the table is not moved on";
}

// Stored values at the int limits: every bar stays in range (the previous
// tool progress may pass 100 but never turns negative), no step
// overflows (the sanitize preset runs this too), and a cap index at INT_MAX
// is not moved on.
TEST_F(OrdersTest, StoredProgressAtTheIntLimitsGivesABarInRange) {
    const char* keys[] = {UserData::ProgressLevelPref, ToolsProgressLogic::CapIndexKey, ToolsProgressLogic::SinceKey,
                          DecorsProgressLogic::CapIndexKey, DecorsProgressLogic::SinceKey};
    for (int stored : {INT_MAX, INT_MIN, -1}) {
        for (const char* key : keys) {
            for (const char* other : keys) Store().DeleteKey(other);
            Store().SetInt(key, stored);
            const int tool = ToolsProgressLogic::Instance().GetProgress();
            const int prevTool = ToolsProgressLogic::Instance().GetPrevProgress();
            EXPECT_TRUE(tool >= 0 && tool <= 100) << key << " = " << stored;
            EXPECT_GE(prevTool, 0) << key << " = " << stored;
            const auto decor = DecorsProgressLogic::Instance().GetValues();
            EXPECT_TRUE(decor[0] >= 0 && decor[0] <= decor[1]) << key << " = " << stored;
            DecorsProgressLogic::Instance().GetPrevProgress();
            ToolsProgressLogic::Instance().IncreaseIndices();
            DecorsProgressLogic::Instance().IncreaseIndices();
            if (stored == INT_MAX && std::string(key) == ToolsProgressLogic::CapIndexKey) {
                EXPECT_EQ(Store().GetInt(key), INT_MAX);
            }
        }
    }
}

TEST_F(OrdersTest, DecorationProgressIsEnabledWhileADecorationIsNotOwned) {
    EXPECT_FALSE(DecorsProgressLogic::Instance().IsEnabled()) << "no catalogue, nothing to head for";
    MakeDecors(3);
    EXPECT_TRUE(DecorsProgressLogic::Instance().IsEnabled());
    for (int id : {2, 0}) UserDecors::Instance().AddUnlockedDecor(id);
    EXPECT_TRUE(DecorsProgressLogic::Instance().IsEnabled());
    UserDecors::Instance().AddUnlockedDecor(1);
    EXPECT_FALSE(DecorsProgressLogic::Instance().IsEnabled());
}

}  // namespace
}  // namespace orders_test
