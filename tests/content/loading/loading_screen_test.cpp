// The loading screen as shipped (content/data/screens/loading.json), played
// with the pointer: the bar, the privacy-policy panel of the first run, the
// switch that gates play, the link to the policy page, and the session start
// of every application start. The game screen is a stand-in that counts its
// loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/statistic.h"
#include "content/loading/loading_screen.h"
#include "flow/loading.h"
#include "platform/fakes/recording_analytics.h"
#include "platform/fakes/recording_notifications.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "player/storage.h"
#include "player/user_data.h"
#include "tests/support/game_harness.h"
#include "ui/localization_manager.h"

namespace {

constexpr const char* kPolicyUrl = "https://studio.test/privacy";

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = engine::Resources::folder();
        engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
        harness = std::make_unique<test_support::GameHarness>();
        InstallServices();
        engine::Settings::Set(Loading::PrivacyPolicyUrlSetting, kPolicyUrl);
        harness->engine().screen().width = 720;
        harness->engine().screen().height = 1280;
        harness->AddScreens([this](engine::Engine& e) {
            content::RegisterLoadingScreen(e);
            e.RegisterScreen(Loading::GameScreen, [this](engine::Engine&) { ++gameLoads; });
        });
    }
    void TearDown() override {
        harness.reset();
        recorder.reset();
        engine::Platform::Current().openUrl = nullptr;
        engine::Platform::Current().notifications.reset();
        engine::Settings::ResetToDefaults();
        engine::Resources::SetFolder(previousFolder_);
    }

    // The fakes of a process: analytics recorder, reminders, browser.
    void InstallServices() {
        recorder.reset();  // its end puts the null sinks back: before the next one is installed
        recorder = std::make_unique<engine::RecordingAnalytics>();
        auto service = std::make_unique<engine::RecordingNotifications>();
        reminders = service.get();
        engine::Platform::Current().notifications = std::move(service);
        engine::Platform::Current().openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }

    // An application start: a new process (the store kept) opening on "Loading".
    void Start() {
        harness->NewProcess();
        harness->engine().screen().width = 720;
        harness->engine().screen().height = 1280;
        InstallServices();
        harness->Load(content::kLoadingScreen);
    }

    engine::Engine& E() { return harness->engine(); }
    Loading* Screen() { return E().FindObjectOfType<Loading>(); }
    bool PolicyShown() { return Screen() && Screen()->policy && Screen()->policy->activeInHierarchy(); }
    bool OnGame() { return E().activeScreen() == Loading::GameScreen; }

    void TapOn(const engine::Component& control) {
        const engine::Rect r = control.GetComponent<ui::RectTransform>()->screenRect();
        harness->Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    void WaitForPolicy() { ASSERT_TRUE(harness->StepUntil([&] { return PolicyShown(); }, 5)); }

    // Facebook calls (on by default) that carry `name`.
    int Reports(const std::string& name) const {
        const auto all = recorder->Summaries();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& s) {
            return s.rfind("Facebook.", 0) == 0 && s.find("\"" + name + "\"") != std::string::npos;
        }));
    }

    std::unique_ptr<test_support::GameHarness> harness;
    std::unique_ptr<engine::RecordingAnalytics> recorder;
    engine::RecordingNotifications* reminders = nullptr;  // owned by the platform
    std::vector<std::string> opened;                     // addresses handed to the browser
    int gameLoads = 0;

private:
    std::filesystem::path previousFolder_;
};

TEST_F(LoadingScreen, FirstStartFillsTheBarThenWaitsOnThePolicyPanel) {
    harness->Load(content::kLoadingScreen);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, ""), 0) << "the screen file builds cleanly";
    ASSERT_NE(Screen(), nullptr);
    Loading& loading = *Screen();
    ASSERT_TRUE(loading.progressBar && loading.loadingText && loading.playButton && loading.playButtonText &&
                loading.policy && loading.toggle && loading.linkText && loading.policyText)
        << "every reference of the controller is filled";
    EXPECT_FALSE(PolicyShown());
    EXPECT_FALSE(loading.playButton->gameObject().activeSelf());
    EXPECT_TRUE(loading.loadingText->activeInHierarchy());
    EXPECT_EQ(loading.loadingText->GetComponent<ui::Text>()->text, "Loading...");
    EXPECT_EQ(E().targetFrameRate, Loading::TargetFrameRate);
    EXPECT_EQ(E().vSyncCount, 0);

    harness->StepSeconds(0.5f);
    const float early = loading.progress();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.99f);
    WaitForPolicy();
    EXPECT_GT(loading.progress(), Loading::ReadyProgress);
    EXPECT_FALSE(loading.progressBar->gameObject().activeInHierarchy());
    EXPECT_FALSE(loading.loadingText->activeInHierarchy());
    EXPECT_TRUE(loading.playButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(loading.playButton->IsInteractable()) << "play waits for the switch";
    EXPECT_EQ(loading.policyText->text, "I accept the Privacy Policy");
    EXPECT_EQ(loading.playButtonText->text, "PLAY");

    harness->StepSeconds(10);
    EXPECT_FALSE(OnGame()) << "the panel stays until the player accepts";
    EXPECT_EQ(gameLoads, 0);
    EXPECT_EQ(Storage::GetInt(Loading::PolicyAccepted), 0);
    for (const char* once : {"ap_loadingStart", "ap_loadingSuccessTrue", "ap_open_app", "ap_loaded_app",
                             "ap_policy_screen"})
        EXPECT_EQ(Reports(once), 1) << once;
    EXPECT_EQ(Reports("ap_policy_accept"), 0);
}

TEST_F(LoadingScreen, PlayOnlyWorksWhileTheSwitchIsOn) {
    harness->Load(content::kLoadingScreen);
    WaitForPolicy();
    Loading& loading = *Screen();
    TapOn(*loading.playButton);
    EXPECT_FALSE(loading.playButton->Press()) << "a disabled button does not click";
    harness->Step(3);
    EXPECT_FALSE(OnGame());

    TapOn(*loading.toggle);
    EXPECT_TRUE(loading.toggle->isOn());
    EXPECT_TRUE(loading.playButton->IsInteractable());
    TapOn(*loading.toggle);
    EXPECT_FALSE(loading.toggle->isOn());
    EXPECT_FALSE(loading.playButton->IsInteractable()) << "switching off takes play away again";
    TapOn(*loading.playButton);
    harness->Step(3);
    EXPECT_FALSE(OnGame());
    EXPECT_EQ(Storage::GetInt(Loading::PolicyAccepted), 0);
    EXPECT_EQ(Reports("ap_policy_accept"), 0);
}

TEST_F(LoadingScreen, AcceptingAndPlayingOpensTheGameAndIsKept) {
    harness->Load(content::kLoadingScreen);
    WaitForPolicy();
    Statistics::Statistic* hub = Statistics::Statistic::Instance();
    ASSERT_NE(hub, nullptr) << "the loading screen carries the analytics hub";
    TapOn(*Screen()->toggle);
    TapOn(*Screen()->playButton);
    EXPECT_TRUE(OnGame());
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(Storage::GetInt(Loading::PolicyAccepted), 1);
    EXPECT_EQ(Reports("ap_policy_accept"), 1);
    EXPECT_EQ(Statistics::Statistic::Instance(), hub) << "the hub lives on across the screen load";
    EXPECT_NE(BaseModule::LocalizationManager::Instance.get(), nullptr);

    // Every later start goes straight on, in the frame after the bar passes 0.99.
    for (int start = 0; start < 2; ++start) {
        gameLoads = 0;
        Start();
        int readyFrame = -1;
        ASSERT_TRUE(harness->StepUntil(
            [&] {
                if (readyFrame < 0 && Screen() && Screen()->ready()) readyFrame = E().frameCount();
                return OnGame();
            },
            5));
        EXPECT_EQ(E().frameCount(), readyFrame + 1) << "start " << start;
        EXPECT_EQ(gameLoads, 1);
        EXPECT_EQ(Reports("ap_policy_screen"), 0) << "the panel never shows again";
    }
}

TEST_F(LoadingScreen, EveryStartIsOneSessionAndClearsTheOrdersWithoutRewarded) {
    Storage::SetInt(Loading::PolicyAccepted, 1);
    // A new install counts from 1, and its first start is the first increment.
    int expected = 2;
    for (int start = 1; start <= 3; ++start, ++expected) {
        UserData::Instance().SetOrdersWithoutRewarded(4);
        Start();
        EXPECT_EQ(engine::Prefs().GetInt(UserData::CurrentSession, -1), expected) << "start " << start;
        EXPECT_EQ(UserData::Instance().OrdersWithoutRewarded(), 0);
        EXPECT_EQ(Reports("Session_start"), 1) << "start " << start;
        ASSERT_TRUE(harness->StepUntil([&] { return OnGame(); }, 5));
        // Orders are loads of the game screen, not new sessions.
        for (int order = 0; order < 3; ++order) harness->Load(Loading::GameScreen);
        EXPECT_EQ(engine::Prefs().GetInt(UserData::CurrentSession, -1), expected);
    }
}

TEST_F(LoadingScreen, StartOpenedFromAReminderReportsItAndClearsThePendingOnes) {
    Storage::SetInt(Loading::PolicyAccepted, 1);
    harness->NewProcess();
    InstallServices();
    reminders->OpenedFrom(engine::MobileNotificationCustomData{7, "app_zor_notification_channel", "9am_text_4"});
    harness->Load(content::kLoadingScreen);
    EXPECT_EQ(Reports("Session_start_push"), 1);
    const auto all = recorder->Summaries();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& s) { return s.find("9am_text_4") != std::string::npos; }));
    EXPECT_GE(reminders->CallCount("CancelAllScheduledNotifications"), 1);
    EXPECT_FALSE(reminders->pending().empty()) << "the screen's scheduler plans a new set";
}

TEST_F(LoadingScreen, TheLinkOpensThePolicyPageInTheBrowser) {
    harness->Load(content::kLoadingScreen);
    WaitForPolicy();
    TapOn(*Screen()->linkText);
    EXPECT_EQ(opened, std::vector<std::string>{kPolicyUrl});
    EXPECT_FALSE(OnGame()) << "reading the policy is not accepting it";

    // Without an address nothing opens, and the log says so.
    engine::Settings::Set(Loading::PrivacyPolicyUrlSetting, "");
    opened.clear();
    TapOn(*Screen()->linkText);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "OpenInBrowser: empty address"), 1);
}

// The first manager created serves the whole run, so the screen the game
// opens on decides the languages: it must list the game screen's tables.
TEST(LoadingScreenFile, ListsTheSameTextTablesAsTheGameScreen) {
    auto tablesOf = [](const std::string& screen) {
        std::ifstream in(std::string(JEWELRY_CONTENT_DATA) + "/screens/" + screen + ".json");
        const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
        for (const auto& object : scene.value("objects", nlohmann::json::array()))
            for (const auto& component : object.value("components", nlohmann::json::array()))
                if (component.value("component", "") == "LocalizationManager") return component.value("texts", nlohmann::json());
        return nlohmann::json();
    };
    const nlohmann::json loading = tablesOf("loading");
    ASSERT_TRUE(loading.is_array() && !loading.empty());
    EXPECT_EQ(loading, tablesOf("release_game"));
}

}  // namespace
