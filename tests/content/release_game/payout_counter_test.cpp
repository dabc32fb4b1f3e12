// The paid coins fly from the final screen to the money counter, and the
// counter counts the payout up as they land: it neither shows the new
// balance before the first coin has flown nor jumps when the next order
// loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/final_screen_controller.h"
#include "flow/money_progress.h"
#include "orders/pending_payout.h"
#include "platform/ui.h"
#include "player/user_data.h"
#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

TEST_F(ReleaseGameTest, TheCounterCountsThePayoutUpAsTheCoinsLand) {
    UserData::Instance().SetMoney(40);
    Load();
    MoneyProgress::moneyEarned = 60;
    GameController::CurGemIndex = 0;
    gc().ShowAndHideObjects(gc().finalObjects);
    Step(2);
    auto* final = E().FindObjectOfType<FinalScreenController>();
    ASSERT_NE(final, nullptr);
    ASSERT_EQ(PendingPayout::Amount(), 60);
    const auto* amount = E().Find("GameUI/TopBar/Coins/Amount")->GetComponent<ui::Text>();
    auto shown = [&] { return std::stoi(amount->text); };
    EXPECT_EQ(shown(), 40);

    ASSERT_TRUE(final->continueButton->Press());
    Step();
    EXPECT_EQ(UserData::Instance().GetMoney(), 100) << "paid at once";
    std::vector<int> seen{shown()};
    EXPECT_EQ(seen.front(), 40) << "the counter waits for the coins";
    ASSERT_TRUE(final->coinBurst);
    const bool landed = StepUntil(
        [&] {
            seen.push_back(shown());
            return !final->coinBurst->playing();
        },
        6.0f);
    ASSERT_TRUE(landed) << "the coins never landed";
    for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]) << "the count goes back";
    int between = 0;
    for (int v : seen) between += v > 40 && v < 100;
    EXPECT_GE(between, 3) << "the count rises with the landings";
    EXPECT_EQ(seen.back(), 100);
    // The next screen (after the popups, if any) shows the same balance.
    E().LoadScreen(content::kGameScreen);
    Step(2);
    EXPECT_EQ(std::stoi(E().Find("GameUI/TopBar/Coins/Amount")->GetComponent<ui::Text>()->text), 100);
}

}  // namespace
}  // namespace release_game_test
