// Simple transform behaviours of the screens.
//
// CameraFollower: keeps the offset to a followed transform that it had when
// the target was set, optionally leaving some world axes where they are.
// Rotator: turns its object about its own up axis as the pointer drags.
// TrailCursorFollow: keeps its object under the pointer, at the depth of the
// main camera's distance from the world origin plane.
#pragma once

#include "platform/camera.h"
#include "platform/engine.h"

class CameraFollower : public engine::ComponentOf<CameraFollower> {
public:
    engine::Ref<engine::Transform> followTarget;  // the configured target
    bool follow = true;
    bool freezeX = false, freezeY = false, freezeZ = false;  // world axes left alone

    template <class V>
    void Fields(V& v) {
        v("followTarget", followTarget);
        v("follow", follow);
        v("freezeX", freezeX);
        v("freezeY", freezeY);
        v("freezeZ", freezeZ);
    }

    engine::Transform* FollowTarget() const { return _target.get(); }
    // Records the offset to a non-null target; stores the target in any case.
    void FollowTarget(engine::Transform* target);
    engine::Vector3 offset() const { return _offset; }

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _offset;  // target position - own position, world units
};

class Rotator : public engine::ComponentOf<Rotator> {
public:
    // Degrees per pixel of drag; 0 takes 180 / the screen width in pixels,
    // fixed when the component is created.
    float rotateSpeed = 0;

    template <class V>
    void Fields(V& v) {
        v("rotateSpeed", rotateSpeed);
    }

    void Awake() override;
    void Update() override;

private:
    engine::Vector3 _prevMousePos;  // pixels
};

class TrailCursorFollow : public engine::ComponentOf<TrailCursorFollow> {
public:
    template <class V>
    void Fields(V&) {}
    float cameraDistance() const { return _camDist; }

    void Start() override;
    void Update() override;

private:
    float _camDist = 5;  // world units in front of the camera
    engine::Ref<engine::Camera> _cam;
};
