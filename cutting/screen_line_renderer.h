// ScreenLineRenderer: the cut-line input. The player presses, drags and
// releases; while the pointer is down a straight line image runs from the
// press point to the pointer (red while it touches the target shape) and a
// pointer trail shows. On release the line is checked and, when it is a real
// cut, turned into a plane handed to the cut step (ICutReceiver::OnLineDrawn).
//
// A line is a real cut when it is at least 0.03 viewport units long, did not
// start on a UI element tagged "StopsWorldInteractions", touches some
// collider of the default ray-cast layers (a thin box along the line) and
// does not touch the target shape (layer "StoneCutCollider"): neither under
// its two end points nor anywhere on the straight line through them, since
// the cutting plane is unbounded. A dropped line does nothing.
//
// World line of the checks: each pointer position seen through the camera at
// depth 0, lowered by 1.55 and flattened to z = 0 (the cut step's stone
// plane as seen from its camera).
//
// Lifetimes: the fields belong to the screen; `Cutting` is process-wide
// (the slicer clears it when it cannot close a cut).
#pragma once

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/trail.h"
#include "platform/ui.h"

namespace cutting {

class ScreenLineRenderer : public engine::ComponentOf<ScreenLineRenderer> {
public:
    static constexpr float MinLineLength = 0.03f;       // viewport units
    static constexpr float PlaneOffsetY = -1.55f;       // added to the height of pointer world points
    static constexpr float PointerRayLength = 100.0f;   // camera rays through the end points
    static constexpr float SegmentCastLength = 1000.0f; // casts along the whole line
    static constexpr float CheckBoxHeight = 0.01f;      // thin box along the line: (length, 0.01, 3)
    static constexpr float CheckBoxDepth = 3.0f;
    static constexpr float LineWidthFactor = 0.6f;
    static constexpr float DegreesPerRadian = 57.29578f;
    static constexpr const char* StoneCutColliderLayer = "StoneCutCollider";
    static constexpr const char* StopsWorldInteractionsTag = "StopsWorldInteractions";

    // Scene-filled.
    engine::Ref<ui::GraphicRaycaster> graphicRaycaster;  // UI under the press point
    engine::Ref<ui::RectTransform> imageRectTransform;   // the line image, screen-space canvas
    engine::Ref<ui::CanvasScaler> canvasScaler;          // only its reference resolution is read
    engine::Ref<engine::TrailRenderer> mouseTrail;       // follows the pointer (moved elsewhere)

    // Only the scene-filled references: the runtime fields below (cam and
    // lineImage included) are found or made by the renderer itself.
    template <class V>
    void Fields(V& v) {
        v("graphicRaycaster", graphicRaycaster);
        v("imageRectTransform", imageRectTransform);
        v("canvasScaler", canvasScaler);
        v("mouseTrail", mouseTrail);
    }

    // Runtime.
    engine::Vector3 start, end;            // press point and current point, viewport
    engine::Vector3 startMouse, endMouse;  // the same in screen pixels
    float xScale = 0;                      // screen width / reference resolution height
    engine::Ref<engine::Camera> cam;       // the main camera
    float imageHeight = 0;                 // canvas units, kept by the drawn line
    engine::Ref<ui::Image> lineImage;      // its colour shows the warning

    // True while a line is being drawn.
    static inline engine::ProcessLocal<bool> Cutting{false};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Draws the line image for the current state (after each render of the
    // camera; public for runners that draw nothing).
    void OnPostRenderCallback();

private:
    engine::Routine ShowTrailNextFrame();
    void HideTrail();
    // World point of a pixel on the stone plane (see the file comment).
    engine::Vector3 WorldLinePoint(engine::Vector3 pixel) const;
    bool StartsOnBlockingUI() const;
    bool TouchesStone(engine::Vector3 a, engine::Vector3 b) const;
    bool TouchesTargetShape(engine::Vector3 a, engine::Vector3 b, float castLength, bool bothWays) const;
    void AcceptLine(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 depth);
    void UpdateWarningColour();
    void SubscribeToCamera();

    engine::RoutineHandle trailRoutine_;
    // The camera whose onPostRender this renderer listens to. A copy of the
    // component starts unsubscribed: the subscription is the original's.
    struct CameraSubscription {
        CameraSubscription() = default;
        CameraSubscription(const CameraSubscription&) {}
        CameraSubscription& operator=(const CameraSubscription&) = delete;
        engine::Ref<engine::Camera> camera;
        int id = 0;
    };
    CameraSubscription subscription_;
};

}  // namespace cutting
