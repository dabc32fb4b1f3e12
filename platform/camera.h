// Camera: a view of the scene, and the conversions between world space, the
// camera's viewport (0..1, origin bottom left) and screen pixels (origin
// bottom left, y up).
//
// The camera looks along the +z axis of its transform (left-handed world,
// +y up). Its scale is ignored. Eye space follows the OpenGL convention, as
// the renderer expects: worldToCameraMatrix() flips z so that the camera
// looks down -z of eye space, and projectionMatrix() maps eye space to clip
// space with z in [-1, 1]; projectionMatrix() * worldToCameraMatrix() takes a
// world point to clip space.
//
// Depth values: the z of a screen or viewport point is the distance from the
// camera along its forward axis, in world units (negative behind it).
//
// The aspect is that of the camera's pixel rectangle: `rect` (normalized) of
// the engine's screen.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/layers.h"
#include "platform/math.h"

namespace engine {

class Engine;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public ComponentOf<Camera> {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // Projection.
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view height, world units (orthographic)
    float nearClipPlane = 0.3f;     // world units
    float farClipPlane = 1000.0f;   // world units
    // Part of the screen drawn into, normalized (0..1 of the screen size).
    Rect rect{0, 0, 1, 1};

    // Drawing.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0;                        // cameras draw by increasing depth
    int cullingMask = LayerMask::kEverything;  // layers drawn

    template <class V>
    void Fields(V& v) {
        v("orthographic", orthographic);
        v("fieldOfView", fieldOfView);
        v("orthographicSize", orthographicSize);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("rect", rect);
        v("clearFlags", clearFlags);
        v("clearColor", clearColor);
        v("depth", depth);
        v("cullingMask", cullingMask);
    }

    // Raised by whoever draws the scene (the renderer, or the headless
    // runner), once after this camera's image is drawn.
    Event<> onPostRender;
    void RaisePostRender() { onPostRender.Invoke(); }
    // Raises onPostRender of every enabled camera of `engine` by increasing
    // depth (for runners that draw nothing).
    static void RaisePostRenderAll(Engine& engine);

    // The first enabled camera on an active object tagged "MainCamera", or
    // nullptr.
    static Camera* main(Engine& engine);
    // Enabled cameras on active objects, by increasing depth (stable).
    static std::vector<Camera*> allCameras(Engine& engine);

    // Pixel rectangle of the camera on the screen, and its aspect (width /
    // height; 1 for an empty rectangle).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    // Matrices (see the file comment for the conventions).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // World <-> viewport / screen. The z of the result is the distance from
    // the camera along its forward axis.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at distance `point.z` in front of the camera, seen at
    // the viewport / screen position (point.x, point.y).
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    // Between pixels and viewport units; z is passed through.
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;

    // A ray starting on the near plane and going through the viewport /
    // screen position (z ignored); its direction is normalized. An
    // orthographic camera's rays all run along its forward axis.
    Ray ViewportPointToRay(Vector3 point) const;
    Ray ScreenPointToRay(Vector3 point) const;

private:
    // Camera-space point (left-handed, +z forward) seen at viewport (x, y) at
    // forward distance z.
    Vector3 ViewportToLocal(Vector3 point) const;
};

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::string_view names[] = {"SolidColor", "Depth", "Nothing"};
};

}  // namespace engine
