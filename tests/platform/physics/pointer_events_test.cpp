// OnMouseDown / Drag / Up / UpAsButton on the collider under the pointer.
#include <string>
#include <vector>

#include "platform/camera.h"
#include "tests/platform/physics/physics_fixture.h"

namespace physics_test {
namespace {

using namespace engine;

class PointerEventsTest : public PhysicsTest {
protected:
    void SetUp() override {
        engine.screen().width = 720;
        engine.screen().height = 1280;
        GameObject& cam = Object("Camera", {0, 0, -10});
        cam.tag = Camera::MainCameraTag;
        cam.AddComponent<Camera>();
        BoxCollider& button = Box("Button", {0, 0, 0});
        button.gameObject().AddComponent<Probe>().log = &log;
    }
    void Pointer(Vector2 at, bool pressed) {
        engine.input().SetPointer(at, pressed);
        engine.Step(kStep);
    }

    const Vector2 centre{360, 640}, corner{20, 20};
    std::vector<std::string> log;
};

TEST_F(PointerEventsTest, PressAndReleaseOverTheObjectIsAClick) {
    Pointer(centre, true);
    Pointer(centre, true);
    Pointer(centre, true);
    Pointer(centre, false);
    EXPECT_EQ(log, (std::vector<std::string>{"Button: down", "Button: drag", "Button: drag", "Button: up",
                                             "Button: click"}));
}

TEST_F(PointerEventsTest, ReleasingElsewhereIsNoClick) {
    Pointer(centre, true);
    Pointer(corner, true);
    Pointer(corner, false);
    EXPECT_EQ(log, (std::vector<std::string>{"Button: down", "Button: drag", "Button: up"}));
}

TEST_F(PointerEventsTest, PressBesideTheObjectSendsNothing) {
    Pointer(corner, true);
    Pointer(centre, true);
    Pointer(centre, false);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace physics_test
