// PolygonCollider2D: a 2D outline made of one or more closed paths of points
// in the object's space (x, y). It is shape data for game code (e.g. to build
// a flat mesh from it); the 3D physics world does not simulate it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class PolygonCollider2D final : public ComponentOf<PolygonCollider2D> {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vector2> outline) { paths_.push_back(std::move(outline)); }

    int pathCount() const { return static_cast<int>(paths_.size()); }
    // Changing the count adds empty paths or drops the last ones.
    void SetPathCount(int count) { paths_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
    // The points of path `index`; an empty list outside 0..pathCount-1.
    const std::vector<Vector2>& GetPath(int index) const {
        static const std::vector<Vector2> none;
        return index >= 0 && index < pathCount() ? paths_[static_cast<std::size_t>(index)] : none;
    }
    // Sets path `index`, adding paths up to it when needed (negative: ignored).
    void SetPath(int index, std::vector<Vector2> points) {
        if (index < 0) return;
        if (index >= pathCount()) paths_.resize(static_cast<std::size_t>(index) + 1);
        paths_[static_cast<std::size_t>(index)] = std::move(points);
    }
    // The first path.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }
    int GetTotalPointCount() const {
        std::size_t n = 0;
        for (const auto& path : paths_) n += path.size();
        return static_cast<int>(n);
    }

    template <class V>
    void Fields(V& v) {
        v("paths_", paths_);
    }

private:
    std::vector<std::vector<Vector2>> paths_;
};

}  // namespace engine
