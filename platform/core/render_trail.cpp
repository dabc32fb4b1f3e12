/*
 * Records a trail as time-stamped points, which EffectsSimulation updates once a frame while the
 * trail is enabled.
 */
#include "platform/core/render_effects.h"
#include "platform/trail.h"
#include "platform/transform.h"

namespace engine {

void TrailRenderer::Advance(float now) {
    // Expiry comes before the emitting check, so a trail that has stopped emitting still shrinks
    // away.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    // Points lie on the centre line, so half the larger width is added on each side.
    const float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3{w, w, w};
    return b;
}

void TrailRenderer::OnEnable() { engine().GetService<detail::EffectsSimulation>().Add(this); }

void TrailRenderer::OnDisable() {
    if (auto* sim = engine().FindService<detail::EffectsSimulation>()) sim->Remove(this);
}

}  // namespace engine
