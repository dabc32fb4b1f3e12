// The manager over the recording service: one initialisation, the opening
// reminder read before the clean-up, forwarding, and the session start's
// report of the opening reminder.
#include "notifications/mobile_notifications_manager.h"

#include <nlohmann/json.hpp>

#include "analytics/statistic.h"
#include "notifications/notifications_scheduler.h"
#include "notifications/session_notifications.h"
#include "notifications_fixture.h"
#include "platform/fakes/recording_analytics.h"

namespace notifications_test {
namespace {

using engine::MobileNotificationCustomData;

// The whole call list is compared, including whatever creating the manager does, so a repeated
// start-up or clean-up would show as extra entries.
TEST_F(NotificationsTest, InitialisesOnceHoweverOftenAsked) {
    for (int i = 0; i < 3; ++i) MobileNotificationsManager::Instance().Initialize();
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{"Initialize", "GetLastNotificationCustomData",
                                                       "CancelAllScheduledNotifications",
                                                       "CancelAllDisplayedNotifications"}));
}

TEST_F(NotificationsTest, ForwardsSendsCancelsAndArrivals) {
    MobileNotificationsManager& manager = MobileNotificationsManager::Instance();
    std::vector<MobileNotificationCustomData> arrived;
    manager.onNotificationReceived = [&](const MobileNotificationCustomData& d) { arrived.push_back(d); };
    // Drops the calls made while the manager was created, so the list below starts with the first
    // send.
    fake->ClearCalls();
    engine::MobileNotificationParams p;
    // The last field is seconds: the fixture's clock stands still, so the fire time checked below
    // is exactly five seconds from now.
    p.scheduleSettings = {0, 0, 5};
    const int a = manager.SendNotification(p);
    const int b = manager.SendNotification(p);
    manager.CancelNotification(a);
    manager.CancelScheduledNotification(b);
    manager.CancelDisplayedNotification(b);
    manager.CancelAllNotifications();
    manager.CancelAllScheduledNotifications();
    manager.CancelAllDisplayedNotifications();
    EXPECT_EQ(fake->calls(),
              (std::vector<std::string>{"SendNotification 1", "SendNotification 2", "CancelNotification 1",
                                        "CancelScheduledNotification 2", "CancelDisplayedNotification 2",
                                        "CancelAllNotifications", "CancelAllScheduledNotifications",
                                        "CancelAllDisplayedNotifications"}));
    // The record of the first send is still there to read although that reminder was cancelled
    // above.
    EXPECT_EQ(fake->sent().front().fireUtc, engine::Clock::NowUtc() + seconds(5));
    fake->OnNotificationReceived({2, "app_zor_notification_channel", "7pm_text_1"});
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].customData, "7pm_text_1");
}

// The usual order is turned round: TearDown drops the manager before it replaces the platform,
// while here the service goes first. From then on the fixture's fake pointer dangles and must not
// be used. Reaching the end without a crash is the whole check.
TEST_F(NotificationsTest, ManagerOutlivingItsServiceIsHarmless) {
    MobileNotificationsManager::Instance();
    engine::Platform::Install(engine::TestPlatform());  // the recording service is gone
    engine::ProcessState::ResetAll();                     // drops the manager
    SUCCEED();
}

// The recorder is created after the base SetUp and released after the base TearDown, so it is
// there for as long as an engine with an analytics hub can be.
class SessionStartTest : public NotificationsTest {
protected:
    void SetUp() override {
        NotificationsTest::SetUp();
        recorder = std::make_unique<engine::RecordingAnalytics>();
    }
    void TearDown() override {
        NotificationsTest::TearDown();
        recorder.reset();
    }
    // The analytics hub with AppMetrica only, as the game screen carries it.
    void MakeHub() {
        {
            // The scope closes before the frame runs, so the channel flags are set by the time the
            // hub starts. Clearing the recorder afterwards leaves only what the session start
            // reports.
            auto scope = Engine().BeginBuild();
            auto& hub = Engine().CreateObject("Statistic").AddComponent<Statistics::Statistic>();
            hub.zorTracker = false;
            hub.facebook = false;
            hub.appMetrica = true;
        }
        Engine().Step(1.0f / 60.0f);
        recorder->Clear();
    }
    bool PushReported(const std::string& customData) const {
        for (const nlohmann::json& line : recorder->LinesOf("AppMetrica")) {
            const std::string text = line.dump();
            // Both texts must stand in the same line; an event and a reminder name from two
            // different reports do not count.
            if (text.find("Session_start_push") != std::string::npos && text.find(customData) != std::string::npos)
                return true;
        }
        return false;
    }
    std::unique_ptr<engine::RecordingAnalytics> recorder;
};

TEST_F(SessionStartTest, OpenedFromAReminderReportsItAndCancelsEveryPendingOne) {
    Make<NotificationsScheduler>("NotificationsScheduler");
    ASSERT_EQ(fake->pending().size(), 24u);  // at 10:00: three early, 21 daily
    // Points into the service's own pending list, so the id and the text are copied into data
    // before the session start empties that list.
    const engine::RecordingNotifications::Sent* opened = nullptr;
    for (const auto& s : fake->pending())
        if (s.params.customData.rfind("9am_text_", 0) == 0) opened = &s;
    ASSERT_NE(opened, nullptr);
    const MobileNotificationCustomData data{opened->id, "app_zor_notification_channel", opened->params.customData};

    // The service keeps its 24 reminders while the manager goes. The opening reminder has to be
    // set before a new manager exists, because the manager reads it once, when it initialises, and
    // the hub must be running before the session start reports.
    NewProcess();
    fake->OpenedFrom(data);
    MakeHub();
    notifications::StartSessionNotifications();
    EXPECT_EQ(MobileNotificationsManager::Instance().LastNotificationData(), data);
    EXPECT_TRUE(fake->pending().empty());
    EXPECT_TRUE(PushReported(data.customData));
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Info, "opened from reminder"), 1);
}

// With no opening reminder set, the manager holds no data, and the recorder stays as empty as
// MakeHub left it.
TEST_F(SessionStartTest, OpenedFromTheLauncherReportsNothing) {
    MakeHub();
    notifications::StartSessionNotifications();
    EXPECT_FALSE(MobileNotificationsManager::Instance().LastNotificationData());
    EXPECT_TRUE(recorder->LinesOf("AppMetrica").empty());
}

}  // namespace
}  // namespace notifications_test
