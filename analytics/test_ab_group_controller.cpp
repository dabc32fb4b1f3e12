/*
 * Funnels three fixed group choices into SetGroup, which rewrites the preferences and then leaves
 * the screen.
 */
#include "analytics/test_ab_group_controller.h"

#include "analytics/statistic_jewelry.h"
#include "player/storage.h"
#include "player/user_data.h"

void TestABGroupController::SetControlGroup() { SetGroup(StatisticJewelry::ABGroupControl); }
void TestABGroupController::SetTestLightGroup() { SetGroup(StatisticJewelry::ABGroupTestLight); }
void TestABGroupController::SetTestRoughGroup() { SetGroup(StatisticJewelry::ABGroupTestRough); }

void TestABGroupController::SetGroup(const std::string& groupName) {
    // Must run before SetString: clearing afterwards would erase the group just stored.
    Storage::Clear();
    Storage::SetString(UserData::ABTestGroup, groupName);
    engine().LoadScreen(nextScreen);
}
