#include "ui/extensions.h"

namespace BaseModule {

engine::Rect Extensions::ToRect(const engine::Bounds& bounds) {
    engine::Vector3 min = bounds.min();
    engine::Vector3 size = bounds.size();
    return {min.x, min.y, size.x, size.y};
}

engine::Bounds Extensions::Encapsulation(std::span<const engine::Bounds> bounds) {
    if (bounds.empty()) return {};
    engine::Bounds all = bounds.front();
    for (const auto& b : bounds.subspan(1)) all.Encapsulate(b);
    return all;
}

}  // namespace BaseModule
