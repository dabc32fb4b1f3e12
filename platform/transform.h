// Transform: position, rotation and scale of a GameObject, relative to its
// parent, and the hierarchy seen from the transform side. Every GameObject has
// exactly one, created with it; it cannot be added, removed or copied alone.
//
// Left-handed, +y up, +z forward. A point goes from local to world space by
// scale, then rotation, then translation, then the parent's transform.
// World values are computed from the parent chain on each call (no caching),
// so writing the local fields directly is always safe.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform();

    // Relative to the parent (or the world for a root object).
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("localPosition", localPosition);
        v("localRotation", localRotation);
        v("localScale", localScale);
    }
    void VisitFields(FieldVisitor& visitor) override { engine::VisitFields(*this, visitor); }

    // World space.
    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);
    // World scale assuming no skew (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }

    // World axes of this transform.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }
    void SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::up(), direction)); }

    // Hierarchy.
    Transform* parent() const;
    // Moves the object under `parent` (nullptr: to the root of the scene) as
    // its last child. With worldPositionStays the world position, rotation
    // and (approximately) scale are kept; otherwise the local values are.
    // Refused with a logged error when `parent` is this transform or below it.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const;
    Transform& GetChild(int index) const;  // 0 <= index < childCount()
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // Direct child by name, or a path of names "a/b/c" below this transform;
    // inactive children included. nullptr when absent.
    Transform* Find(std::string_view nameOrPath) const;

    // Matrices.
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Points (with scale, rotation and position), directions (rotation only)
    // and vectors (scale and rotation).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    // Rotation by Euler angles (degrees) or about an axis, in local or world space.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 worldPoint, Vector3 axis, float degrees);
    void Translate(Vector3 offset, Space relativeTo = Space::Self);
    // Turns so forward() points at the target, with up() toward worldUp.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
};

}  // namespace engine
