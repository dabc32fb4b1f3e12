// The whole ad paths of an order on the real game screen, for each way a
// sandbox ad can go (watched to the end, closed early, failing to play) and
// with the ads turned off (no rotation address):
//   - a rewarded ad asked for directly through the ads manager link is
//     answered exactly once;
//   - on the cut step a press on a locked rewarded slot of the contour
//     picker plays the ad, and only a watched one gives the slot's contour;
//     the picker's ad slots are usable again afterwards;
//   - on the final screen the claim triples the payout only when watched;
//   - the next order asks for its interstitial;
// each with its "Ads" reports (AppMetrica) beside the mediator's "mopub"
// ones and the tracker's ad lines in analytics.jsonl.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_manager_link.h"
#include "flow/final_screen_controller.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "orders/order_completed_popup.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "tests/scenarios/ads/ad_scenario.h"

namespace AdsModule {
// Names an answer in gtest's messages.
void PrintTo(AdStatus status, std::ostream* out) {
    static constexpr const char* kNames[] = {"Failed", "Ok", "Closed", "NoLoadedBlocks"};
    const int i = static_cast<int>(status);
    *out << (i >= 0 && i < 4 ? kNames[i] : "?");
}
}  // namespace AdsModule

namespace ads_scenario {
namespace {

using AdsModule::AdStatus;
using Steps = GameController::Steps;

constexpr const char* kAdsOffLine = "AdManager No tessor_host setting: ads are off, the rotation is not asked";
constexpr const char* kDirectPlacement = "Rewarded_tools_picker";

struct Case {
    const char* name;
    ScenarioSettings settings;
    AdStatus answer;          // how a rewarded request is answered
    bool overlay;             // the sandbox's ad comes on screen
    bool interstitialShown;   // the next order's interstitial is reported shown
};

const Case kCases[] = {
    {"watch", {"watch"}, AdStatus::Ok, true, true},
    {"close_early", {"close_early"}, AdStatus::Closed, true, true},
    {"fail_to_play", {"fail_to_play"}, AdStatus::Failed, false, false},
    {"ads_off", {"watch", ""}, AdStatus::NoLoadedBlocks, false, false},
};

// Names the case in gtest's messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RewardedAdPaths : public ::testing::TestWithParam<Case> {};

std::vector<int> BadgeSlots(const ContourPickerWidget& picker) {
    std::vector<int> slots;
    for (int slot = 0; slot < static_cast<int>(picker.items.size()); ++slot)
        if (picker.slotOffered(slot) && picker.slotBehindAd(slot)) slots.push_back(slot);
    return slots;
}

bool BadgeButtonsInteractable(const ContourPickerWidget& picker, bool interactable) {
    for (int slot : BadgeSlots(picker)) {
        const ui::Button* button = picker.items[slot].itemButton.get();
        if (!button || button->IsInteractable() != interactable) return false;
    }
    return true;
}

TEST_P(RewardedAdPaths, ThroughTheOrderWithTheSandboxAds) {
    const Case& c = GetParam();
    const bool adsOn = !c.settings.tessorHost.empty();
    const bool rewarded = c.answer == AdStatus::Ok;
    AdScenario game(c.settings);
    test_support::GameHarness& harness = game.harness();
    if (adsOn) ASSERT_TRUE(game.WaitForLoadedAds());
    else harness.StepSeconds(0.5f);

    // A direct request is answered once, however long the game runs on.
    AdsModule::IAdsManager* link = AdsModule::AdsManagerLink::Instance();
    ASSERT_NE(link, nullptr);
    std::vector<AdStatus> direct;
    link->ShowReward(kDirectPlacement, [&direct](AdStatus status) { direct.push_back(status); });
    EXPECT_TRUE(harness.StepUntil([&] { return game.AdShown(); }, 1) == c.overlay);
    harness.StepSeconds(3 * AdScenario::kAdSeconds);
    EXPECT_EQ(direct, std::vector<AdStatus>{c.answer});
    EXPECT_FALSE(game.AdShown());

    // The cut step: a locked rewarded slot pressed like a player.
    ASSERT_TRUE(game.PlayToCutStep());
    ContourPickerWidget& picker = *ContourPickerWidget::Instance.get();
    const int slot = LockedRewardedSlot(picker);
    ASSERT_GE(slot, 0) << "a new install's first order offers a contour behind an ad";
    const std::string slotEvent = "Ads_cut_shape_" + std::to_string(slot + 1);
    const auto* holder = picker.items[slot].itemButton->GetComponent<AdsModule::AdPlacementHolder>();
    ASSERT_NE(holder, nullptr);
    const std::string slotPlacement =
        std::to_string(AdsModule::AdsManager::Instance()->GetPlacementId(holder->placementName));
    const int orderedStone = picker.slotStone(0);
    game.Press(*picker.items[slot].itemButton);
    if (c.overlay) {
        ASSERT_TRUE(harness.StepUntil([&] { return game.AdShown(); }, 1)) << "the sandbox ad comes up";
        EXPECT_TRUE(BadgeButtonsInteractable(picker, false)) << "no second request while the ad plays";
        EXPECT_TRUE(harness.StepUntil([&] { return !game.AdShown(); }, 2 * AdScenario::kAdSeconds))
            << "the ad closes itself";
    } else {
        harness.StepSeconds(1);
        EXPECT_FALSE(game.AdShown());
    }
    harness.Step(2);
    EXPECT_EQ(picker.slotUnlocked(slot), rewarded);
    EXPECT_EQ(picker.selectedSlot(), rewarded ? slot : 0);
    EXPECT_EQ(GameController::GemIndexToCheck.value(), rewarded ? picker.slotStone(slot) : orderedStone)
        << "the cut step cuts the contour taken";
    if (!rewarded) {
        EXPECT_TRUE(BadgeButtonsInteractable(picker, true)) << "the ad slots can be pressed again";
        EXPECT_EQ(LockedRewardedSlot(picker), slot);
    }

    // The final screen: the claim triples the plain total only when watched.
    ASSERT_TRUE(game.PlayToClaim());
    auto* finalScreen = game.engine().FindObjectOfType<FinalScreenController>();
    ASSERT_NE(finalScreen, nullptr);
    const int plainTotal = MoneyProgress::moneyEarned;
    const int coinsBefore = engine::Prefs().GetInt(UserData::Money);
    ASSERT_GT(plainTotal, 0);
    game.Press(*finalScreen->claimButton);
    // The claim's answer pays the order; the order-completed popup shows
    // the progress toward the next tool, and its continue loads the next order.
    OrderCompletedPopup* popup = nullptr;
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            popup = game.engine().FindObjectOfType<OrderCompletedPopup>();
            return popup != nullptr;
        },
        4 * AdScenario::kAdSeconds))
        << "the claim's answer pays the order and the order-completed popup opens";
    harness.StepSeconds(1);
    game.Press(*popup->nextButton);
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            const GameController* next = GameController::Instance.get();
            return !game.engine().FindObjectOfType<FinalScreenController>() && next &&
                   next->currentStep() == Steps::CharacterOrder;
        },
        2))
        << "the popup's continue loads the next order";
    EXPECT_EQ(engine::Prefs().GetInt(UserData::Money), coinsBefore + plainTotal * (rewarded ? 3 : 1));
    // The next order's interstitial plays (or fails) over the order screen.
    harness.StepSeconds(3 * AdScenario::kAdSeconds);
    EXPECT_FALSE(game.AdShown());

    const AnalyticsLines lines = game.ReadAnalytics();
    const std::string cutRequested = "Ads rewarded " + slotEvent + " ads_requested";
    const std::string cutShown = "Ads rewarded " + slotEvent + " ads_shown";
    const std::string claimRequested = "Ads rewarded Ads_double_reward ads_requested";
    const std::string claimShown = "Ads rewarded Ads_double_reward ads_shown";
    EXPECT_EQ(Count(lines, cutRequested), 1);
    EXPECT_EQ(Count(lines, cutShown), rewarded ? 1 : 0);
    EXPECT_EQ(Count(lines, claimRequested), 1);
    EXPECT_EQ(Count(lines, claimShown), rewarded ? 1 : 0);
    EXPECT_EQ(Count(lines, "Ads interstitials ads_requested"), 1);
    EXPECT_EQ(Count(lines, "Ads interstitials ads_shown"), c.interstitialShown ? 1 : 0);
    const std::string clicked = "logAdClick " + slotPlacement, watched = "logAd " + slotPlacement;
    switch (c.answer) {
        case AdStatus::Ok:
            EXPECT_TRUE(InOrder(lines, {cutRequested, clicked, "mopub mo_pub_reward_start_play_event", watched,
                                        "mopub mo_pub_reward_get_prize_event", cutShown,
                                        "mopub mo_pub_reward_close_event", claimRequested, "logAdClick 1020",
                                        "mopub mo_pub_reward_start_play_event", "logAd 1020",
                                        "mopub mo_pub_reward_get_prize_event", claimShown}));
            break;
        case AdStatus::Closed:
            EXPECT_TRUE(InOrder(lines, {cutRequested, clicked, "mopub mo_pub_reward_start_play_event", watched,
                                        "mopub mo_pub_reward_close_event", claimRequested, "logAdClick 1020",
                                        "mopub mo_pub_reward_close_event"}));
            EXPECT_EQ(Count(lines, "mopub mo_pub_reward_get_prize_event"), 0);
            break;
        case AdStatus::Failed:
            EXPECT_TRUE(InOrder(lines, {cutRequested, clicked, "mopub mo_pub_reward_fail_event", claimRequested,
                                        "logAdClick 1020", "mopub mo_pub_reward_fail_event"}));
            EXPECT_EQ(Count(lines, "mopub mo_pub_reward_start_play_event"), 0);
            EXPECT_EQ(Count(lines, watched), 0);
            break;
        default:
            for (const std::string& line : lines)
                EXPECT_TRUE(line.rfind("mopub ", 0) != 0 && line.rfind("logAd", 0) != 0) << line;
            break;
    }
    if (!adsOn) {
        EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Info, kAdsOffLine), 1);
        EXPECT_TRUE(game.http().sent().empty());
    }
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, ""), 0);
}

INSTANTIATE_TEST_SUITE_P(SandboxOutcomes, RewardedAdPaths, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A request made before any unit has loaded asks every candidate of the
// placement to load and play on load: the first to load plays, and the
// request is answered once, also when every candidate fails to load.
TEST(RewardedAdBeforeTheUnitsLoad, TheFirstCandidateToLoadPlaysAndTheRequestIsAnsweredOnce) {
    struct LoadCase {
        const char* name;
        ScenarioSettings settings;
        AdStatus answer;
        bool overlay;
    };
    const LoadCase cases[] = {
        {"watch", {"watch"}, AdStatus::Ok, true},
        {"close_early", {"close_early"}, AdStatus::Closed, true},
        {"fail_to_play", {"fail_to_play"}, AdStatus::Failed, false},
        {"no fill", {"watch", "https://rotation.test", "false"}, AdStatus::Failed, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdScenario game(c.settings);
        ASSERT_TRUE(game.WaitForBlocks());
        // "Rewarded_cut_shape_2" has two MoPub blocks, neither loaded yet.
        std::vector<AdStatus> answers;
        AdsModule::AdsManagerLink::Instance()->ShowReward(
            "Rewarded_cut_shape_2", [&answers](AdStatus status) { answers.push_back(status); });
        EXPECT_TRUE(answers.empty()) << "answered when the ad has played";
        EXPECT_EQ(game.harness().StepUntil([&] { return game.AdShown(); }, 1), c.overlay);
        game.harness().StepSeconds(3 * AdScenario::kAdSeconds);
        EXPECT_EQ(answers, std::vector<AdStatus>{c.answer});
        EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Info, "Sandbox ad network: showing rewarded video"),
                  c.overlay ? 1 : 0)
            << "one candidate plays";
    }
}

}  // namespace
}  // namespace ads_scenario
