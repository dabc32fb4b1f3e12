// The real game screen with the real ads: the AdsManager of the screen, its
// MoPub mediator over the sandbox ad network (installed on the platform and
// attached to the harness's engine, as the desktop game does), the rotation
// answered by a FakeHttpClient from content/data/ads/sandbox_blocks.json,
// and the desktop analytics sink writing analytics.jsonl into a temporary
// data folder with AppMetrica switched on.
//
// The autoplay bot plays the parts of an order a scenario does not look at;
// the scenario stops it at the cut step and on the final screen and presses
// the picker's slots and the claim itself, through the pointer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "cutting/contour_picker_widget.h"
#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "platform/fakes/fake_http.h"
#include "platform/platform.h"
#include "tests/support/game_harness.h"

namespace ads_scenario {

struct ScenarioSettings {
    std::string outcome = "watch";                 // ad_sandbox_outcome
    std::string tessorHost = "https://rotation.test";  // empty: ads off
    std::string fill = "true";                     // ad_sandbox_fill
};

// One analytics call of interest, in a compact form:
//   "Ads rewarded Ads_cut_shape_3 ads_requested", "Ads interstitials ads_shown"
//   "mopub mo_pub_reward_start_play_event"        (AppMetrica's copies only)
//   "logAdClick 1003", "logAd 1003"               (the tracker's ad lines)
using AnalyticsLines = std::vector<std::string>;

class AdScenario {
public:
    static constexpr float kLoadSeconds = 0.1f;  // ad_sandbox_load_seconds
    static constexpr float kAdSeconds = 1.0f;    // ad_sandbox_ad_seconds

    explicit AdScenario(const ScenarioSettings& settings);
    ~AdScenario();

    test_support::GameHarness& harness() { return *harness_; }
    engine::Engine& engine() { return harness_->engine(); }
    engine::ads_sandbox::SandboxAdNetwork& network() { return *network_; }
    engine::FakeHttpClient& http() { return *http_; }

    // Steps until the rotation has answered and every rewarded unit of the
    // sandbox has loaded; false when that did not happen in time.
    bool WaitForLoadedAds();
    // Steps until the ads manager has its blocks (the units are not loaded yet).
    bool WaitForBlocks();
    // The autoplay bot plays until `done` holds (checked before every frame).
    bool PlayUntil(const std::function<bool()>& done, float maxSeconds = 60);
    // Plays to the cut step and lets its picker settle.
    bool PlayToCutStep();
    // Plays the order on to its final screen, until the claim can be pressed.
    bool PlayToClaim();

    // The sandbox's overlay is up.
    bool AdShown() const;
    // Taps the centre of a button, as a finger would.
    void Press(const ui::Button& button);

    // The analytics calls of interest written so far, in order.
    AnalyticsLines ReadAnalytics() const;
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

private:
    std::filesystem::path dataFolder_;
    engine::ads_sandbox::SandboxAdNetwork* network_ = nullptr;
    engine::FakeHttpClient* http_ = nullptr;
    std::unique_ptr<test_support::GameHarness> harness_;
    std::unique_ptr<app::AutoplayBot> bot_;
};

// A slot of the picker behind a rewarded ad, offered, locked and usable; -1 when none.
int LockedRewardedSlot(const ContourPickerWidget& picker);
// Whether `lines` holds `wanted` in this order (other lines may come between).
bool InOrder(const AnalyticsLines& lines, const std::vector<std::string>& wanted);
int Count(const AnalyticsLines& lines, const std::string& line);

}  // namespace ads_scenario
