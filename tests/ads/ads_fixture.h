// Shared pieces of the ads tests: a headless engine with a scripted HTTP
// client, a resource folder holding the test's "Ads/config", the rotation
// host and device facts set, analytics recorded through a hub, and a
// scripted mediator the ads manager is given instead of the game's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_block.h"
#include "ads/ads_manager.h"
#include "ads/ads_mediator.h"
#include "platform/engine.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/recording_analytics.h"
#include "tests/support/game_harness.h"

namespace ads_test {

inline constexpr const char* kHost = "https://rotation.test";
inline constexpr const char* kDeviceId = "device-1";
inline constexpr const char* kVersion = "2.3.4";

// The test configuration's values (Android / iOS).
inline constexpr int kAppId = 11, kIosAppId = 12;
inline constexpr const char* kToken = "token-android";
inline constexpr const char* kIosToken = "token-ios";

// A mediator that records every call as one line ("HasReward r-a",
// "PrefetchReward r-a play", "CancelReward 1001", ...), answers readiness
// from `ready`, and keeps the callbacks it was given so a test answers them.
class ScriptedMediator final : public AdsModule::IAdsMediator {
  public:
    ScriptedMediator(int providerId, std::vector<std::string>& journal)
        : providerId_(providerId), journal_(journal) {}

    std::vector<std::string> calls;
    std::set<std::string> ready;
    std::vector<AdsModule::AdCallback> callbacks;  // of shows and play-on-load prefetches, in order
    std::map<std::string, AdsModule::AdBlock> blocks;
    std::string configUnitId;  // the configuration's MoPub unit id at Initilalize

    void Initilalize(const std::map<std::string, AdsModule::AdBlock>& adBlocks,
                     const AdsModule::AdsConfig& config) override;
    bool HasReward(const std::string& adUnitId) override { return Has("HasReward", adUnitId); }
    void PrefetchReward(const AdsModule::AdBlock& adBlock, bool playOnLoad,
                        AdsModule::AdCallback callback) override {
        Prefetch("PrefetchReward", adBlock, playOnLoad, std::move(callback));
    }
    void ShowReward(const std::string& adUnitId, AdsModule::AdCallback callback) override {
        Show("ShowReward", adUnitId, std::move(callback));
    }
    void CancelReward(int placementId) override { Record("CancelReward " + std::to_string(placementId)); }
    bool HasInterstitial(const std::string& adUnitId) override { return Has("HasInterstitial", adUnitId); }
    void PrefetchInterstitial(const AdsModule::AdBlock& adBlock, bool playOnLoad,
                              AdsModule::AdCallback callback) override {
        Prefetch("PrefetchInterstitial", adBlock, playOnLoad, std::move(callback));
    }
    void ShowInterstitial(const std::string& adUnitId, AdsModule::AdCallback callback) override {
        Show("ShowInterstitial", adUnitId, std::move(callback));
    }
    void CancelInterstitial(int placementId) override {
        Record("CancelInterstitial " + std::to_string(placementId));
    }
    bool HasBanner(const std::string& adUnitId) override { return Has("HasBanner", adUnitId); }
    void ShowBanner(const std::string& adUnitId, AdsModule::AdCallback callback) override {
        Show("ShowBanner", adUnitId, std::move(callback));
    }
    void HideBanner(const std::string& adUnitId, bool destroy) override {
        Record("HideBanner " + adUnitId + (destroy ? " destroy" : ""));
    }

  private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    bool Has(const char* what, const std::string& unit) {
        Record(std::string(what) + " " + unit);
        return ready.count(unit) > 0;
    }
    void Prefetch(const char* what, const AdsModule::AdBlock& block, bool playOnLoad,
                  AdsModule::AdCallback callback);
    void Show(const char* what, const std::string& unit, AdsModule::AdCallback callback);

    int providerId_;
    std::vector<std::string>& journal_;  // initialisations of every mediator, in order
};

// One block of a rotation reply.
struct ReplyBlock {
    int provider;
    std::string type;
    std::string unit;
};
std::string RotationBody(const std::vector<ReplyBlock>& blocks, int ret = 1);

struct Placement {
    std::string name;
    int androidId;
    int iosId;
};
// The usual test placements: "Reward_A" 1001, "Inter_B" 1010, "Banner_C" 1030.
std::vector<Placement> DefaultPlacements();
std::string ConfigText(const std::vector<Placement>& placements, bool isDebug = false,
                       bool useAndroidIds = true);

class AdsTest : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& E() { return harness->engine(); }
    void Step(int frames = 1) { harness->Step(frames); }

    // Writes the resource "Ads/config" (nullptr: none).
    void WriteConfig(const char* text);
    void WriteConfig(const std::string& text) { WriteConfig(text.c_str()); }
    // The rotation URL of a placement as the game sends it with the Android
    // (or iOS) app id and token.
    static std::string RotationUrl(int placementId, bool ios = false);
    void AnswerRotation(int placementId, const std::vector<ReplyBlock>& blocks, bool ios = false);
    // The analytics hub (tracker and AppMetrica), so reports can be read.
    void MakeHub();
    // A manager with the given allowed providers (set before it wakes), then
    // frames until the rotation requests are answered.
    AdsModule::AdsManager& MakeManager(std::vector<int> allowed = {24}, int frames = 12);

    // The mediator made for a provider id (nullptr when none was made).
    ScriptedMediator* MediatorOf(int providerId) const;
    // Summaries of the analytics calls that contain `text`.
    int Reports(const std::string& text) const;
    static int Logged(engine::LogLevel level, const std::string& text) {
        return engine::Logger::Count(level, text);
    }

    std::unique_ptr<test_support::GameHarness> harness;
    std::unique_ptr<engine::RecordingAnalytics> recorder;
    engine::FakeHttpClient* http = nullptr;      // owned by the platform
    std::set<int> mediatorProviders = {24};      // the providers the factory makes mediators for
    std::map<int, ScriptedMediator*> mediators;  // made ones, owned by the manager
    std::vector<std::string> journal;            // "Initilalize <provider>: units", in order
    int factoryCalls = 0;

  private:
    std::filesystem::path folder_, previousFolder_;
};

// Records every status a callback receives.
struct Answers {
    std::vector<AdsModule::AdStatus> got;
    AdsModule::AdCallback Callback() {
        return [this](AdsModule::AdStatus status) { got.push_back(status); };
    }
};

}  // namespace ads_test
