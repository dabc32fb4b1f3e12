/*
 * Turns a mouse drag into a cutting plane. Update() records the press and current points in
 * viewport and pixel units, and on release passes two near-plane points to AcceptLine(), which
 * filters the line and hands on an anchor and a normal. The pixel points serve the collision
 * checks and the drawing. OnPostRenderCallback() draws from the same state after the camera
 * renders, and hides the image and trail once Cutting is false, whoever cleared it.
 */
#include "cutting/screen_line_renderer.h"

#include <cmath>

#include "cutting/cut_receiver.h"
#include "platform/physics.h"
#include "platform/process_state.h"

namespace cutting {

using engine::Vector2;
using engine::Vector3;

namespace {

// Register() yields a layer index, and the casts take a bit mask: index 8 would become 256.
int StoneCutMask() { return 1 << engine::LayerMask::Register(ScreenLineRenderer::StoneCutColliderLayer); }

}  // namespace

// Cutting outlives the component, so it is reset here. The image height is read before drawing
// starts to overwrite the image's size.
void ScreenLineRenderer::Awake() {
    cam = engine::Camera::main(engine());
    Cutting = false;
    if (mouseTrail) mouseTrail->SetEnabled(false);
    if (imageRectTransform) {
        imageHeight = imageRectTransform->rect().height;
        lineImage = imageRectTransform->GetComponent<ui::Image>();
    }
}

void ScreenLineRenderer::OnEnable() { SubscribeToCamera(); }

// The subscribed callback captures this, so it must not outlive the enabled state. Resetting the
// camera also lets SubscribeToCamera() subscribe to the same camera again.
void ScreenLineRenderer::OnDisable() {
    if (subscription_.camera) subscription_.camera->onPostRender.Unsubscribe(subscription_.id);
    subscription_.camera.Reset();
    subscription_.id = 0;
}

void ScreenLineRenderer::SubscribeToCamera() {
    if (!cam || subscription_.camera == cam) return;
    if (subscription_.camera) subscription_.camera->onPostRender.Unsubscribe(subscription_.id);
    subscription_.camera = cam;
    subscription_.id = cam->onPostRender.Subscribe([this] { OnPostRenderCallback(); });
}

void ScreenLineRenderer::Update() {
    const engine::Input& input = engine().input();
    if (!cam) {
        // The camera may come with the screen after this component.
        cam = engine::Camera::main(engine());
        // OnEnable() had no camera to subscribe to in this case.
        SubscribeToCamera();
        if (!cam) return;
    }
    // Zero means not yet computed. A 1080 pixel wide screen with a reference height of 1920 gives
    // 0.5625; without a usable reference height the scale is 1.
    if (xScale == 0) {
        const float referenceHeight = canvasScaler ? canvasScaler->referenceResolution.y : 0.0f;
        xScale = referenceHeight > 0 ? static_cast<float>(engine().screen().width) / referenceHeight : 1.0f;
    }

    const Vector3 pointer = input.mousePosition();
    if (!Cutting && input.GetMouseButtonDown(0)) {
        start = cam->ScreenToViewportPoint(pointer);
        startMouse = pointer;
        Cutting = true;
        if (trailRoutine_) StopCoroutine(trailRoutine_);
        trailRoutine_ = StartCoroutine(ShowTrailNextFrame());
    }
    if (Cutting) {
        end = cam->ScreenToViewportPoint(pointer);
        endMouse = pointer;
    }
    if (input.GetMouseButtonUp(0)) {
        HideTrail();
        // Cutting may have been cleared elsewhere during the drag; the release then only hides the
        // trail.
        if (Cutting) {
            end = cam->ScreenToViewportPoint(pointer);
            endMouse = pointer;
            // Rejects plain clicks: on a 1000 pixel wide screen a horizontal drag needs 30 pixels.
            if (Vector3::Distance(start, end) < MinLineLength) {
                Cutting = false;
                return;
            }
            const engine::Ray first = cam->ViewportPointToRay(start);
            const engine::Ray second = cam->ViewportPointToRay(end);
            if (imageRectTransform) imageRectTransform->gameObject().SetActive(false);
            const float near = cam->nearClipPlane;
            // The view direction through the end point becomes the depth direction of the cutting
            // plane.
            AcceptLine(first.GetPoint(near), second.GetPoint(near), second.direction.Normalized());
        }
        Cutting = false;
    }
    if (input.GetMouseButton(0)) UpdateWarningColour();
}

engine::Routine ScreenLineRenderer::ShowTrailNextFrame() {
    co_await engine::WaitForSeconds{0.0f};
    trailRoutine_ = {};
    if (mouseTrail) mouseTrail->SetEnabled(true);
}

// Stopping the waiting routine matters for a quick click, where the trail would otherwise switch
// on after the release.
void ScreenLineRenderer::HideTrail() {
    if (mouseTrail) mouseTrail->SetEnabled(false);
    if (trailRoutine_) StopCoroutine(trailRoutine_);
    trailRoutine_ = {};
}

Vector3 ScreenLineRenderer::WorldLinePoint(Vector3 pixel) const {
    Vector3 world = cam->ScreenToWorldPoint({pixel.x, pixel.y, 0.0f});
    world.y += PlaneOffsetY;
    world.z = 0;
    return world;
}

// The scene's own raycaster takes precedence over the UI service; with neither, nothing blocks.
// Every hit counts, not just the topmost one.
bool ScreenLineRenderer::StartsOnBlockingUI() const {
    const Vector2 at{startMouse.x, startMouse.y};
    std::vector<ui::RaycastResult> hits;
    if (graphicRaycaster) hits = graphicRaycaster->Raycast(at);
    else if (auto* system = engine().FindService<ui::UISystem>()) hits = system->Raycast(at);
    for (const ui::RaycastResult& hit : hits)
        if (hit.tag == StopsWorldInteractionsTag) return true;
    return false;
}

// The box is centred on the midpoint and turned about z to lie along the line. For a = (2,0,0) and
// b = (0,0,0) the half extents are (1, 0.005, 1.5).
bool ScreenLineRenderer::TouchesStone(Vector3 a, Vector3 b) const {
    const Vector3 d = a - b;
    const Vector3 center = (a + b) * 0.5f;
    const Vector3 size{d.Magnitude(), CheckBoxHeight, CheckBoxDepth};
    const engine::Quaternion rotation = engine::Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * DegreesPerRadian);
    return engine::Physics::CheckBox(engine(), center, size * 0.5f, rotation, engine::Physics::DefaultRaycastLayers);
}

// AcceptLine() casts far in both directions to cover the extended line, while the warning colour
// casts from a to b over the drawn length only.
bool ScreenLineRenderer::TouchesTargetShape(Vector3 a, Vector3 b, float castLength, bool bothWays) const {
    engine::Engine& e = engine();
    const int mask = StoneCutMask();
    if (engine::Physics::Raycast(e, cam->ScreenPointToRay(startMouse), PointerRayLength, mask)) return true;
    if (engine::Physics::Raycast(e, cam->ScreenPointToRay(endMouse), PointerRayLength, mask)) return true;
    const Vector3 along = (b - a).Normalized();
    // A zero-length line has no direction to cast along, so the two pointer rays alone decide.
    if (along == Vector3::zero()) return false;
    if (engine::Physics::Raycast(e, a, along, castLength, mask)) return true;
    return bothWays && engine::Physics::Raycast(e, b, -along, castLength, mask);
}

void ScreenLineRenderer::AcceptLine(Vector3 p1, Vector3 p2, Vector3 depth) {
    if (StartsOnBlockingUI()) return;
    const Vector3 a = WorldLinePoint(startMouse), b = WorldLinePoint(endMouse);
    if (!TouchesStone(a, b)) return;
    if (TouchesTargetShape(a, b, SegmentCastLength, true)) return;

    // The plane holds both the drawn direction and the depth direction. With direction (1,0,0) and
    // depth (0,0,1) the normal is (0,1,0); dragging the opposite way flips it.
    const Vector3 direction = Vector3(p2.x - p1.x, p2.y - p1.y, 0).Normalized();
    const Vector3 normalDirection = Vector3::Cross(depth, direction);
    const Vector3 anchorPoint = (Vector3(p1.x, p1.y, 0) + Vector3(p2.x, p2.y, 0)) * 0.5f;
    if (ICutReceiver* receiver = ICutReceiver::Instance()) receiver->OnLineDrawn(anchorPoint, normalDirection);
    else engine::LogWarning("ScreenLineRenderer: a cut line was drawn but no cut step takes it");
}

// On the frame of the press both points coincide, so the colour already depends on what lies under
// the pointer.
void ScreenLineRenderer::UpdateWarningColour() {
    if (!Cutting || !cam) return;
    const Vector3 a = WorldLinePoint(startMouse), b = WorldLinePoint(endMouse);
    const bool touches = TouchesTargetShape(a, b, Vector3::Distance(a, b), false);
    if (lineImage) lineImage->color = touches ? engine::Color::red() : engine::Color::white();
}

void ScreenLineRenderer::OnPostRenderCallback() {
    if (!imageRectTransform) return;
    engine::GameObject& image = imageRectTransform->gameObject();
    if (!Cutting) {
        image.SetActive(false);
        if (mouseTrail) mouseTrail->SetEnabled(false);
        return;
    }
    // A drag of (300, 400) pixels is 500 long; at scale 0.5 the image width becomes 500 * 0.6 /
    // 0.5 = 600.
    const Vector2 v{endMouse.x - startMouse.x, endMouse.y - startMouse.y};
    const float scale = xScale != 0 ? xScale : 1.0f;
    imageRectTransform->sizeDelta = {v.Magnitude() * LineWidthFactor / scale, imageHeight};
    // With the pivot at the middle of the left edge, the image starts at the press point and
    // rotates around it.
    imageRectTransform->pivot = {0, 0.5f};
    engine::Transform& t = imageRectTransform->transform();
    t.SetPosition({startMouse.x, startMouse.y, t.position().z});
    t.SetRotation(engine::Quaternion::Euler(0, 0, std::atan2(v.y, v.x) * DegreesPerRadian));
    image.SetActive(true);
}

}  // namespace cutting
