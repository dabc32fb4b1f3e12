// Transform maths (computed through the parent chain) and hierarchy edits.
#include "platform/engine.h"

#include <string>

namespace engine {
namespace {

// Gives 0 for a divisor near zero, so an axis scaled to nothing yields 0 and not infinity or NaN.
float SafeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
Vector3 SafeDiv(Vector3 a, Vector3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }

}  // namespace

Transform::Transform() { isTransform_ = true; }

// The hierarchy is stored in the game objects; a root has no parent and gives null, which ends the
// walks up the chain.
Transform* Transform::parent() const {
    GameObject* p = gameObject().parent_;
    return p ? p->transform_ : nullptr;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

// Converts into the parent's space, so localPosition is the only value stored and position()
// recomputes the world value on each call.
void Transform::SetPosition(Vector3 worldPosition) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    Transform* p = parent();
    // Removes the parent's turn from the left: with the parent at 90 degrees and a wanted 120
    // about the same axis, the local rotation is 30.
    localRotation = p ? (p->rotation().Inverse() * worldRotation).Normalized() : worldRotation;
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    localPosition = position;
    localRotation = rotation;
}

// Multiplies the scales axis by axis and takes no account of rotations between the levels.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

// An index out of range throws std::out_of_range; a negative one turns into a huge unsigned value
// and throws as well.
Transform& Transform::GetChild(int index) const { return *gameObject().children_.at(static_cast<std::size_t>(index))->transform_; }

int Transform::GetSiblingIndex() const {
    auto& siblings = engine().SiblingsOf(gameObject());
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    engine().MoveObject(gameObject(), gameObject().parent_, index);
}

// The index is far beyond a real sibling count, so this counts on MoveObject accepting an index
// past the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as its own child here, which SetParent uses to refuse both itself and its
// descendants.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (self.destroying_ || newParent == parent()) return;
    // A cycle would make root() and the recursive world getters run without end.
    if (newParent && newParent->IsChildOf(*this)) {
        LogError("Transform.SetParent: \"" + self.name + "\" cannot be placed under itself or its own child");
        return;
    }
    // The world values must be read before MoveObject, because afterwards they would be computed
    // through the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    engine().MoveObject(self, newParent ? &newParent->gameObject() : nullptr);
    // Without this step the local values stay as they are, so the object moves in the world along
    // with its new parent's space.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 6 under a parent of scale 2 becomes 3; an axis on which the parent has
        // scale 0 becomes 0.
        localScale = newParent ? SafeDiv(worldScale, newParent->lossyScale()) : worldScale;
    }
    engine().SyncTree(self);
}

// Walks one level per path part, looking only at direct children: "a/b" takes child a, then its
// child b. The first living match is final, so a second sibling of the same name is not tried. An
// empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject().children_)
            if (child->name == part && child->alive()) {
                next = child->transform_;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    Transform* p = parent();
    // The parent's matrix stands on the left so that the local transform is applied first.
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

// Scales, rotates, then moves, and passes the result up the chain. With local position 10, scale 2
// and no rotation, x = 1 becomes 12 in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 q = localPosition + localRotation * Vector3::Scale(localScale, local);
    Transform* p = parent();
    return p ? p->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse order, starting from the outermost ancestor: 12 minus 10 is 2,
// divided by scale 2 is 1.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 q = p ? p->InverseTransformPoint(world) : world;
    return SafeDiv(localRotation.Inverse() * (q - localPosition), localScale);
}

// Positions are left out, so moving the object does not change the result, but scales still alter
// its length.
Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 q = localRotation * Vector3::Scale(localScale, local);
    Transform* p = parent();
    return p ? p->TransformVector(q) : q;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Transform* p = parent();
    Vector3 q = p ? p->InverseTransformVector(world) : world;
    return SafeDiv(localRotation.Inverse() * q, localScale);
}

// Multiplying on the right turns about the object's own axes, on the left about the world axes.
// Normalizing keeps rounding errors from building up over many calls.
void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) localRotation = (localRotation * r).Normalized();
    else SetRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) localRotation = (localRotation * r).Normalized();
    else SetRotation(r * rotation());
}

void Transform::RotateAround(Vector3 worldPoint, Vector3 axis, float degrees) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: at x = 3 around x = 1, 180 degrees about the y axis leads
    // to x = -1.
    SetPosition(worldPoint + r * (position() - worldPoint));
    SetRotation(r * rotation());
}

void Transform::Translate(Vector3 offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays unchanged.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
