// The desktop service against a table file in a temporary folder and a
// stand-in notification service that records what it shows and closes.
#include "platform/notifications_desktop/desktop_notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/clock.h"
#include "platform/fakes/test_platform.h"
#include "platform/log.h"

namespace engine::desktop {
namespace {

using namespace std::chrono;

struct PosterLog {
    std::vector<DesktopReminder> shown;
    std::vector<std::uint32_t> closed;
};

class RecordingPoster final : public ReminderPoster {
public:
    explicit RecordingPoster(PosterLog& log) : log_(log) {}
    std::optional<std::uint32_t> Show(const DesktopReminder& r) override {
        log_.shown.push_back(r);
        return static_cast<std::uint32_t>(100 + log_.shown.size());
    }
    void Close(std::uint32_t serverId) override { log_.closed.push_back(serverId); }

private:
    PosterLog& log_;
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Install(TestPlatform());
        Clock::SetFixed(system_clock::time_point(seconds(1767225600)));  // 2026-01-01 00:00 UTC
        folder = std::filesystem::temp_directory_path() /
                 ("notifications_desktop_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "icons");
        std::ofstream(folder / "icons" / "noty_ring_2.png") << "png";
        Logger::ClearRecords();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Platform::Install(TestPlatform());
    }

    // A new service on the same folder (a new run of the game).
    std::unique_ptr<DesktopNotifications> Open(std::optional<int> launchedFrom = std::nullopt, bool withPoster = true) {
        DesktopNotificationsOptions o;
        o.tableFile = folder / kNotificationsTableFile;
        o.iconFolder = folder / "icons";
        o.launchedFrom = launchedFrom;
        if (withPoster) o.poster = std::make_unique<RecordingPoster>(poster);
        return std::make_unique<DesktopNotifications>(std::move(o));
    }

    static MobileNotificationParams Reminder(int hours, std::string data, std::string largeIcon = "noty_ring_2") {
        MobileNotificationParams p;
        p.title = "Diamonds are shining!";
        p.message = "Come back!";
        p.scheduleSettings = {hours, 0, 0};
        p.customData = std::move(data);
        p.largeIcon = std::move(largeIcon);
        return p;
    }

    static std::vector<int> Ids(const DesktopNotifications& n) {
        std::vector<int> ids;
        for (const StoredReminder& r : n.Reminders()) ids.push_back(r.id);
        return ids;
    }

    std::filesystem::path folder;
    PosterLog poster;
};

TEST_F(DesktopNotificationsTest, TableSurvivesARestart) {
    auto first = Open();
    first->Initialize();
    EXPECT_EQ(first->SendNotification(Reminder(9, "after_9h_text_2")), 1);
    EXPECT_EQ(first->SendNotification(Reminder(3, "after_3h_text_1", "")), 2);
    MobileNotificationParams onChannel = Reminder(1, "x");
    onChannel.channelId = "other";
    EXPECT_EQ(first->SendNotification(onChannel), 3);
    const std::vector<StoredReminder> kept = first->Reminders();
    first.reset();

    auto second = Open();
    EXPECT_EQ(second->Reminders(), kept);
    EXPECT_EQ(Ids(*second), (std::vector<int>{3, 2, 1}));  // by fire time
    const StoredReminder& r = kept[2];
    EXPECT_EQ(r.channel, "app_zor_notification_channel");
    EXPECT_EQ(r.fireUtcSeconds, 1767225600 + 9 * 3600);
    EXPECT_EQ(r.customData, "after_9h_text_2");
    EXPECT_EQ(r.largeIcon, "noty_ring_2");
    EXPECT_EQ(kept[0].channel, "other");
    // Ids go on from the stored counter, even after cancels.
    second->CancelAllNotifications();
    EXPECT_EQ(second->SendNotification(Reminder(1, "y")), 4);
    EXPECT_EQ(Logger::Count(LogLevel::Error, ""), 0);
}

TEST_F(DesktopNotificationsTest, DueRemindersAreShownOnceWithTheirIcons) {
    auto n = Open();
    n->Initialize();
    const int soon = n->SendNotification(Reminder(1, "after_1h"));
    n->SendNotification(Reminder(5, "later", "noty_ring_9"));
    std::vector<MobileNotificationCustomData> arrived;
    n->onNotificationReceived.Subscribe([&](const MobileNotificationCustomData& d) { arrived.push_back(d); });
    n->Update();
    EXPECT_TRUE(poster.shown.empty());
    Clock::Advance(3600);
    n->Update();
    n->Update();
    ASSERT_EQ(poster.shown.size(), 1u);
    EXPECT_EQ(poster.shown[0].title, "Diamonds are shining!");
    EXPECT_EQ(poster.shown[0].imagePath, (folder / "icons" / "noty_ring_2.png").string());
    EXPECT_EQ(poster.shown[0].iconPath, "");  // the service's default
    EXPECT_EQ(poster.shown[0].importance, 4);
    EXPECT_EQ(arrived, (std::vector<MobileNotificationCustomData>{{soon, "app_zor_notification_channel", "after_1h"}}));
    // A missing icon file shows the reminder without it.
    Clock::Advance(4 * 3600);
    n->Update();
    ASSERT_EQ(poster.shown.size(), 2u);
    EXPECT_EQ(poster.shown[1].imagePath, "");
    EXPECT_EQ(Logger::Count(LogLevel::Warning, "noty_ring_9"), 1);
}

struct CancelCase {
    const char* name;
    std::function<void(DesktopNotifications&)> cancel;
    std::vector<int> left;                 // ids of the table afterwards, by fire time
    std::vector<std::uint32_t> closed;     // server ids taken off the screen
};

// Reminder 1 (1 h) has been shown as server id 101; 2 (2 h) and 3 (3 h) are scheduled.
TEST_F(DesktopNotificationsTest, CancelsRemoveScheduledOrShownReminders) {
    const CancelCase cases[] = {
        {"one, scheduled", [](DesktopNotifications& n) { n.CancelNotification(2); }, {1, 3}, {}},
        {"one, shown", [](DesktopNotifications& n) { n.CancelNotification(1); }, {2, 3}, {101}},
        {"scheduled only: a shown one stays", [](DesktopNotifications& n) { n.CancelScheduledNotification(1); },
         {1, 2, 3}, {}},
        {"scheduled only", [](DesktopNotifications& n) { n.CancelScheduledNotification(3); }, {1, 2}, {}},
        {"displayed only: a scheduled one stays", [](DesktopNotifications& n) { n.CancelDisplayedNotification(2); },
         {1, 2, 3}, {}},
        {"displayed only", [](DesktopNotifications& n) { n.CancelDisplayedNotification(1); }, {2, 3}, {101}},
        {"all", [](DesktopNotifications& n) { n.CancelAllNotifications(); }, {}, {101}},
        {"all scheduled", [](DesktopNotifications& n) { n.CancelAllScheduledNotifications(); }, {1}, {}},
        {"all displayed", [](DesktopNotifications& n) { n.CancelAllDisplayedNotifications(); }, {2, 3}, {101}},
        {"an unknown id", [](DesktopNotifications& n) { n.CancelNotification(42); }, {1, 2, 3}, {}},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / kNotificationsTableFile);
        Clock::SetFixed(system_clock::time_point(seconds(1767225600)));
        poster = {};
        auto n = Open();
        for (int h : {1, 2, 3}) n->SendNotification(Reminder(h, "r" + std::to_string(h)));
        Clock::Advance(3600);
        n->Update();
        ASSERT_EQ(poster.shown.size(), 1u);
        c.cancel(*n);
        EXPECT_EQ(Ids(*n), c.left);
        EXPECT_EQ(poster.closed, c.closed);
        n.reset();
        EXPECT_EQ(Ids(*Open()), c.left) << "after a restart";
    }
}

TEST_F(DesktopNotificationsTest, OpenedFromAReminderOfTheTable) {
    auto n = Open();
    n->SendNotification(Reminder(9, "9am_text_4"));
    n.reset();
    auto opened = Open(1);
    // Kept through the clean-up a session start makes.
    opened->CancelAllNotifications();
    EXPECT_EQ(opened->GetLastNotificationCustomData(),
              (MobileNotificationCustomData{1, "app_zor_notification_channel", "9am_text_4"}));
    EXPECT_FALSE(Open()->GetLastNotificationCustomData());

    auto unknown = Open(7);
    EXPECT_FALSE(unknown->GetLastNotificationCustomData());
    EXPECT_EQ(Logger::Count(LogLevel::Error, "opened from reminder 7"), 1);
}

TEST_F(DesktopNotificationsTest, BadTablesAreLoggedAndTheGameGoesOn) {
    const struct {
        const char* name;
        const char* text;
        std::size_t kept;
        const char* error;
    } cases[] = {
        {"not JSON", "{{{", 0, "cannot read"},
        {"empty file", "", 0, "cannot read"},
        {"other version", R"({"version": 9, "reminders": []})", 0, "not a reminder table"},
        {"one reminder without a fire time",
         R"({"version":1,"nextId":3,"reminders":[{"id":1,"channel":"c","title":"t","text":"x"},
             {"id":2,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "not valid"},
        {"an id twice", R"({"version":1,"reminders":[{"id":2,"channel":"c","title":"t","text":"x","fireUtc":5},
             {"id":2,"channel":"c","title":"t","text":"y","fireUtc":6}]})",
         1, "twice"},
        // Numbers and types no run writes: read as damage, never thrown or cut.
        {"a version of text", R"({"version":"1","nextId":"x"})", 0, "not a reminder table"},
        {"a fractional version", R"({"version":1.5,"reminders":[]})", 0, "not a reminder table"},
        {"an id beyond an int", R"({"version":1,"reminders":[{"id":1e300,"channel":"c","title":"t","text":"x","fireUtc":5},
             {"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "\"id\" holds"},
        {"the highest id", R"({"version":1,"reminders":[{"id":2147483647,"channel":"c","title":"t","text":"x","fireUtc":5},
             {"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "id must be"},
        {"a fire time beyond 64 bits", R"({"version":1,"reminders":[{"id":1,"channel":"c","title":"t","text":"x","fireUtc":1e30},
             {"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "\"fireUtc\" holds"},
        {"a fire time no clock shows", R"({"version":1,"reminders":[{"id":1,"channel":"c","title":"t","text":"x","fireUtc":9223372036854775807},
             {"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "is not in 1970 to 9999"},
        {"a negative service id", R"({"version":1,"reminders":[{"id":1,"channel":"c","title":"t","text":"x","fireUtc":1,"serverId":-1},
             {"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "\"serverId\" holds"},
        {"a flag of text", R"({"version":1,"reminders":[{"id":1,"channel":"c","title":"t","text":"x","fireUtc":1,"shown":"yes"},
             {"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "\"shown\" holds"},
        {"reminders not a list", R"({"version":1,"reminders":{"id":1}})", 0, "is not a list"},
        {"a counter of text", R"({"version":1,"nextId":"x","reminders":[{"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "next reminder id"},
        {"a counter at the top", R"({"version":1,"nextId":2147483647,"reminders":[{"id":3,"channel":"c","title":"t","text":"x","fireUtc":5}]})",
         1, "next reminder id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Logger::ClearRecords();
        std::ofstream(folder / kNotificationsTableFile, std::ios::trunc) << c.text;
        auto n = Open();
        EXPECT_EQ(n->Reminders().size(), c.kept);
        EXPECT_EQ(Logger::Count(LogLevel::Error, c.error), 1);
        // New ids never clash with kept ones.
        const int id = n->SendNotification(Reminder(1, "new"));
        for (const StoredReminder& r : n->Reminders()) {
            if (r.customData == "new") continue;
            EXPECT_NE(r.id, id);
        }
    }
}

TEST_F(DesktopNotificationsTest, WithoutAServiceDueRemindersArriveQuietly) {
    auto n = Open(std::nullopt, /*withPoster=*/false);
    n->SendNotification(Reminder(1, "after_1h"));
    int arrived = 0;
    n->onNotificationReceived.Subscribe([&](const MobileNotificationCustomData&) { ++arrived; });
    Clock::Advance(2 * 3600);
    n->Update();
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(n->Reminders()[0].shown);
    EXPECT_EQ(Logger::Count(LogLevel::Warning, "") + Logger::Count(LogLevel::Error, ""), 0);
}

}  // namespace
}  // namespace engine::desktop
