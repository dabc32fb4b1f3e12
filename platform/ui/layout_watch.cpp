#include "platform/ui/layout_watch.h"

#include <bit>
#include <cstring>

#include "platform/engine.h"
#include "platform/ui/layout_pass.h"

namespace ui {

namespace {

template <std::size_t N>
void PutFloat(std::array<std::uint32_t, N>& out, std::size_t at, float value) {
    out[at] = std::bit_cast<std::uint32_t>(value);
}

}  // namespace

LayoutWatch::TransformBits LayoutWatch::BitsOf(const engine::Transform& t) {
    TransformBits b;
    PutFloat(b, 0, t.localPosition.x);
    PutFloat(b, 1, t.localPosition.y);
    PutFloat(b, 2, t.localPosition.z);
    PutFloat(b, 3, t.localRotation.x);
    PutFloat(b, 4, t.localRotation.y);
    PutFloat(b, 5, t.localRotation.z);
    PutFloat(b, 6, t.localRotation.w);
    PutFloat(b, 7, t.localScale.x);
    PutFloat(b, 8, t.localScale.y);
    PutFloat(b, 9, t.localScale.z);
    return b;
}

LayoutWatch::RectBits LayoutWatch::BitsOf(const RectTransform& r) {
    RectBits b;
    const float values[] = {r.anchorMin.x,  r.anchorMin.y,  r.anchorMax.x,        r.anchorMax.y,
                            r.pivot.x,      r.pivot.y,      r.sizeDelta.x,        r.sizeDelta.y,
                            r.anchoredPosition.x, r.anchoredPosition.y, r.writtenLocal_.x, r.writtenLocal_.y};
    for (std::size_t i = 0; i < 12; ++i) PutFloat(b, i, values[i]);
    b[12] = r.written_ ? 1u : 0u;
    return b;
}

LayoutWatch::PlacementBits LayoutWatch::BitsOf(const detail::Placement& p) {
    PlacementBits b;
    const float values[] = {p.toScreen.ex.x,   p.toScreen.ex.y,   p.toScreen.ey.x, p.toScreen.ey.y, p.toScreen.origin.x,
                            p.toScreen.origin.y, p.rect.x,        p.rect.y,        p.rect.width,    p.rect.height,
                            p.pivotInParent.x, p.pivotInParent.y, p.scaleFactor};
    for (std::size_t i = 0; i < 13; ++i) PutFloat(b, i, values[i]);
    b[13] = p.underCanvas ? 1u : 0u;
    return b;
}

std::array<std::uint32_t, 4> LayoutWatch::BitsOf(Kind kind, const engine::Component& c) {
    std::array<std::uint32_t, 4> b{};
    switch (kind) {
        case Kind::Canvas: {
            const auto& canvas = static_cast<const Canvas&>(c);
            b[0] = static_cast<std::uint32_t>(canvas.sortingOrder);
            b[1] = canvas.overrideSorting ? 1u : 0u;
            b[2] = std::bit_cast<std::uint32_t>(canvas.referencePixelsPerUnit);
            break;
        }
        case Kind::Group: {
            const auto& group = static_cast<const CanvasGroup&>(c);
            b[0] = std::bit_cast<std::uint32_t>(group.alpha);
            b[1] = group.blocksRaycasts ? 1u : 0u;
            b[2] = group.ignoreParentGroups ? 1u : 0u;
            break;
        }
        case Kind::Scroll: {
            const auto& scroll = static_cast<const ScrollRect&>(c);
            const auto view = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(scroll.viewport.get()));
            b[0] = scroll.clipContent ? 1u : 0u;
            b[1] = static_cast<std::uint32_t>(view);
            b[2] = static_cast<std::uint32_t>(view >> 32);
            break;
        }
    }
    return b;
}

void LayoutWatch::Begin(const engine::Engine& engine, const std::vector<RootCanvasEntry>& roots) {
    version_ = engine.structureVersion();
    objects_.clear();
    components_.clear();
    rootCount_ = 0;
    for (const RootCanvasEntry& root : roots) {
        if (rootCount_ == roots_.size()) roots_.emplace_back();
        RootRecord& r = roots_[rootCount_++];
        r.canvas = root.canvas;
        r.key = root.key;
        r.placement = BitsOf(detail::RootCanvasPlacement(root.canvas->gameObject()));
    }
}

std::size_t LayoutWatch::NoteObject(const engine::Transform& t, const RectTransform* rt) {
    ObjectRecord& r = objects_.emplace_back();
    r.transform = &t;
    r.rect = rt;
    RenoteObject(objects_.size() - 1);
    return objects_.size() - 1;
}

void LayoutWatch::RenoteObject(std::size_t index) {
    ObjectRecord& r = objects_[index];
    r.transformBits = BitsOf(*r.transform);
    if (r.rect) r.rectBits = BitsOf(*r.rect);
}

void LayoutWatch::NoteCanvas(const Canvas& canvas) {
    components_.push_back({&canvas, Kind::Canvas, BitsOf(Kind::Canvas, canvas)});
}

void LayoutWatch::NoteGroup(const CanvasGroup& group) {
    components_.push_back({&group, Kind::Group, BitsOf(Kind::Group, group)});
}

void LayoutWatch::NoteScroll(const ScrollRect& scroll) {
    components_.push_back({&scroll, Kind::Scroll, BitsOf(Kind::Scroll, scroll)});
}

bool LayoutWatch::Unchanged(const engine::Engine& engine, const std::vector<RootCanvasEntry>& roots) const {
    if (!FrameUnchanged(engine, roots)) return false;
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!ObjectUnchanged(i)) return false;
    return true;
}

// The bits are compared with xor and or, without branches or a memcmp
// call: this runs for every watched object twice a frame.
bool LayoutWatch::ObjectUnchanged(std::size_t index) const {
    const ObjectRecord& r = objects_[index];
    const engine::Transform& t = *r.transform;
    const TransformBits& tb = r.transformBits;
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    std::uint32_t d = (bits(t.localPosition.x) ^ tb[0]) | (bits(t.localPosition.y) ^ tb[1]) |
                      (bits(t.localPosition.z) ^ tb[2]) | (bits(t.localRotation.x) ^ tb[3]) |
                      (bits(t.localRotation.y) ^ tb[4]) | (bits(t.localRotation.z) ^ tb[5]) |
                      (bits(t.localRotation.w) ^ tb[6]) | (bits(t.localScale.x) ^ tb[7]) |
                      (bits(t.localScale.y) ^ tb[8]) | (bits(t.localScale.z) ^ tb[9]);
    if (d || !r.rect) return d == 0;
    const RectTransform& rt = *r.rect;
    const RectBits& rb = r.rectBits;
    d = (bits(rt.anchorMin.x) ^ rb[0]) | (bits(rt.anchorMin.y) ^ rb[1]) | (bits(rt.anchorMax.x) ^ rb[2]) |
        (bits(rt.anchorMax.y) ^ rb[3]) | (bits(rt.pivot.x) ^ rb[4]) | (bits(rt.pivot.y) ^ rb[5]) |
        (bits(rt.sizeDelta.x) ^ rb[6]) | (bits(rt.sizeDelta.y) ^ rb[7]) | (bits(rt.anchoredPosition.x) ^ rb[8]) |
        (bits(rt.anchoredPosition.y) ^ rb[9]) | (bits(rt.writtenLocal_.x) ^ rb[10]) |
        (bits(rt.writtenLocal_.y) ^ rb[11]) | ((rt.written_ ? 1u : 0u) ^ rb[12]);
    return d == 0;
}

bool LayoutWatch::FrameUnchanged(const engine::Engine& engine, const std::vector<RootCanvasEntry>& roots) const {
    if (engine.structureVersion() != version_ || roots.size() != rootCount_) return false;
    for (std::size_t i = 0; i < rootCount_; ++i) {
        const RootRecord& r = roots_[i];
        if (roots[i].canvas != r.canvas || roots[i].key != r.key) return false;
        if (BitsOf(detail::RootCanvasPlacement(r.canvas->gameObject())) != r.placement) return false;
    }
    for (const ComponentRecord& r : components_)
        if (BitsOf(r.kind, *r.component) != r.bits) return false;
    return true;
}

}  // namespace ui
