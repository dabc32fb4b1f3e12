#include "analytics/test_ab_group_controller.h"

#include "analytics_fixture.h"
#include "player/user_data.h"

namespace analytics_test {
namespace {

class TestABGroup : public AnalyticsTest {};

TEST_F(TestABGroup, EachButtonStartsANewInstallInItsGroup) {
    const std::pair<void (TestABGroupController::*)(), const char*> cases[] = {
        {&TestABGroupController::SetControlGroup, "Control"},
        {&TestABGroupController::SetTestLightGroup, "Test_light"},
        {&TestABGroupController::SetTestRoughGroup, "Test_rough"},
    };
    std::string loaded;
    Engine().RegisterScreen("Loading", [&](engine::Engine&) { loaded = "Loading"; });
    for (const auto& [button, group] : cases) {
        SCOPED_TRACE(group);
        loaded.clear();
        prefs->SetInt(UserData::Money, 500);
        auto& controller = Engine().CreateObject("AB").AddComponent<TestABGroupController>();
        (controller.*button)();
        Engine().Step(1.0f / 60.0f);
        EXPECT_EQ(loaded, "Loading");
        EXPECT_EQ(prefs->Values().size(), 1u);  // every other preference erased
        EXPECT_EQ(UserData::Instance().GetABTestGroup(), group);
    }
}

}  // namespace
}  // namespace analytics_test
