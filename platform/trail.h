// TrailRenderer: a ribbon left behind by a moving object. Once per frame
// (after LateUpdate) the object's world position is recorded when it has
// moved at least `minVertexDistance` from the last point; points older than
// `time` seconds are dropped. The ribbon runs from the oldest point to the
// object's current position, `startWidth`/`startColor` at the object and
// `endWidth`/`endColor` at the tail, and always faces the camera.
#pragma once

#include <vector>

#include "platform/render_component.h"

namespace engine {

class TrailRenderer : public ComponentOf<TrailRenderer, Renderer> {
public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.2f, endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;  // false: no new points, old ones still age away

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("time", time);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        v("minVertexDistance", minVertexDistance);
        v("emitting", emitting);
    }

    struct Point {
        Vector3 position;
        float time;  // engine time when recorded
    };

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_[static_cast<std::size_t>(index)].position; }
    const std::vector<Point>& points() const { return points_; }
    // Records and drops points for engine time `now` (the engine does this
    // every frame).
    void Advance(float now);

    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> points_;
};

}  // namespace engine
