/*
 * Moves or turns objects once per frame from a followed transform or the pointer. Each behaviour
 * prepares its reference values first (an offset, a speed, a camera distance) and its Update
 * relies on them; without a target or a camera the two followers leave their object alone.
 */
#include "flow/transform_behaviours.h"

#include <cmath>

// ---- CameraFollower ----

void CameraFollower::FollowTarget(engine::Transform* target) {
    // Taken once, here: with own x 0 and target x 3 the offset is 3, and when the target reaches 5
    // Update puts this object at 2.
    if (target) _offset = target->position() - transform().position();
    _target = target;
}

void CameraFollower::Awake() { FollowTarget(followTarget.get()); }

void CameraFollower::Update() {
    if (!_target || !follow) return;
    const engine::Vector3 own = transform().position();
    engine::Vector3 p = _target->position() - _offset;
    if (freezeX) p.x = own.x;
    if (freezeY) p.y = own.y;
    if (freezeZ) p.z = own.z;
    transform().SetPosition(p);
}

// ---- Rotator ----

void Rotator::Awake() {
    if (rotateSpeed == 0 && engine().screen().width > 0) rotateSpeed = 180.0f / static_cast<float>(engine().screen().width);
}

void Rotator::Update() {
    const engine::Input& input = engine().input();
    const engine::Vector3 pointer = input.mousePosition();
    // A press resets the reference point, so the gap from where the last drag ended does not turn
    // the object.
    if (input.GetMouseButtonDown(0)) _prevMousePos = pointer;
    if (!input.GetMouseButton(0)) return;
    const engine::Vector3 d = _prevMousePos - pointer;
    const engine::Screen& screen = engine().screen();
    // Halves of the screen in whole pixels: dragging across the lower half
    // turns one way, across the upper half the other.
    const float halfHeight = static_cast<float>(screen.height / 2);
    // The larger drag component decides the turn, and a tie counts as vertical. On a 720 pixel
    // wide screen the default speed is 0.25, so moving 100 pixels left in the lower half gives d.x
    // = 100 and +25 degrees.
    const float halfWidth = static_cast<float>(screen.width / 2);
    float angle;
    if (std::abs(d.x) > std::abs(d.y))
        angle = d.x * rotateSpeed * (pointer.y <= halfHeight ? 1.0f : -1.0f);
    else
        angle = d.y * rotateSpeed * (pointer.x <= halfWidth ? -1.0f : 1.0f);
    transform().Rotate(engine::Vector3::up(), angle, engine::Space::Self);
    _prevMousePos = pointer;
}

// ---- TrailCursorFollow ----

void TrailCursorFollow::Start() {
    _cam = engine::Camera::main(engine());
    // A camera at z = -10 gives 10, the depth of the plane z = 0 when it looks straight along +z.
    if (_cam) _camDist = -_cam->transform().position().z;
}

void TrailCursorFollow::Update() {
    if (!_cam) return;
    const engine::Vector3 pointer = engine().input().mousePosition();
    transform().SetPosition(_cam->ScreenToWorldPoint({pointer.x, pointer.y, _camDist}));
}
