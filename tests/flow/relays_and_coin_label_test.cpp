/*
 * Checks small components that react to something outside themselves: relays that act on named
 * animation events, and the coin label that follows the player's balance. The relay tests call the
 * event handler directly, so no animation has to play. The label test goes through the shared
 * balance event, which the label listens to while it is enabled.
 */
#include <gtest/gtest.h>

#include "flow/animation_events.h"
#include "flow/user_money_controller.h"
#include "player/user_data.h"
#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

class RelaysTest : public FlowScreenTest {};

TEST_F(RelaysTest, ThePraiseTextHidesItselfAtTheEndOfItsAnimation) {
    engine::GameObject& praise = E().CreateObject("GreatTextImage");
    auto& relay = praise.AddComponent<GreatTextEvents>();
    // An event with another name must be ignored, or the praise would vanish too early.
    relay.OnAnimationEvent(AnimationEventNamed("SomethingElse"));
    EXPECT_TRUE(praise.activeSelf());
    relay.OnAnimationEvent(AnimationEventNamed(GreatTextEvents::AnimationEnd));
    EXPECT_FALSE(praise.activeSelf());
}

TEST_F(RelaysTest, RelaysWithoutTheirControllersDoNothing) {
    // No order screen or stone controller exists here, so both relays must cope with a missing
    // target without logging an error.
    engine::GameObject& o = E().CreateObject("Relays");
    o.AddComponent<CharacterContainerEvents>().OnAnimationEvent(AnimationEventNamed(CharacterContainerEvents::WalkFinished));
    o.AddComponent<StoneContainerAnimEvents>().OnAnimationEvent(AnimationEventNamed(StoneContainerAnimEvents::ObjectsConnected));
    EXPECT_EQ(Logged(engine::LogLevel::Error, ""), 0);
}

TEST_F(RelaysTest, TheCoinLabelFollowsTheBalanceWhileEnabled) {
    UserData::Instance().SetMoney(120);
    engine::Transform& canvas = Canvas(E(), "Canvas");
    engine::GameObject& coins = UI(E(), "Coins", canvas);
    auto& label = Label(E(), "MoneyText", coins.transform(), "?");
    {
        auto scope = E().BeginBuild();
        coins.AddComponent<UserMoneyController>().moneyText = &label;
    }
    harness->Step();
    EXPECT_EQ(label.text, "120");

    UserData::Instance().UpdateMoney(38);
    // 120 + 38, shown at once without another step.
    EXPECT_EQ(label.text, "158");

    coins.SetActive(false);
    // The balance is now 160, but the disabled label keeps 158.
    UserData::Instance().UpdateMoney(2);
    EXPECT_EQ(label.text, "158");

    // Enabled again it follows once more, through one handler only.
    coins.SetActive(true);
    UserData::Instance().SetMoney(7);
    EXPECT_EQ(label.text, "7");
    // A second handler would mean that disabling left the old one behind.
    EXPECT_EQ(UserData::OnUserMoneyChanged->HandlerCount(), 1);
}

}  // namespace
}  // namespace flow_screens_test
