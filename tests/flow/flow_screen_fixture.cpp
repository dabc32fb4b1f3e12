/*
 * Builds small game screens in code and runs them headless, so that screen tests can check
 * analytics reports, ad requests and saved state. A fixture holds one recorder and one harness per
 * test. The static builders add objects to whatever engine they are given, most often from inside
 * the build function passed to RegisterGameScreen. Ad requests from the screens end up in
 * FakeAdsManager, which answers when the test calls Answer. Reports are read back as text lines
 * from the recorder, which is created before the harness and destroyed after it.
 */
#include "tests/flow/flow_screen_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "analytics/statistic.h"
#include "platform/animator_controller.h"
#include "platform/device.h"
#include "platform/resources.h"
#include "ui/localization_manager.h"

namespace flow_screens_test {

using engine::GameObject;
using engine::Transform;

namespace {

// Where the localization tables of this test process are written.
std::filesystem::path TableFolder() {
    // The process id keeps test processes that run at the same time from overwriting or deleting
    // each other's tables.
    return std::filesystem::temp_directory_path() / ("flow_screen_tests_" + std::to_string(::getpid()));
}

}  // namespace

// ---- FakeAdsManager ----

int FakeAdsManager::Count(const std::string& kind) const {
    int n = 0;
    for (const Request& r : requests)
        if (r.kind == kind) ++n;
    return n;
}

// The callback stays in the list, so a second call answers the same request again. With no Show
// request so far, the assertion fails the test and returns before back() is reached on an empty
// vector.
void FakeAdsManager::Answer(AdsModule::AdStatus status) {
    ASSERT_FALSE(callbacks.empty()) << "no ad request to answer";
    if (callbacks.back()) callbacks.back()(status);
}

void FakeAdsManager::ShowInterstitial(const std::string& placementName, AdsModule::AdCallback callback) {
    requests.push_back({"ShowInterstitial", placementName});
    callbacks.push_back(std::move(callback));
}

void FakeAdsManager::CancelInterstitial(const std::string& placementName) {
    // Cancels go into requests but add no callback, so after a cancel the two vectors no longer
    // share indexes.
    requests.push_back({"CancelInterstitial", placementName});
}

void FakeAdsManager::ShowReward(const std::string& placementName, AdsModule::AdCallback callback) {
    requests.push_back({"ShowReward", placementName});
    callbacks.push_back(std::move(callback));
}

void FakeAdsManager::CancelReward(const std::string& placementName) {
    requests.push_back({"CancelReward", placementName});
}

// Registers on Awake and unregisters in OnDestroy, so the link does not keep a destroyed fake.
void FakeAdsManager::Awake() { AdsModule::AdsManagerLink::Register(*this, *this); }

void FakeAdsManager::OnDestroy() { AdsModule::AdsManagerLink::Unregister(*this); }

engine::AnimationEvent AnimationEventNamed(const std::string& functionName) {
    engine::AnimationEvent event;
    event.functionName = functionName;
    return event;
}

std::string Describe(const std::vector<std::string>& lines) {
    std::ostringstream out;
    // The break comes before each line, so the list starts below the failure message and an empty
    // list gives an empty string.
    for (const std::string& line : lines) out << "\n  " << line;
    return out.str();
}

// ---- FlowScreenTest ----

void FlowScreenTest::SetUp() {
    // Saved before a test can call Localization, which points the resources at its temporary
    // folder.
    resourceFolder = engine::Resources::folder();
    recorder = std::make_unique<engine::RecordingAnalytics>();
    harness = std::make_unique<test_support::GameHarness>();
}

void FlowScreenTest::TearDown() {
    // The harness goes first, so objects torn down with it still have a live recorder to report
    // to.
    harness.reset();
    recorder.reset();
    engine::Resources::SetFolder(resourceFolder);
    // The error code overload keeps a failed clean-up from throwing out of TearDown. A folder that
    // was never created is no error.
    std::error_code ignored;
    std::filesystem::remove_all(TableFolder(), ignored);
}

GameObject& FlowScreenTest::Make(engine::Engine& e, const std::string& name, Transform* parent, bool active) {
    GameObject& o = e.CreateObject(name, parent);
    // The active state is set before the caller adds components, so those of an inactive object
    // are added while it is already inactive.
    o.SetActive(active);
    return o;
}

GameObject& FlowScreenTest::UI(engine::Engine& e, const std::string& name, Transform& parent, bool active) {
    GameObject& o = Make(e, name, &parent, active);
    // Groups fill their parent, so positions below them are screen pixels.
    auto& rect = o.AddComponent<ui::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return o;
}

ui::Text& FlowScreenTest::Label(engine::Engine& e, const std::string& name, Transform& parent, const std::string& text) {
    auto& label = UI(e, name, parent).AddComponent<ui::Text>();
    label.text = text;
    label.raycastTarget = false;
    return label;
}

ui::Button& FlowScreenTest::ButtonObject(engine::Engine& e, const std::string& name, Transform& parent,
                                         engine::Vector2 position, engine::Vector2 size) {
    GameObject& o = UI(e, name, parent);
    auto& rect = *o.GetComponent<ui::RectTransform>();
    // Replaces the fill layout from UI. With both anchors and the pivot at the lower left corner,
    // the position is the button's lower left corner and sizeDelta its real size: position {10,
    // 20} with size {100, 50} covers x 10 to 110 and y 20 to 70.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    o.AddComponent<ui::Image>();
    return o.AddComponent<ui::Button>();
}

ui::Slider& FlowScreenTest::SliderObject(engine::Engine& e, const std::string& name, Transform& parent) {
    return UI(e, name, parent).AddComponent<ui::Slider>();
}

Transform& FlowScreenTest::Canvas(engine::Engine& e, const std::string& name) {
    GameObject& o = Make(e, name);
    o.AddComponent<ui::Canvas>();
    o.AddComponent<ui::RectTransform>();
    return o.transform();
}

engine::Animator& FlowScreenTest::AnimatorOn(GameObject& o, std::initializer_list<const char*> triggers) {
    // Each call builds its own controller, so animators made here share no parameters or states.
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* n : triggers) controller->AddParameter(n, engine::AnimatorParameterType::Trigger);
    controller->AddState("Idle");
    auto& animator = o.AddComponent<engine::Animator>();
    animator.controller = controller;
    return animator;
}

void FlowScreenTest::AnalyticsHub(engine::Engine& e) {
    // The hub survives screen loads; a second one would only be destroyed.
    if (Statistics::Statistic::Instance()) return;
    auto& hub = Make(e, "Statistic").AddComponent<Statistics::Statistic>();
    hub.appMetrica = true;
    hub.zorTracker = false;
    hub.facebook = false;
    // The service switches above are set first, so they are in place when the hub initializes.
    hub.Initialize({Statistics::Statistic::Type::AppsFlyer});
}

void FlowScreenTest::Localization(engine::Engine& e, std::vector<std::pair<std::string, std::string>> texts) {
    const std::filesystem::path folder = TableFolder();
    std::filesystem::create_directories(folder);
    nlohmann::json items = nlohmann::json::array();
    // One pair {"Play", "Go"} ends up in the file as {"items":[{"key":"Play","value":"Go"}]}.
    for (const auto& [key, value] : texts) items.push_back({{"key", key}, {"value", value}});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the manager can look for it.
    std::ofstream(folder / "flow_test_texts.json") << nlohmann::json{{"items", items}}.dump();
    engine::Resources::SetFolder(folder);

    auto& manager = Make(e, "Localization").AddComponent<BaseModule::LocalizationManager>();
    // The table is listed under the language the device reports, so the texts do not depend on the
    // machine's language.
    manager.texts.push_back({{engine::Device::systemLanguage()}, "flow_test_texts", nullptr, "", ""});
}

void FlowScreenTest::RegisterGameScreen(std::function<void(engine::Engine&)> build) {
    // Both lambdas hold their own copy of build, because the screen is built after this call has
    // returned, and again on each reload.
    harness->AddScreens([this, build](engine::Engine& e) {
        e.RegisterScreen(kGameScreen, [this, build](engine::Engine& screen) {
            ++loads;
            build(screen);
        });
    });
}

FakeAdsManager& FlowScreenTest::InstallAdsManager() {
    GameObject& o = E().CreateObject("AdsManager");
    E().DontDestroyOnLoad(o);
    return o.AddComponent<FakeAdsManager>();
}

int FlowScreenTest::ReportCount(const std::string& text, const std::string& service) const {
    int n = 0;
    // A line counts once however often the text occurs in it. The service must open the line and
    // be followed by a dot, so a service name that appears only in the arguments does not match.
    for (const std::string& line : recorder->Summaries())
        if (line.rfind(service + ".", 0) == 0 && line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace flow_screens_test
