/*
 * Puts each ads test into a known state and undoes it afterwards. SetUp builds the engine harness,
 * swaps in a fake HTTP client, points settings and resources at test values and installs a factory
 * that hands the manager scripted mediators. RotationBody and ConfigText build the JSON that
 * AnswerRotation and WriteConfig put in place. Each mediator keeps its own call list, while
 * initialisations also go to the fixture's shared journal. Answers and configuration have to be in
 * place before MakeManager, because it steps the frames in which the manager reads them.
 */
#include "tests/ads/ads_fixture.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "ads/ads_settings.h"
#include "ads/tessor_protocol.h"
#include "analytics/analytics_settings.h"
#include "analytics/statistic.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/settings.h"

namespace ads_test {

using AdsModule::AdBlock;
using AdsModule::AdCallback;

void ScriptedMediator::Initilalize(const std::map<std::string, AdBlock>& adBlocks,
                                   const AdsModule::AdsConfig& config) {
    blocks = adBlocks;
    configUnitId = config.MopubAdUnitId();
    std::string units;
    // The map hands the units over sorted by id, not in rotation order, and the comma goes in only
    // once there is text: "dup" and "i-1" give "dup,i-1".
    for (const auto& [unit, block] : adBlocks) units += (units.empty() ? "" : ",") + unit;
    Record("Initilalize " + units);
    // The journal is shared by the mediators, so it shows which provider was initialised first;
    // the separate `calls` lists cannot.
    journal_.push_back("Initilalize " + std::to_string(providerId_) + ": " + units);
}

void ScriptedMediator::Prefetch(const char* what, const AdBlock& block, bool playOnLoad,
                                AdCallback callback) {
    Record(std::string(what) + " " + block.AdUnitId + (playOnLoad ? " play" : ""));
    // Empty callbacks are not stored, so an index into `callbacks` counts only the calls that
    // brought one.
    if (callback) callbacks.push_back(std::move(callback));
}

void ScriptedMediator::Show(const char* what, const std::string& unit, AdCallback callback) {
    Record(std::string(what) + " " + unit);
    if (callback) callbacks.push_back(std::move(callback));
}

std::string RotationBody(const std::vector<ReplyBlock>& blocks, int ret) {
    // An explicit array makes an empty list serialise as []; a default-constructed json value
    // would come out as null.
    nlohmann::json data = nlohmann::json::array();
    // Ids restart at 1 for each body, so the replies for two placements carry the same ids.
    int id = 1;
    for (const ReplyBlock& b : blocks)
        data.push_back({{"id", id++},
                        {"provider_id", b.provider},
                        {"attributes", {{"type", b.type}, {"native_template_id", 0}, {"block_id", b.unit}}}});
    return nlohmann::json{{"ret", ret}, {"error", ""}, {"data", data}}.dump();
}

std::vector<Placement> DefaultPlacements() {
    return {{"Reward_A", 1001, 2001}, {"Inter_B", 1010, 2010}, {"Banner_C", 1030, 2030}};
}

std::string ConfigText(const std::vector<Placement>& placements, bool isDebug, bool useAndroidIds) {
    nlohmann::json list = nlohmann::json::array();
    for (const Placement& p : placements)
        list.push_back({{"name", p.name}, {"androidId", p.androidId}, {"iosId", p.iosId}});
    return nlohmann::json{{"comment", "test configuration"},
                          {"tessorAppId", {{"androidId", kAppId}, {"iosId", kIosAppId}}},
                          {"tessorToken", {{"androidId", kToken}, {"iosId", kIosToken}}},
                          {"mopubAdUnitId", {{"androidId", "mopub-android"}, {"iosId", "mopub-ios"}}},
                          {"mopubItunesAppId", "store-1"},
                          {"placements", list},
                          {"isDebug", isDebug},
                          {"useAndroidIds", useAndroidIds}}
        .dump(2);
}

void AdsTest::SetUp() {
    harness = std::make_unique<test_support::GameHarness>();
    auto client = std::make_unique<engine::FakeHttpClient>();
    // The raw pointer has to be taken before the move, which leaves `client` null.
    http = client.get();
    engine::Platform::Current().http = std::move(client);
    engine::Settings::Set(AdsModule::AdsSettings::TessorHost, kHost);
    engine::Device::SetDeviceUniqueIdentifier(kDeviceId);
    engine::Device::SetAppVersion(kVersion);
    engine::Settings::Set(Statistics::AnalyticsSettings::ZorTrackerJavaClass, "com.example.Tracker");
    recorder = std::make_unique<engine::RecordingAnalytics>();

    previousFolder_ = engine::Resources::folder();
    // The process id and a random number keep test processes running side by side out of each
    // other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("ads-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_ / "Ads");
    engine::Resources::SetFolder(folder_);
    WriteConfig(ConfigText(DefaultPlacements()));

    // The call is counted before the provider check, so refused providers count too. Returning
    // null stands for a provider that is allowed but has no mediator.
    AdsModule::AdsManager::MediatorFactory =
        [this](int providerId) -> std::unique_ptr<AdsModule::IAdsMediator> {
        ++factoryCalls;
        if (!mediatorProviders.count(providerId)) return nullptr;
        auto mediator = std::make_unique<ScriptedMediator>(providerId, journal);
        mediators[providerId] = mediator.get();
        return mediator;
    };
}

void AdsTest::TearDown() {
    harness.reset();  // the manager and its mediators go with the engine
    // These raw pointers dangle once the harness has destroyed the mediators.
    mediators.clear();
    recorder.reset();
    engine::Platform::Current().http.reset();
    engine::Settings::ResetToDefaults();
    engine::Device::Reset();
    engine::Resources::SetFolder(previousFolder_);
    // The error_code overload keeps a failed delete from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void AdsTest::WriteConfig(const char* text) {
    const auto file = folder_ / "Ads" / "config.json";
    if (!text) {
        std::filesystem::remove(file);
        return;
    }
    // Opening truncates an earlier configuration, and the temporary stream closes at the end of
    // the statement, so the text is written out on return.
    std::ofstream(file) << text;
}

std::string AdsTest::RotationUrl(int placementId, bool ios) {
    AdsModule::RotationQuery query;
    query.token = ios ? kIosToken : kToken;
    query.userId = kDeviceId;
    query.appId = ios ? kIosAppId : kAppId;
    query.versionApp = kVersion;
    query.placementId = placementId;
    return AdsModule::BuildRotationUrl(kHost, query);
}

void AdsTest::AnswerRotation(int placementId, const std::vector<ReplyBlock>& blocks, bool ios) {
    http->Answer(engine::HttpMethod::Get, RotationUrl(placementId, ios), {200, {}, RotationBody(blocks)});
}

void AdsTest::MakeHub() {
    auto scope = E().BeginBuild();
    auto& hub = E().CreateObject("Statistic").AddComponent<Statistics::Statistic>();
    hub.zorTracker = true;
    hub.appMetrica = true;
    hub.facebook = false;
}

AdsModule::AdsManager& AdsTest::MakeManager(std::vector<int> allowed, int frames) {
    AdsModule::AdsManager* manager = nullptr;
    {
        // The scope closes before Step, so the manager wakes with its allowed list already set.
        // When an instance already exists the new component is destroyed, and the returned
        // reference must then not be used.
        auto scope = E().BeginBuild();
        manager = &E().CreateObject("AdsManager").AddComponent<AdsModule::AdsManager>();
        manager->AllowedAdsMediatorTypes = std::move(allowed);
    }
    Step(frames);
    return *manager;
}

ScriptedMediator* AdsTest::MediatorOf(int providerId) const {
    const auto it = mediators.find(providerId);
    return it == mediators.end() ? nullptr : it->second;
}

int AdsTest::Reports(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a summary holding the text twice adds one.
    for (const std::string& line : recorder->Summaries(true))
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace ads_test
