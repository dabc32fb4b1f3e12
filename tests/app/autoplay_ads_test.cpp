// The autoplay bot on the real game screen with rewarded ads: on its ad
// order (the second) it takes a rewarded contour and claims the x3 payout
// through an ads manager whose ads show an overlay, closed by its button or
// by itself; with a manager that never answers, or none, it plays on the
// usual way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager_link.h"
#include "app/autoplay.h"
#include "content/release_game/release_game.h"
#include "content/screens.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "tests/support/game_harness.h"

namespace app {
namespace {

using AdsModule::AdCallback;
using AdsModule::AdStatus;

enum class AdKind {
    None,                  // no ads manager at all
    Silent,                // a manager that never answers
    ClosedByButton,        // the close button is up from the start; closing after the countdown rewards
    ButtonAfterCountdown,  // the close button shows only when the countdown ends
    ClosesItself,          // the overlay goes at the end of the countdown, rewarded
};

constexpr float kCountdown = 2.0f;  // simulated seconds an ad plays

// An ads manager standing in for the real one: every rewarded request shows
// an overlay shaped like the sandbox network's ("SandboxAd/Card/Countdown",
// "SandboxAd/Card/CloseButton"), and the reward is answered when it goes:
// granted after the countdown, not when closed early. Interstitials never
// fill.
class FakeAds : public engine::ComponentOf<FakeAds>, public AdsModule::IAdsManager {
  public:
    AdKind kind = AdKind::ClosedByButton;
    std::vector<std::string>* asked = nullptr;

    void Awake() override { AdsModule::AdsManagerLink::Register(*this, gameObject()); }
    void OnDestroy() override { AdsModule::AdsManagerLink::Unregister(*this); }

    void ShowInterstitial(const std::string&, AdCallback callback) override {
        answers_.push_back({callback, AdStatus::NoLoadedBlocks});
    }
    void CancelInterstitial(const std::string&) override {}
    void CancelReward(const std::string&) override {}
    void ShowReward(const std::string& placement, AdCallback callback) override {
        asked->push_back(placement);
        if (kind == AdKind::Silent) return;
        pending_ = std::move(callback);
        playing_ = 0;
        engine::GameObject& root = engine().CreateObject("SandboxAd");
        root.AddComponent<ui::Canvas>().sortingOrder = 100;
        root.AddComponent<ui::RectTransform>();
        engine::GameObject& card = engine().CreateObject("Card", &root.transform());
        card.AddComponent<ui::RectTransform>();
        engine::GameObject& countdown = engine().CreateObject("Countdown", &card.transform());
        countdown.AddComponent<ui::RectTransform>();
        countdown_ = &countdown.AddComponent<ui::Text>();
        engine::GameObject& close = engine().CreateObject("CloseButton", &card.transform());
        close.AddComponent<ui::RectTransform>();
        close.AddComponent<ui::Image>();
        close.AddComponent<ui::Button>().onClick.Subscribe([self = engine::Ref<FakeAds>(this)] {
            if (self) self->Finish(self->playing_ >= kCountdown ? AdStatus::Ok : AdStatus::Closed);
        });
        close.SetActive(kind == AdKind::ClosedByButton);
        overlay_ = &root;
        close_ = &close;
    }

    void Update() override {
        for (auto& [callback, status] : std::exchange(answers_, {}))
            if (callback) callback(status);
        if (!overlay_) return;
        playing_ += engine().deltaTime();
        if (countdown_) {
            countdown_->text =
                playing_ < kCountdown
                    ? "Reward in " + std::to_string(static_cast<int>(kCountdown - playing_) + 1) + " s"
                    : "Reward granted";
        }
        if (playing_ < kCountdown) return;
        if (kind == AdKind::ClosesItself)
            Finish(AdStatus::Ok);
        else if (close_)
            close_->SetActive(true);
    }

  private:
    void Finish(AdStatus status) {
        if (overlay_) engine().Destroy(*overlay_);
        overlay_ = {};
        close_ = {};
        countdown_ = {};
        answers_.push_back({std::move(pending_), status});
        pending_ = {};
    }

    AdCallback pending_;
    std::vector<std::pair<AdCallback, AdStatus>> answers_;  // answered in the next Update
    engine::Ref<engine::GameObject> overlay_, close_;
    engine::Ref<ui::Text> countdown_;
    float playing_ = 0;
};

struct Played {
    std::vector<AutoplayBot::OrderReport> reports;
    std::vector<std::string> asked;  // rewarded placements requested
    bool gaveUp = false;
};

Played PlayTwoOrders(AdKind kind) {
    test_support::GameHarness harness;
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    Played played;
    harness.AddScreens(content::RegisterScreens);
    harness.AddScreens([kind, &played](engine::Engine& e) {
        e.RegisterScreen(content::kGameScreen, [kind, &played](engine::Engine& e) {
            content::BuildReleaseGame(e);
            // The screen's own ads manager gives way to the scripted one (or
            // to none); the claim button's rewarded-video button stays.
            if (engine::GameObject* real = e.Find("AdsManager")) e.DestroyImmediate(*real);
            if (kind == AdKind::None) return;
            FakeAds& ads = e.CreateObject("FakeAds").AddComponent<FakeAds>();
            ads.kind = kind;
            ads.asked = &played.asked;
        });
    });
    harness.Load(content::kGameScreen);
    engine::Engine& e = harness.engine();
    e.SetRenderHook([&e] { engine::Camera::RaisePostRenderAll(e); });
    AutoplayBot bot(2, [](const AutoplayBot::OrderReport&, int) {});
    for (int frame = 0; frame < 60 * 200 && bot.Tick(e); ++frame) harness.Step();
    played.reports = bot.reports();
    played.gaveUp = bot.gaveUp();
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
    return played;
}

TEST(AutoplayAds, TheAdOrderTakesTheRewardedContourAndTheTripledClaimOrPlaysOnWithout) {
    struct Case {
        const char* name;
        AdKind kind;
        bool paidOff;  // the ad order took both ads
        bool asks;     // the rewarded placements were asked for
    };
    const Case cases[] = {
        {"overlay closed by its button after the countdown", AdKind::ClosedByButton, true, true},
        {"close button shown at the end", AdKind::ButtonAfterCountdown, true, true},
        {"overlay that closes itself", AdKind::ClosesItself, true, true},
        {"a manager that never answers", AdKind::Silent, false, true},
        {"no ads manager", AdKind::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = PlayTwoOrders(c.kind);
        EXPECT_FALSE(played.gaveUp);
        ASSERT_EQ(played.reports.size(), 2u);
        const AutoplayBot::OrderReport& plain = played.reports[0];
        const AutoplayBot::OrderReport& adOrder = played.reports[1];
        EXPECT_FALSE(plain.rewardedContour || plain.tripled);
        EXPECT_EQ(adOrder.rewardedContour, c.paidOff);
        EXPECT_EQ(adOrder.tripled, c.paidOff);
        EXPECT_GT(adOrder.coins, 0);
        if (c.paidOff) {
            EXPECT_GT(adOrder.coins, 2 * plain.coins) << "the claim triples the order's total";
        }
        if (c.asks) {
            // The second order fills the tool bar: the bot asks for the new tool too.
            ASSERT_EQ(played.asked.size(), 3u);
            EXPECT_EQ(played.asked[0].rfind("Rewarded_cut_shape_", 0), 0u) << played.asked[0];
            EXPECT_EQ(played.asked[1], "Rewarded_final_claim");
            EXPECT_EQ(played.asked[2], "Rewarded_new_tool");
        } else {
            EXPECT_TRUE(played.asked.empty());
        }
    }
}

TEST(AutoplayAds, AnOrdersLineNamesOnlyTheAdsThatPaidOff) {
    struct Case {
        const char* metal;
        bool rewardedContour, tripled;
        int newTool = -1, newDecor = -1;
        const char* line = "";
    };
    const Case cases[] = {
        {"", false, false, -1, -1, "order 2: level 2, contour 1, coins 51, 16.4 s"},
        {"", true, false, -1, -1, "order 2: level 2, contour 1, coins 51, 16.4 s, rewarded contour"},
        {"", false, true, -1, -1, "order 2: level 2, contour 1, coins 51, 16.4 s, x3 claimed"},
        {"", true, true, -1, -1, "order 2: level 2, contour 1, coins 51, 16.4 s, rewarded contour, x3 claimed"},
        {"gold", true, true, -1, -1,
         "order 2: level 2, contour 1, coins 51, 16.4 s, gold, rewarded contour, x3 claimed"},
        {"", false, false, 1, -1, "order 2: level 2, contour 1, coins 51, 16.4 s, new tool 1"},
        {"", false, true, 2, 0, "order 2: level 2, contour 1, coins 51, 16.4 s, x3 claimed, new tool 2, new decoration 0"},
        {"", false, false, -1, 3, "order 2: level 2, contour 1, coins 51, 16.4 s, new decoration 3"},
    };
    for (const Case& c : cases) {
        AutoplayBot::OrderReport r;
        r.level = 2;
        r.contour = 1;
        r.coins = 51;
        r.seconds = 16.4;
        r.metal = c.metal;
        r.rewardedContour = c.rewardedContour;
        r.tripled = c.tripled;
        r.newTool = c.newTool;
        r.newDecor = c.newDecor;
        EXPECT_EQ(AutoplayBot::FormatReport(r, 2), c.line);
    }
}

}  // namespace
}  // namespace app
