// Camera conversions and camera lookups.
#include "platform/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace engine {

// Goes from the lowest depth to the highest. The list is a copy, so a handler that adds or
// disables cameras does not disturb the loop.
void Camera::RaisePostRenderAll(Engine& engine) {
    for (Camera* camera : allCameras(engine)) camera->RaisePostRender();
}

// Takes the first usable camera on a tagged object in search order, whatever its depth; null when
// there is none.
Camera* Camera::main(Engine& engine) {
    for (GameObject* object : engine.FindGameObjectsWithTag(MainCameraTag))
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

namespace {

// The active and enabled cameras in hierarchy order, found again only when
// the engine's structure changed: the list is asked for every frame, and a
// walk over every object for it cost more than the rest of the camera code.
class CameraList : public EngineService {
public:
    explicit CameraList(Engine&) {}
    const std::vector<Camera*>& Of(Engine& engine) {
        // version_ starts at 0, which could also be a real version, so filled_ tells a list never
        // built from a current one. The cache relies on SyncComponent raising the structure
        // version whenever it flips a component's delivered state.
        if (version_ != engine.structureVersion() || !filled_) {
            cameras_.clear();
            for (Camera* camera : engine.FindObjectsOfType<Camera>())
                if (camera->isActiveAndEnabled()) cameras_.push_back(camera);
            version_ = engine.structureVersion();
            filled_ = true;
        }
        return cameras_;
    }

private:
    std::uint64_t version_ = 0;
    bool filled_ = false;
    std::vector<Camera*> cameras_;
};

}  // namespace

std::vector<Camera*> Camera::allCameras(Engine& engine) {
    std::vector<Camera*> cameras = engine.GetService<CameraList>().Of(engine);
    // Depth can change without a new structure version, so the order is worked out on a copy at
    // each call. The stable sort leaves cameras of equal depth in hierarchy order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

// Clamps the two corners rather than the size, so a rect hanging off the screen is cut and not
// shifted. With x -0.5 and width 1 on a screen 800 wide, the corners become 0 and 0.5, giving x 0
// and width 400.
Rect Camera::pixelRect() const {
    const Screen& screen = engine().screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport counts as square, which keeps a zero division out of the projection.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// The camera looks along its local +z while the projection expects -z ahead, hence the flip. The
// transform's scale is left out, so a scaled camera object does not distort the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Matrix4x4 flipZ = Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), {1, 1, -1});
    return flipZ * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).Inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfHeight = orthographicSize, halfWidth = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 eye = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(eye, 1.0f);
    const float w = clip.w != 0.0f ? clip.w : 1e-12f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. The z returned is the distance ahead of the camera
    // in world units, negative behind it, and is what ViewportToLocal takes back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Undoes the projection at depth point.z. In perspective the half height there is z * tan(fov /
// 2): with a 90 degree view, aspect 1 and the point (1, 0.5, 10), the result is (10, 0, 10). An
// orthographic view has the same extent at every depth.
Vector3 Camera::ViewportToLocal(Vector3 point) const {
    const float ndcX = point.x * 2.0f - 1.0f, ndcY = point.y * 2.0f - 1.0f;
    if (orthographic) return {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, point.z};
    const float tanHalf = std::tan(fieldOfView * Deg2Rad * 0.5f);
    return {ndcX * point.z * tanHalf * aspect(), ndcY * point.z * tanHalf, point.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToLocal(point);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect r = pixelRect();
    // An empty viewport gives 0 instead of dividing by zero; z passes through as depth.
    return {r.width > 0 ? (point.x - r.x) / r.width : 0.0f, r.height > 0 ? (point.y - r.y) / r.height : 0.0f, point.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect r = pixelRect();
    return {r.x + point.x * r.width, r.y + point.y * r.height, point.z};
}

// Ignores point.z and starts the ray on the near plane. Perspective rays fan out from the eye, so
// the direction is that of onNear, which needs a nearClipPlane above zero; orthographic rays all
// run parallel to the camera's forward axis.
Ray Camera::ViewportPointToRay(Vector3 point) const {
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    const Vector3 onNear = ViewportToLocal({point.x, point.y, nearClipPlane});
    Ray ray;
    ray.origin = t.position() + rotation * onNear;
    ray.direction = orthographic ? rotation * Vector3::forward() : (rotation * onNear).Normalized();
    return ray;
}

Ray Camera::ScreenPointToRay(Vector3 point) const { return ViewportPointToRay(ScreenToViewportPoint(point)); }

}  // namespace engine
