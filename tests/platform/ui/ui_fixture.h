// A headless engine with helpers to build UI trees and drive the pointer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace uitest {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

// Gives each test an engine of its own, builders for small UI trees and a pointer that acts over
// real frames. GoogleTest makes a new fixture object per test, so neither objects nor input carry
// over. A test builds a canvas first, hangs elements under it, and then drives the pointer in
// screen pixels. The pointer helpers set the input state and step a frame, so a test can check the
// outcome on the next line.
class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Engine engine;

    ui::UISystem& ui() { return engine.GetService<ui::UISystem>(); }

    void SetScreen(int width, int height) {
        engine.screen().width = width;
        engine.screen().height = height;
    }

    // A root canvas scaling with the screen from a reference resolution.
    GameObject& MakeCanvas(Vector2 reference = {720, 1280}, float match = 0, int sortingOrder = 0,
                           std::string name = "Canvas") {
        GameObject& o = engine.CreateObject(std::move(name));
        o.AddComponent<ui::RectTransform>();
        auto& canvas = o.AddComponent<ui::Canvas>();
        canvas.sortingOrder = sortingOrder;
        auto& scaler = o.AddComponent<ui::CanvasScaler>();
        scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = reference;
        // With 0 the width alone sets the scale: a 1440 wide screen against a 720 reference gives
        // 2, whatever its height.
        scaler.matchWidthOrHeight = match;
        o.AddComponent<ui::GraphicRaycaster>();
        return o;
    }

    // A child with a RectTransform anchored at `anchor` (0..1) of its parent.
    GameObject& MakeElement(GameObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position = {}) {
        GameObject& o = engine.CreateObject(std::move(name), &parent.transform());
        o.AddComponent<ui::RectTransform>().Place(anchor, size, position);
        return o;
    }

    // A child filling its parent.
    GameObject& MakeStretched(GameObject& parent, std::string name) {
        GameObject& o = engine.CreateObject(std::move(name), &parent.transform());
        o.AddComponent<ui::RectTransform>().Stretch();
        return o;
    }

    ui::Image& AddImage(GameObject& o, engine::Color color = engine::Color::white()) {
        auto& image = o.AddComponent<ui::Image>();
        image.color = color;
        return image;
    }

    void Step(int frames = 1) {
        // The fixed time step keeps timed behaviour independent of the speed of the machine.
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    void Press(Vector2 p) {
        engine.input().SetPointer(p, true);
        Step();
    }
    void MoveTo(Vector2 p) {
        engine.input().MovePointer(p);
        Step();
    }
    void Release(Vector2 p) {
        engine.input().SetPointer(p, false);
        Step();
    }
    void Click(Vector2 p) {
        // The pointer rests on the spot for a frame before the button goes down, so a click takes
        // three frames.
        MoveTo(p);
        Press(p);
        Release(p);
    }
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        MoveTo(from);
        Press(from);
        // Starts at 1 because the press already happened at `from`; the last step lands exactly on
        // `to`. From x 0 to 100 in 5 steps the pointer visits 20, 40, 60, 80 and 100.
        for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        Release(to);
    }
    Vector2 CenterOf(const GameObject& o) {
        auto c = o.GetComponent<ui::RectTransform>()->GetScreenCorners();
        // The mean of the corners is the centre whatever the pivot, which the element's position
        // would not be. The object must have a RectTransform.
        return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    }
};

// Uses EXPECT rather than ASSERT, so one failure still reports the other fields.
inline void ExpectRectNear(Rect actual, Rect expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace uitest
