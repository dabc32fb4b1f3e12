// What a layout pass read, kept so a later frame can tell that a new pass
// would do nothing. Game code writes Transform and RectTransform fields
// directly, so there is no setter to mark a change: the watch keeps the bits
// of every field the pass reads on the objects it visited, and the engine's
// structure version stands for the rest (objects made, moved, activated or
// destroyed; components added, enabled or destroyed). Fitters and layout
// groups read far more (texts, sprites, layout elements), so they are not
// watched: the pass runs them again and looks at what they write.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gameobject.h"
#include "platform/ui/placement.h"
#include "platform/ui_canvas.h"
#include "platform/ui_widgets.h"

namespace ui {

struct RootCanvasEntry;

class LayoutWatch {
public:
    // Starts a new record for a pass over `roots` at the engine's current
    // structure version.
    void Begin(const engine::Engine& engine, const std::vector<RootCanvasEntry>& roots);
    // The fields of one visited object, read before the pass changes them;
    // returns its index (objects are noted in visiting order).
    std::size_t NoteObject(const engine::Transform& t, const RectTransform* rt);
    // Notes object `index` again (a pass over its subtree alone).
    void RenoteObject(std::size_t index);
    void NoteCanvas(const Canvas& canvas);
    void NoteGroup(const CanvasGroup& group);
    void NoteScroll(const ScrollRect& scroll);
    // Whether every watched field holds the bits it was noted with, the
    // structure version is the same, and the root canvases and their
    // placements on the screen are the same.
    bool Unchanged(const engine::Engine& engine, const std::vector<RootCanvasEntry>& roots) const;
    // The same in parts: all but the objects' fields, and one object's.
    bool FrameUnchanged(const engine::Engine& engine, const std::vector<RootCanvasEntry>& roots) const;
    bool ObjectUnchanged(std::size_t index) const;
    std::size_t objectCount() const { return objects_.size(); }
    const engine::Transform& TransformOf(std::size_t index) const { return *objects_[index].transform; }

    // The bits of a rectangle's settings (written ones included).
    using RectBits = std::array<std::uint32_t, 13>;
    static RectBits BitsOf(const RectTransform& r);

private:
    using TransformBits = std::array<std::uint32_t, 10>;
    using PlacementBits = std::array<std::uint32_t, 14>;
    struct ObjectRecord {
        const engine::Transform* transform;
        const RectTransform* rect;
        TransformBits transformBits;
        RectBits rectBits;
    };
    enum class Kind : std::uint8_t { Canvas, Group, Scroll };
    struct ComponentRecord {
        const engine::Component* component;
        Kind kind;
        std::array<std::uint32_t, 4> bits;
    };
    struct RootRecord {
        const Canvas* canvas;
        std::vector<int> key;
        PlacementBits placement;
    };

    static TransformBits BitsOf(const engine::Transform& t);
    static PlacementBits BitsOf(const detail::Placement& p);
    static std::array<std::uint32_t, 4> BitsOf(Kind kind, const engine::Component& c);

    std::uint64_t version_ = 0;
    std::vector<ObjectRecord> objects_;
    std::vector<ComponentRecord> components_;
    std::vector<RootRecord> roots_;
    std::size_t rootCount_ = 0;
};

}  // namespace ui
