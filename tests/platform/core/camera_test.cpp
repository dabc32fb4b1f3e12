// Camera conversions between world, viewport and screen space, and the
// lookups of the main camera and the post-render notification.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraCase {
    std::string name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    Rect rect;
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        engine.screen().width = 720;
        engine.screen().height = 1280;
        GameObject& object = engine.CreateObject("Camera");
        camera = &object.AddComponent<Camera>();
        const CameraCase& c = GetParam();
        camera->orthographic = c.orthographic;
        camera->fieldOfView = 50;
        camera->orthographicSize = 3.8f;
        camera->rect = c.rect;
        object.transform().localPosition = c.position;
        object.transform().SetLocalEulerAngles(c.euler);
    }

    Engine engine;
    Camera* camera = nullptr;
};

TEST_P(CameraConversions, WorldScreenWorldRoundTrip) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1.5f, -2, 3}, {-0.7f, 0.4f, -1}, {2, 2, 5}};
    for (Vector3 world : points) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        ASSERT_GT(screen.z, 0) << "test point behind the camera";
        ExpectNear(camera->ScreenToWorldPoint(screen), world);
        const Vector3 viewport = camera->WorldToViewportPoint(world);
        ExpectNear(camera->ViewportToWorldPoint(viewport), world);
        ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-4f);
        ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-2f);
    }
}

TEST_P(CameraConversions, RayThroughAPointPassesThroughItsWorldPoint) {
    const Vector3 screen{100, 900, 0};
    const Ray ray = camera->ScreenPointToRay(screen);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    // The ray starts on the near plane...
    const Vector3 forward = camera->transform().forward();
    EXPECT_NEAR(Vector3::Dot(ray.origin - camera->transform().position(), forward), camera->nearClipPlane, 1e-4f);
    // ...and passes through the world points seen at that pixel at any depth.
    for (float depth : {1.0f, 7.5f, 40.0f}) {
        const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
        const Vector3 toWorld = world - ray.origin;
        const float along = Vector3::Dot(toWorld, ray.direction);
        ExpectNear(ray.GetPoint(along), world, 2e-3f);
    }
}

TEST_P(CameraConversions, CentreOfTheViewIsAlongForward) {
    const Rect r = camera->pixelRect();
    const Ray ray = camera->ScreenPointToRay({r.x + r.width / 2, r.y + r.height / 2, 0});
    ExpectNear(ray.direction, camera->transform().forward(), 1e-4f);
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 10;
    const Vector3 viewport = camera->WorldToViewportPoint(ahead);
    ExpectNear(viewport, {0.5f, 0.5f, 10}, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraConversions,
    ::testing::Values(CameraCase{"PerspectiveAtOrigin", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      CameraCase{"PerspectiveTurned", false, {1, 4, -9}, {20, 10, 5}, {0, 0, 1, 1}},
                      CameraCase{"PerspectiveInViewport", false, {0, 1, -8}, {0, -15, 0}, {0.25f, 0.1f, 0.5f, 0.6f}},
                      CameraCase{"Orthographic", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      CameraCase{"OrthographicTurned", true, {2, 3, -7}, {15, -20, 0}, {0, 0, 1, 1}}),
    [](const auto& info) { return info.param.name; });

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const std::string& name, Vector3 position) {
        GameObject& object = engine.CreateObject(name);
        object.transform().localPosition = position;
        return object.AddComponent<Camera>();
    }
    Engine engine;
};

TEST_F(CameraTest, KnownPointProjectsToKnownPixel) {
    engine.screen().width = 720;
    engine.screen().height = 1280;
    Camera& camera = MakeCamera("Camera", {0, 0, -10});
    camera.fieldOfView = 90;  // half height at distance d is d
    // At 10 units the view is 20 high and 20 * 720 / 1280 = 11.25 wide.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {360, 640, 10});
    ExpectNear(camera.WorldToScreenPoint({0, 5, 0}), {360, 960, 10});
    ExpectNear(camera.WorldToScreenPoint({-5.625f / 2, -10, 0}), {180, 0, 10});
    // Twice as far, the same offset is half as far from the centre.
    ExpectNear(camera.WorldToScreenPoint({0, 5, 10}), {360, 800, 20});

    camera.orthographic = true;
    camera.orthographicSize = 4;  // 8 high, 4.5 wide
    ExpectNear(camera.WorldToScreenPoint({2.25f, 2, 30}), {720, 960, 40});
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 3}), {-2.25f, -4, -7});
}

TEST_F(CameraTest, MatricesTakeWorldPointsToClipSpace) {
    Camera& camera = MakeCamera("Camera", {0, 0, -10});
    camera.nearClipPlane = 1;
    camera.farClipPlane = 100;
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    auto ndcZ = [&](Vector3 world) {
        Vector4 clip = viewProjection * Vector4(world, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcZ({0, 0, -9}), -1.0f, 1e-4f);  // on the near plane
    EXPECT_NEAR(ndcZ({0, 0, 90}), 1.0f, 1e-4f);   // on the far plane
    // Eye space looks down -z: a point in front of the camera has negative z.
    EXPECT_LT(camera.worldToCameraMatrix().MultiplyPoint3x4({0, 0, 0}).z, 0);
    ExpectNear(camera.cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -5}), {0, 0, -5});
}

TEST_F(CameraTest, AspectFollowsTheScreenAndViewport) {
    engine.screen().width = 1000;
    engine.screen().height = 500;
    Camera& camera = MakeCamera("Camera", {});
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    camera.rect = {0.5f, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    EXPECT_EQ(camera.pixelRect(), (Rect{500, 0, 500, 500}));
    ExpectNear(camera.ScreenToViewportPoint({750, 250, 3}), {0.5f, 0.5f, 3});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(engine), nullptr);
    Camera& untagged = MakeCamera("Other", {});
    EXPECT_EQ(Camera::main(engine), nullptr);
    Camera& disabled = MakeCamera("Disabled", {});
    disabled.gameObject().tag = Camera::MainCameraTag;
    disabled.SetEnabled(false);
    Camera& main = MakeCamera("Main", {});
    main.gameObject().tag = Camera::MainCameraTag;
    EXPECT_EQ(Camera::main(engine), &main);
    main.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::main(engine), &disabled);
    (void)untagged;
}

TEST_F(CameraTest, PostRenderOfAllCamerasRunsByDepth) {
    Camera& late = MakeCamera("Late", {});
    late.depth = 5;
    Camera& early = MakeCamera("Early", {});
    early.depth = -1;
    Camera& off = MakeCamera("Off", {});
    off.SetEnabled(false);
    std::vector<std::string> order;
    for (Camera* c : {&late, &early, &off})
        c->onPostRender.Subscribe([&order, c] { order.push_back(c->gameObject().name); });
    Camera::RaisePostRenderAll(engine);
    EXPECT_EQ(order, (std::vector<std::string>{"Early", "Late"}));
}

// The camera list is kept between calls; every change of which cameras are
// active and enabled shows in the next call, and depth is read each time.
TEST_F(CameraTest, AllCamerasFollowsEveryChangeOfTheCameras) {
    Camera& a = MakeCamera("A", {});
    Camera& b = MakeCamera("B", {});
    GameObject& holder = engine.CreateObject("Holder");
    auto names = [&] {
        std::string out;
        for (Camera* c : Camera::allCameras(engine)) out += c->gameObject().name;
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    Camera* made = nullptr;
    const Step steps[] = {
        {"start", [] {}, "AB"},
        {"disabled", [&] { a.SetEnabled(false); }, "B"},
        {"enabled", [&] { a.SetEnabled(true); }, "AB"},
        {"depth", [&] { a.depth = 3; }, "BA"},
        {"deactivated", [&] { b.gameObject().SetActive(false); }, "A"},
        {"activated", [&] { b.gameObject().SetActive(true); }, "BA"},
        {"added", [&] { made = &holder.AddComponent<Camera>(); }, "BHolderA"},
        {"parent deactivated", [&] { holder.SetActive(false); }, "BA"},
        {"parent activated", [&] { holder.SetActive(true); }, "BHolderA"},
        {"component destroyed", [&] { engine.DestroyImmediate(*made); }, "BA"},
        {"object destroyed", [&] { engine.DestroyImmediate(b.gameObject()); }, "A"},
        {"object made", [&] { MakeCamera("C", {}); }, "CA"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(names(), step.expected) << step.what;
    }
}

}  // namespace
