/*
 * Checks how cameras and the interface scaler adapt to the screen's shape, measured against a
 * default aspect of 0.5625 (1080 x 1920). The fixture tests start a new process, set the screen
 * size, build the camera or canvas, and run a harness Step before reading results. The perspective
 * camera and canvas helper tests share one table of screens, because both expect the same match
 * value for the same screen.
 */
#include "flow/screen_fit.h"

#include <gtest/gtest.h>

#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

class ScreenFitTest : public FlowScreenTest {
protected:
    engine::Camera& CameraOn(int width, int height, bool orthographic) {
        E().screen().width = width;
        E().screen().height = height;
        engine::GameObject& o = E().CreateObject("Main Camera");
        auto& camera = o.AddComponent<engine::Camera>();
        camera.orthographic = orthographic;
        return camera;
    }
    // The reference of 720 x 1280 has the default aspect, 0.5625. The tests pass 0.5 as match,
    // which no row of kScreens expects, so a scaler left untouched fails.
    ui::CanvasScaler& Scaler(float match) {
        auto& scaler = E().CreateObject("Canvas").AddComponent<ui::CanvasScaler>();
        scaler.referenceResolution = {720, 1280};
        scaler.matchWidthOrHeight = match;
        return scaler;
    }
};

struct FitCase {
    const char* name;
    int width, height;
    float fieldOfView;  // of a perspective camera made with 60 degrees
    float match;        // of the interface scaler
};

// The wider screen (0.75) keeps its 60 degrees. The narrower one (about 0.4615) needs a taller
// view to keep the width: tan 30 x 0.5625 / 0.4615 is about 0.704, which gives about 70.3 degrees.
const FitCase kScreens[] = {
    {"the default aspect", 1080, 1920, 60.0f, 1.0f},
    {"a wider screen", 1080, 1440, 60.0f, 1.0f},
    {"a narrower screen", 1080, 2340, 2.0f * std::atan(std::tan(30.0f * 0.017453292f) * (1080.0f / 1920) / (1080.0f / 2340)) * 57.29578f, 0.0f},
};

TEST_F(ScreenFitTest, APerspectiveCameraKeepsTheWidthOfTheDefaultView) {
    for (const FitCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        // The log checks below expect exactly one line per case, so each case needs its own
        // process.
        harness->NewProcess();
        auto& camera = CameraOn(c.width, c.height, false);
        auto& resizer = camera.gameObject().AddComponent<CameraResizer>();
        resizer.defaultSize = 60;
        auto& scaler = Scaler(0.5f);
        harness->Step();
        EXPECT_NEAR(camera.fieldOfView, c.fieldOfView, 1e-3f);
        // No CanvasScaleHelper is added here; the resizer alone moves the match from 0.5 to 1 or
        // 0.
        EXPECT_EQ(scaler.matchWidthOrHeight, c.match);
        EXPECT_EQ(Logged(engine::LogLevel::Info, "resize camera Main Camera : " + screen_fit::FloatText(camera.fieldOfView)), 1);
        EXPECT_EQ(Logged(engine::LogLevel::Info, "def 0.5625 cam "), 1);
    }
}

TEST_F(ScreenFitTest, AnOrthographicCameraScalesItsSize) {
    // Unlike the perspective view, the size also shrinks on a wider screen: 3.8 becomes 2.85 at
    // aspect 0.75 and about 4.63 at 0.4615.
    const struct {
        int width, height;
        float size;
    } cases[] = {{1080, 1920, 3.8f}, {1080, 1440, 3.8f * 0.5625f / 0.75f}, {1080, 2340, 3.8f * 0.5625f / (1080.0f / 2340)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        harness->NewProcess();
        auto& camera = CameraOn(c.width, c.height, true);
        camera.gameObject().AddComponent<CameraResizer>();
        harness->Step();
        EXPECT_NEAR(camera.orthographicSize, c.size, 1e-4f);
    }
}

TEST_F(ScreenFitTest, AnOrthographicCameraFollowsTheInterfacesPlayColumnAndAResizedWindow) {
    harness->NewProcess();
    auto& camera = CameraOn(1280, 720, true);
    camera.gameObject().AddComponent<CameraResizer>();
    // The cap replaces the window's own aspect of about 1.78, which would give a size near 1.2.
    Scaler(0.5f).maxAspect = 0.5625f;
    harness->Step();
    // The column is as tall as the window: the design's height is kept.
    EXPECT_NEAR(camera.orthographicSize, 3.8f, 1e-4f);
    const struct {
        int width, height;
        float size;
    } resized[] = {{640, 640, 3.8f}, {720, 1280, 3.8f}, {1080, 2340, 3.8f * 0.5625f / (1080.0f / 2340)}};
    // One camera goes through all three sizes without a new process, so the resizer has to refit
    // after its first frame. 640 x 640 is capped and stays at 3.8; 1080 x 2340 lies below the cap
    // and grows.
    for (const auto& r : resized) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        E().screen().width = r.width;
        E().screen().height = r.height;
        harness->Step();
        EXPECT_NEAR(camera.orthographicSize, r.size, 1e-4f);
    }
}

TEST_F(ScreenFitTest, CanvasScaleHelperMatchesWidthOnlyOnNarrowerScreens) {
    for (const FitCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        harness->NewProcess();
        E().screen().width = c.width;
        E().screen().height = c.height;
        auto& scaler = Scaler(0.5f);
        scaler.gameObject().AddComponent<CanvasScaleHelper>();
        harness->Step();
        EXPECT_EQ(scaler.matchWidthOrHeight, c.match);
    }
}

TEST(ScreenFitMaths, FieldOfViewConversionsRoundTrip) {
    // The second call takes the reciprocal aspect and must undo the first.
    const float horizontal = screen_fit::FieldOfViewAtAspect(60, 1.0f / 0.5625f);
    EXPECT_NEAR(screen_fit::FieldOfViewAtAspect(horizontal, 0.5625f), 60, 1e-3f);
    EXPECT_EQ(screen_fit::FloatText(0.5625f), "0.5625");
    EXPECT_EQ(screen_fit::FloatText(60), "60");
}

}  // namespace
}  // namespace flow_screens_test
