// The re-engagement reminders: when this component starts it initialises the
// notifications manager (which clears the reminders of earlier runs) and
// schedules a new set (reminder_schedule.h): up to three early reminders and
// three a day for seven days. Texts and large icons are drawn in rotation:
// every text once before any repeats, every icon once before any repeats.
//
// Each reminder's custom data names it, "<label>_text_<n>" ("2pm_text_4",
// "after_3h_text_1"), and comes back as the opening reminder's data.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"

class NotificationsScheduler : public engine::ComponentOf<NotificationsScheduler> {
public:
    static constexpr std::array<const char*, 7> NotificationTexts = {
        "Come back and craft the perfect ring!",
        "Perfect diamonds are waiting for you. Come back!",
        "Royal jewelry waiting for you. Get them now!",
        "Golden rings and necklaces. Craft them now!",
        "50 carat diamond ring just for you. Get it now!",
        "Ruby or jade? Craft perfect jewelry now!",
        "Diamonds are a girl's best friend. Come back to your friends!",
    };
    static constexpr std::array<const char*, 5> NotificationIcons = {"noty_ring_1", "noty_ring_2", "noty_ring_3",
                                                                     "noty_ring_4", "noty_ring_5"};
    static constexpr const char* NotificationTitle = "Diamonds are shining!";

    void Start() override;

    // Schedules the whole plan for now (the platform's local clock).
    void RunScheduler();
    // The next text index (0..6) and large icon index (0..4) of their rotations.
    int GetNotificationText();
    int GetLargeIcon();
    // Sends one reminder `additionalHours` from now named by `customDataPostfix`.
    void ScheduleNotification(int additionalHours, const std::string& customDataPostfix);
    // Unix seconds followed by a random 0..999: "1767225600042" style text.
    std::string GetRandomId();

    // Draws of the rotations and ids. Their own generator, seeded from the
    // wall clock on first use, so scheduling never moves the game's shared
    // random sequence (a run with --seed repeats exactly). Tests may seed it.
    engine::Random& random();

private:
    static int NextInRotation(std::vector<int>& base, std::vector<int>& rotation, int count, engine::Random& random);

    std::vector<int> _baseTextsIdsList;
    std::vector<int> _currentTextIdsRotation;
    std::vector<int> _baseIconsIdsList;
    std::vector<int> _currentIconsIdsRotation;
    std::optional<engine::Random> random_;
};
