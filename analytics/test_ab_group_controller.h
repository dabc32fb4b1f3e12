// A test screen that puts the player into a chosen A/B group: it erases every
// preference (a new install), stores the group, and loads the screen that
// follows it in the build (the loading screen).
#pragma once

#include <string>

#include "platform/engine.h"

class TestABGroupController : public engine::ComponentOf<TestABGroupController> {
public:
    std::string nextScreen = "Loading";  // the screen at build index 1

    template <class V>
    void Fields(V& v) {
        v("nextScreen", nextScreen);
    }

    void SetControlGroup();     // "Control"
    void SetTestLightGroup();   // "Test_light"
    void SetTestRoughGroup();   // "Test_rough"
    void SetGroup(const std::string& groupName);
};
