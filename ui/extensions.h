// Small static operations on lists, boxes and scene objects used across the
// game's screens. Random choices use the engine's shared random source
// (engine::Random::Shared()), so a seeded run repeats them.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "ui/shuffle_sequence.h"

namespace BaseModule {

class Extensions {
  public:
    // The shared random source of these operations.
    static engine::Random& rng() { return engine::Random::Shared(); }

    // Shuffles in place (Fisher-Yates): for n from the count down to 2, draw k
    // uniformly from 0 to n - 1 and swap items k and n - 1. A list of one item
    // draws nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, rng());
    }
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& random) {
        for (int n = static_cast<int>(list.size()); n >= 2; --n) {
            int k = random.Range(0, n);
            if (k != n - 1)
                std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
        }
    }

    // A lazily drawn shuffled sequence of a copy of `source` (the list itself
    // is left as it is). See ShuffleSequence.
    template <class T>
    static ShuffleSequence<T> ShuffleLazy(std::vector<T> source) {
        return ShuffleSequence<T>(std::move(source), rng());
    }
    template <class T>
    static ShuffleSequence<T> ShuffleLazy(std::vector<T> source, engine::Random& random) {
        return ShuffleSequence<T>(std::move(source), random);
    }

    // One uniformly drawn item; nullopt for an empty list.
    template <class T>
    static std::optional<T> Random(const std::vector<T>& source) {
        return Random(source, rng());
    }
    template <class T>
    static std::optional<T> Random(const std::vector<T>& source, engine::Random& random) {
        if (source.empty()) return std::nullopt;
        return source[static_cast<std::size_t>(random.Range(0, static_cast<int>(source.size())))];
    }

    // A new list with the same items in the same order.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return list;
    }

    // Destroys every direct child object of `transform`: at the end of the
    // frame, or at once with ClearImmediate.
    static void Clear(engine::Transform& transform);
    static void ClearImmediate(engine::Transform& transform);

    // The direct children, in child order.
    static std::vector<engine::Transform*> GetAllChildren(engine::Transform& transform);
    // The component T of each direct child, in child order; nullptr for a
    // child without one.
    template <class T>
    static std::vector<T*> GetAllChildren(engine::Transform& transform) {
        std::vector<T*> out;
        out.reserve(static_cast<std::size_t>(transform.childCount()));
        for (int i = 0; i < transform.childCount(); ++i)
            out.push_back(transform.GetChild(i).gameObject().template GetComponent<T>());
        return out;
    }

    // Size of the box around every renderer of the object and of its active
    // children; size of the object's own renderer box. Zero without renderers.
    static engine::Vector3 GetTotalSize(const engine::GameObject& gameObject);
    static engine::Vector3 GetSize(const engine::GameObject& gameObject);

    // The rectangle of the box's minimum corner and size in x and y.
    static engine::Rect ToRect(const engine::Bounds& bounds);

    // The smallest box containing all boxes (an empty box for no boxes).
    static engine::Bounds Encapsulation(std::span<const engine::Bounds> bounds);
};

}  // namespace BaseModule
