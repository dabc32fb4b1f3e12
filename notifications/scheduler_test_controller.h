// A test screen's scheduler: the same plan as NotificationsScheduler with
// plain texts and labels that say where each reminder sits in it
// ("push_first_day_2", "push_calendar_day3_hours14"), so a tester can check
// on a device which reminder arrives when.
#pragma once

#include "platform/engine.h"

class MobileNotificationsManager;

class SchedulerTestController : public engine::ComponentOf<SchedulerTestController> {
public:
    void Awake() override;
    void Start() override;

private:
    void Schedule(int delayHours, const std::string& label);

    MobileNotificationsManager* manager_ = nullptr;
};
