// Small static operations on lists, boxes and scene objects used across the
// game's screens.
#pragma once

#include <span>
#include <vector>

#include "platform/math.h"

namespace BaseModule {

class Extensions {
public:
    // A new list with the same items in the same order.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return list;
    }

    // The rectangle of the box's minimum corner and size in x and y.
    static engine::Rect ToRect(const engine::Bounds& bounds);

    // The smallest box containing all boxes (an empty box for no boxes).
    static engine::Bounds Encapsulation(std::span<const engine::Bounds> bounds);
};

}  // namespace BaseModule
