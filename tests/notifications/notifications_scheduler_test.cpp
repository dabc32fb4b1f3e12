// The re-engagement scheduler: rotations of texts and icons, the reminder
// it sends, the whole set it posts at chosen local moments, and the test
// controller's labels.
#include "notifications/notifications_scheduler.h"

#include <algorithm>
#include <set>

#include "notifications/scheduler_test_controller.h"
#include "notifications_fixture.h"

namespace notifications_test {
namespace {

using Sent = engine::RecordingNotifications::Sent;

// Draws `count` values and checks each run of `cycle` of them is 0..cycle-1 once.
void ExpectCycles(const std::function<int()>& draw, int cycle, int count) {
    std::vector<int> drawn;
    // Draws the whole sample before checking it, so a failed expectation leaves the sequence of
    // draws as it was.
    for (int i = 0; i < count; ++i) drawn.push_back(draw());
    for (int start = 0; start < count; start += cycle) {
        // The end is clamped for a count that is no multiple of the cycle: 10 draws with a cycle
        // of 7 give runs of 7 and 3. The short run passes if its values differ.
        std::vector<int> run(drawn.begin() + start, drawn.begin() + std::min(count, start + cycle));
        std::set<int> distinct(run.begin(), run.end());
        // For a full run, no repeats here and the range test below together prove a permutation:
        // seven different values within 0..6 must be all of them.
        EXPECT_EQ(distinct.size(), run.size()) << "a value repeats within cycle from " << start;
        for (int v : run) EXPECT_TRUE(v >= 0 && v < cycle) << v;
    }
}

TEST_F(NotificationsTest, TextsAndIconsRotateIndependently) {
    auto& scheduler = Make<NotificationsScheduler>("NotificationsScheduler", false);
    // One scheduler serves all three seeds. Both counts are whole multiples of their cycle (14 = 2
    // x 7, 10 = 2 x 5), so the next seed's runs start on a cycle boundary too.
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        scheduler.random().Seed(seed);
        // Eight texts: all seven once, then the eighth opens a new cycle
        // (checked over two full cycles); six icons likewise over five.
        ExpectCycles([&] { return scheduler.GetNotificationText(); }, 7, 14);
        ExpectCycles([&] { return scheduler.GetLargeIcon(); }, 5, 10);
    }
}

TEST_F(NotificationsTest, EightRemindersUseEverySevenTextsAndSixEveryIcon) {
    auto& scheduler = Make<NotificationsScheduler>("NotificationsScheduler", false);
    // Eight is one more than the seven texts and three more than the five icons, so sent()[7]
    // opens the second round of texts and sent()[5] that of icons.
    for (int i = 0; i < 8; ++i) scheduler.ScheduleNotification(3, "after_3h");
    std::set<std::string> texts, icons;
    for (int i = 0; i < 7; ++i) texts.insert(fake->sent()[i].params.message);
    for (int i = 0; i < 5; ++i) icons.insert(fake->sent()[i].params.largeIcon);
    EXPECT_EQ(texts, std::set<std::string>(NotificationsScheduler::NotificationTexts.begin(),
                                           NotificationsScheduler::NotificationTexts.end()));
    EXPECT_EQ(icons, std::set<std::string>(NotificationsScheduler::NotificationIcons.begin(),
                                           NotificationsScheduler::NotificationIcons.end()));
    EXPECT_TRUE(texts.count(fake->sent()[7].params.message));
    EXPECT_TRUE(icons.count(fake->sent()[5].params.largeIcon));
}

TEST_F(NotificationsTest, OneReminderCarriesItsTextNumberAndTheDefaults) {
    // Made with false, the scheduler posts nothing on its own, so the one reminder asked for below
    // is the only one in sent().
    auto& scheduler = Make<NotificationsScheduler>("NotificationsScheduler", false);
    scheduler.ScheduleNotification(23, "2pm");
    ASSERT_EQ(fake->sent().size(), 1u);
    const engine::MobileNotificationParams& p = fake->sent()[0].params;
    const auto& texts = NotificationsScheduler::NotificationTexts;
    const auto text = std::find(texts.begin(), texts.end(), p.message);
    ASSERT_NE(text, texts.end());
    // The number in the data counts from 1: the text at index 0 gives "2pm_text_1". The assertion
    // above keeps end() from being turned into a number.
    EXPECT_EQ(p.customData, "2pm_text_" + std::to_string(text - texts.begin() + 1));
    EXPECT_EQ(p.title, "Diamonds are shining!");
    EXPECT_FALSE(p.channelId);
    EXPECT_EQ(p.smallIcon, "");
    EXPECT_EQ(p.subtitle, "");
    EXPECT_EQ(p.scheduleSettings.hours, 23);
    EXPECT_EQ(p.scheduleSettings.minutes + p.scheduleSettings.seconds, 0);
    // An exact match, so it needs the engine's clock to stand still between the scheduling and
    // this line.
    EXPECT_EQ(fake->sent()[0].fireUtc, engine::Clock::NowUtc() + hours(23));
    // Unix seconds, then 0..999 without leading zeros.
    const std::string unix = std::to_string(duration_cast<seconds>(engine::Clock::NowUtc().time_since_epoch()).count());
    // rfind from position 0 can match only at the start, which makes it a prefix test. It has to
    // be fatal: substr below throws when the id is shorter than the prefix.
    ASSERT_EQ(p.id.rfind(unix, 0), 0u) << p.id;
    const std::string tail = p.id.substr(unix.size());
    // "0", "42" and "999" pass; "042" and "1000" fail.
    ASSERT_TRUE(!tail.empty() && tail.size() <= 3 && (tail == "0" || tail[0] != '0')) << p.id;
}

// The local fire time of a sent reminder.
sys_time<seconds> LocalFire(const Sent& s) {
    // The type is sys_time but the value is local wall time: 07:00 UTC with an offset of 3 h gives
    // 10:00. Compare it with times built on kDay, not with UTC ones.
    return floor<seconds>(s.fireUtc) + engine::Clock::LocalOffset();
}

// One row: hour and minute are the local wall time, offset is local time minus UTC.
struct MomentCase {
    const char* name;
    int hour, minute;
    seconds offset;
    int early;  // early reminders posted
};

TEST_F(NotificationsTest, FullScheduleAtChosenMoments) {
    // The early count is how many of now + 3, 6 and 9 h fall in 08:00..21:59 local time. At 23:30
    // these are 02:30, 05:30 and 08:30, so one; judged by UTC (04:30 there) it would be two.
    const MomentCase cases[] = {
        {"morning in Moscow", 10, 0, hours(3), 3},
        {"afternoon in UTC", 14, 30, hours(0), 2},
        {"late evening in Moscow", 21, 30, hours(3), 0},
        {"before midnight west of UTC", 23, 30, hours(-5), 1},
        {"just after midnight: only the 9 h one", 0, 10, hours(3), 1},
    };
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        const sys_time<seconds> now = kDay + hours(c.hour) + minutes(c.minute);
        // The clock is set and the pending list emptied before the scheduler is made, because
        // making it posts the whole set at once; leftovers of the previous row would upset the
        // count.
        SetLocalNow(now, c.offset);
        fake->CancelAllNotifications();
        Make<NotificationsScheduler>("NotificationsScheduler");
        const std::vector<Sent>& sent = fake->pending();
        // 21 is seven days of three slots. Fatal, since the loops below index by these counts.
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(c.early + 21));
        for (int i = 0; i < c.early; ++i) {
            // Time since local midnight, cut to whole hours: 20:30 gives 20.
            const int hour = static_cast<int>(duration_cast<hours>(LocalFire(sent[i]) - floor<days>(LocalFire(sent[i]))).count());
            EXPECT_TRUE(hour >= 8 && hour < 22) << sent[i].params.customData << " fires at " << hour;
            EXPECT_EQ(sent[i].params.customData.rfind("after_", 0), 0u);
        }
        for (int i = 0; i < 21; ++i) {
            const Sent& s = sent[static_cast<std::size_t>(c.early + i)];
            // Three slots a day, in order: i = 4 is day 2, the 14:00 slot.
            const int day = i / 3 + 1;
            const int slotHour = std::array{9, 14, 19}[i % 3];
            const auto slot = kDay + days(day) + hours(slotHour);  // days after today
            EXPECT_GE(LocalFire(s), slot) << s.params.customData << " of day " << day;
            EXPECT_LT(LocalFire(s), slot + hours(1)) << s.params.customData << " of day " << day;
            EXPECT_EQ(s.params.customData.rfind(std::array{"9am_", "2pm_", "7pm_"}[i % 3], 0), 0u);
        }
    }
}

TEST_F(NotificationsTest, TestControllerLabelsEachReminderByItsPlace) {
    SetLocalNow(kDay + hours(14) + minutes(30));
    Make<SchedulerTestController>("SchedulerTestController");
    std::vector<std::string> data;
    for (const Sent& s : fake->pending()) data.push_back(s.params.customData);
    // At 14:30 two early reminders precede the 21 daily ones, so day d and slot s (from 0) sit at
    // 2 + 3(d - 1) + s; day 7 at 19:00 is 2 + 18 + 2 = 22.
    ASSERT_EQ(data.size(), 23u);
    EXPECT_EQ(data[0], "push_first_day_1");
    EXPECT_EQ(data[1], "push_first_day_2");
    EXPECT_EQ(data[2], "push_calendar_day1_hours9");
    EXPECT_EQ(data[4], "push_calendar_day1_hours19");
    EXPECT_EQ(data[22], "push_calendar_day7_hours19");
    const engine::MobileNotificationParams& p = fake->pending()[0].params;
    EXPECT_EQ(p.title, "title");
    EXPECT_EQ(p.message, "message");
    EXPECT_EQ(p.subtitle, "subtitle");
    EXPECT_EQ(p.id, "2026-03-10 14:30:00");
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Info, "Custom data: push_first_day_1"), 1);
}

}  // namespace
}  // namespace notifications_test
