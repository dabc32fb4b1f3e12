// What a finished order offers: the bars' targets and which new-item popups
// follow the order-completed popup (the tool first, then the decoration).
#include "orders/unlock_offer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "orders/tools_progress_logic.h"
#include "orders/user_decors.h"
#include "tests/orders/orders_fixture.h"

namespace orders_test {
namespace {

using Popup = UnlockOffer::Popup;
using Popups = std::vector<Popup>;

// Each row is a player's whole situation, and the popups follow from the two bars read together.
// For "only the decoration bar full", two orders fill the tool bar, its stretch is ended, and the
// third order is 1 of 3 in the next one: 33.3, rounded up to 34. The same three orders fill the
// decoration bar, so NewDecor stands alone.
TEST_F(OrdersTest, TheFullBarsDecideTheNewItemPopups) {
    const struct {
        const char* name;
        int orders;             // orders finished by a new player
        bool toolStretchEnded;  // a new-tool popup ended the first stretch after order 2
        int ownedTools;         // of four; the last one is never a target
        const char* ownedDecors;
        int toolId, toolPercent, decorId;
        Popups popups;
    } cases[] = {
        {"both bars full: the tool first, then the decoration", 3, false, 1, "", 1, 100, 0, {Popup::NewTool, Popup::NewDecor}},
        {"only the tool bar full", 2, false, 1, "", 1, 100, 0, {Popup::NewTool}},
        {"only the decoration bar full", 3, true, 1, "0", 1, 34, 1, {Popup::NewDecor}},
        {"neither bar full", 1, false, 1, "", 1, 50, 0, {}},
        {"no tool left: the tool bar never leads on", 3, false, 3, "", -1, 0, 0, {Popup::NewDecor}},
        {"no decoration left", 3, false, 1, "0,1,2,3,4", 1, 100, -1, {Popup::NewTool}},
        {"nothing left at all", 3, false, 3, "4,3,2,1,0", -1, 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once per test, not once per row, so each row calls it again.
        SetUp();
        PolishMachineLogic& tools = MakeTools(4);
        // Starts at id 1, so a count of 1 adds nothing. With 3, tools 1 and 2 are added and toolId
        // is -1 even though tool 3 is not owned.
        for (int id = 1; id < c.ownedTools; ++id) PolishMachineLogic::AddMachineIdToUserOpened(id);
        MakeDecors(5);
        Store().SetString(UserDecors::UserDecorsKey, c.ownedDecors);
        // The orders are split because ending a stretch stores the level reached at that moment; a
        // row that sets toolStretchEnded needs at least 2 orders.
        FinishOrders(c.toolStretchEnded ? 2 : c.orders);
        if (c.toolStretchEnded) {
            ToolsProgressLogic::Instance().IncreaseIndices();
            FinishOrders(c.orders - 2);
        }

        const UnlockOffer offer = UnlockOffer::Read(&tools);
        EXPECT_EQ(offer.toolId, c.toolId);
        EXPECT_EQ(offer.toolPercent, c.toolPercent);
        EXPECT_EQ(offer.decorId, c.decorId);
        EXPECT_EQ(offer.Popups(), c.popups);
        // Depends on the targets alone, not on full bars: "neither bar full" has no popups, yet
        // something is still to be unlocked.
        EXPECT_EQ(UnlockOffer::AnythingToUnlock(&tools), c.toolId != -1 || c.decorId != -1);
    }
}

TEST_F(OrdersTest, TheDecorationBarReadsItsStretch) {
    MakeDecors(5);
    FinishOrders(2);
    const UnlockOffer offer = UnlockOffer::Read(nullptr);
    EXPECT_EQ(offer.toolId, -1) << "no tools catalogue, no tool offered";
    EXPECT_EQ(offer.decorValues, (std::array<int, 2>{2, 3}));
    EXPECT_FLOAT_EQ(offer.decorPrevFraction, 1.0f / 3);
    EXPECT_FLOAT_EQ(offer.DecorPercent(), 200.0f / 3);
    // Six orders now, twice the length of a stretch that nothing has ended.
    FinishOrders(4);
    EXPECT_FLOAT_EQ(UnlockOffer::Read(nullptr).DecorPercent(), 100.0f) << "capped at a full bar";
    EXPECT_TRUE(UnlockOffer::AnythingToUnlock(nullptr)) << "decorations are still to own";
}

}  // namespace
}  // namespace orders_test
