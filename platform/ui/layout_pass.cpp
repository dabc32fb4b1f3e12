/*
 * Walks the active objects under each enabled root canvas and builds batches of drawable elements
 * with their placement, clip, opacity and effects. Visit hands these settings down by value, so a
 * change reaches an object's descendants but not its siblings. A full synchronising run can also
 * record the arguments of each visit, and the next run then revisits just the changed subtrees and
 * overwrites their elements in place. That shortcut needs the same visiting order as the recorded
 * run and layout components that still produce the same rectangles; otherwise everything is laid
 * out again.
 */
#include "platform/ui/layout_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/component_kinds.h"
#include "platform/ui_layout.h"
#include "platform/ui_system.h"
#include "platform/ui_widgets.h"

namespace ui {

namespace {

// The upright box around four mapped corners, so a rotated mask clips to its bounding box and not
// to its slanted outline.
Rect BoundsOf(const std::array<Vector2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not overlap give a zero size instead of a negative one, so a clip that hides
// everything stays a valid rectangle.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Stable insertion sort: the lists sorted here hold a handful of canvases,
// and std::stable_sort would allocate its buffer on every pass.
template <class T, class Less>
void SortStable(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

}  // namespace

// Builds the path of sibling indices from the root down, reusing the vector's storage. Comparing
// such keys gives depth-first order, with a parent before its children: {2, 0} < {2, 0, 3} < {2,
// 1}.
void HierarchyKeyInto(const engine::GameObject& object, std::vector<int>& key) {
    key.clear();
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
}

std::vector<int> HierarchyKey(const engine::GameObject& object) {
    std::vector<int> key;
    HierarchyKeyInto(object, key);
    return key;
}

// Refills out in place so its entries and their key vectors keep their memory between passes.
// Lower sorting orders come first, and hierarchy position decides between equal ones.
void SortedRootCanvases(const std::vector<engine::Ref<Canvas>>& canvases, std::vector<RootCanvasEntry>& out) {
    std::size_t n = 0;
    for (const auto& ref : canvases) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (n == out.size()) out.emplace_back();
        out[n].canvas = c;
        HierarchyKeyInto(c->gameObject(), out[n].key);
        ++n;
    }
    out.resize(n);
    SortStable(out, [](const RootCanvasEntry& a, const RootCanvasEntry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
}

// Returns the batch's creation index. Callers keep this index and not a pointer, because batches
// may reallocate as it grows and is sorted at the end of the run. Reused batches keep the memory
// of their element lists.
int LayoutPass::NewBatch(const Canvas& canvas) {
    if (batchCount_ == batches.size()) batches.emplace_back();
    Batch& b = batches[batchCount_];
    b.canvas = &canvas;
    b.sortingOrder = canvas.sortingOrder;
    HierarchyKeyInto(canvas.gameObject(), b.hierarchyKey);
    b.elements.clear();
    b.created = static_cast<int>(batchCount_);
    return static_cast<int>(batchCount_++);
}

void LayoutPass::Run(bool syncTransforms, const Canvas* onlyCanvas) {
    // Recording and skipping apply to a synchronising run over all canvases. Any other run clears
    // steady_ below, because it replaces the batches that the record describes.
    const bool watching = syncTransforms && !onlyCanvas && system.skipSteadyLayout;
    sync = syncTransforms;
    changedSettings = false;
    SortedRootCanvases(system.canvases_, roots_);
    if (watching && steady_ && UpdateChangedSubtrees()) {
        ++skippedRuns;
        return;
    }
    steady_ = false;
    batchCount_ = 0;
    effects.clear();
    recording_ = watching;
    if (recording_) {
        watch_.Begin(system.engine(), roots_);
        fitterObjects_.clear();
        contexts_.clear();
        viewportPool_.clear();
        fitterDepth_ = 0;
    }
    for (const RootCanvasEntry& root : roots_) {
        Canvas* canvas = root.canvas;
        if (onlyCanvas && canvas != onlyCanvas) continue;
        State state;
        state.batch = NewBatch(*canvas);
        state.referencePixelsPerUnit = canvas->referencePixelsPerUnit;
        viewports_.clear();
        detail::Placement none;
        Visit(canvas->gameObject(), none, state, viewports_);
    }
    // Drops batches left from a longer earlier run before sorting.
    batches.resize(batchCount_);
    SortStable(batches, [](const Batch& a, const Batch& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.hierarchyKey < b.hierarchyKey;
    });
    if (recording_) {
        // Objects this pass moved differ from what it noted, so the next run
        // lays them out again and finds them settled.
        steady_ = !changedSettings;
        // Maps creation index to sorted position. Two batches created with sorting orders 5 and 1
        // swap places, so the map becomes {1, 0}.
        batchSlot_.assign(batches.size(), 0);
        for (std::size_t i = 0; i < batches.size(); ++i)
            batchSlot_[static_cast<std::size_t>(batches[i].created)] = i;
    }
    recording_ = false;
}

// Tries to bring the last run's result up to date and returns false when a full pass is needed.
// All the checks come before the first element is touched.
bool LayoutPass::UpdateChangedSubtrees() {
    if (!watch_.FrameUnchanged(system.engine(), roots_)) return false;
    changedTops_.clear();
    // Records are in visiting order with each subtree in one run, so a changed object at 4 whose
    // end is 9 is noted once and the scan goes on at 9.
    for (std::size_t i = 0; i < contexts_.size();) {
        if (watch_.ObjectUnchanged(i)) {
            ++i;
            continue;
        }
        // Set for objects at, above or below a fitter or group, so testing the top of a changed
        // subtree covers its descendants too.
        if (contexts_[i].nearFitter) return false;
        changedTops_.push_back(i);
        i = contexts_[i].end;
    }
    // Fitters never read these subtrees, so their runs hold or not alike
    // before and after them; a full pass, if one is needed, starts from
    // untouched state.
    if (!FittersHold()) return false;
    updating_ = true;
    for (std::size_t top : changedTops_) {
        const VisitContext& c = contexts_[top];
        // Restores the scroll viewports that ancestors had announced when this object was first
        // visited.
        viewports_.assign(viewportPool_.begin() + c.viewportsBegin,
                          viewportPool_.begin() + c.viewportsBegin + c.viewportsCount);
        // Visit takes one record per object from here on, in the same order in which they were
        // recorded.
        cursor_ = top;
        const detail::Placement parent = c.parent;
        Visit(watch_.TransformOf(top).gameObject(), parent, c.state, viewports_);
    }
    updating_ = false;
    return true;
}

// Tells whether the last run's result still stands, without laying anything out. The layout
// components may run as part of the check, and steady_ is cleared if one of them gives a new
// result.
bool LayoutPass::KeepsLastRun() {
    if (!steady_ || !system.skipSteadyLayout) return false;
    SortedRootCanvases(system.canvases_, roots_);
    return SteadySinceLastRun();
}

bool LayoutPass::SteadySinceLastRun() { return watch_.Unchanged(system.engine(), roots_) && FittersHold(); }

// Tests the layout components by running them again on each recorded object and comparing the
// rectangles before and after. At the first difference that object's rectangles are put back;
// earlier objects compared equal and need no undoing.
bool LayoutPass::FittersHold() {
    for (const FitterObject& f : fitterObjects_) {
        NoteRects(*f.object);
        rectBits_.clear();
        for (const RectTransform* r : rects_) rectBits_.push_back(LayoutWatch::BitsOf(*r));
        RunFitterComponents(*f.object, f.present);
        bool same = true;
        // A rectangle that is no longer alive counts as a difference, and it is skipped when the
        // values are put back.
        for (std::size_t i = 0; i < rects_.size() && same; ++i)
            same = rects_[i]->alive() && LayoutWatch::BitsOf(*rects_[i]) == rectBits_[i];
        if (same) continue;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (!rects_[i]->alive()) continue;
            RectTransform& r = *rects_[i];
            const RectSettings& was = settings_[i];
            r.anchorMin = was.anchorMin;
            r.anchorMax = was.anchorMax;
            r.sizeDelta = was.sizeDelta;
            r.anchoredPosition = was.anchoredPosition;
            r.writtenLocal_ = was.writtenLocal;
            r.written_ = was.written;
        }
        steady_ = false;
        return false;
    }
    return true;
}

LayoutPass::RectSettings LayoutPass::SettingsOf(const RectTransform& r) {
    return {r.anchorMin, r.anchorMax, r.sizeDelta, r.anchoredPosition, r.writtenLocal_, r.written_};
}

// Sizes first: a fitter sizes this element, a group then places the children
// inside it. Notes whether anything they write changed.
void LayoutPass::RunFitters(engine::GameObject& object, std::uint32_t present) {
    NoteRects(object);
    RunFitterComponents(object, present);
    // changedSettings stays set for the rest of the run, so one change anywhere keeps the run from
    // counting as steady, and later comparisons can stop early.
    for (std::size_t i = 0; i < rects_.size() && !changedSettings; ++i)
        if (!rects_[i]->alive() || !(SettingsOf(*rects_[i]) == settings_[i])) changedSettings = true;
}

// This object's rectangle and its children's: all a fitter or a group writes.
void LayoutPass::NoteRects(engine::GameObject& object) {
    rects_.clear();
    settings_.clear();
    if (RectTransform* own = object.GetComponent<RectTransform>()) rects_.push_back(own);
    const engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (RectTransform* r = t.GetChild(i).gameObject().GetComponent<RectTransform>()) rects_.push_back(r);
    for (const RectTransform* r : rects_) settings_.push_back(SettingsOf(*r));
}

// Two separate loops make fitters run before groups whatever the component order. With both on one
// object, the fitter sizes it from the group's content and the group then arranges children in the
// new rectangle.
void LayoutPass::RunFitterComponents(engine::GameObject& object, std::uint32_t present) {
    detail::ComponentKinds& kinds = *system.kinds_;
    if (present & detail::kSizeFitter)
        for (const auto& owned : object.components()) {
            engine::Component* c = owned.get();
            if (!c->alive() || !c->enabled()) continue;
            if (kinds.Of(*c) & detail::kSizeFitter) static_cast<ContentSizeFitter*>(c)->Fit();
        }
    if (present & detail::kLayoutGroup)
        for (const auto& owned : object.components()) {
            engine::Component* c = owned.get();
            if (!c->alive() || !c->enabled()) continue;
            if (kinds.Of(*c) & detail::kLayoutGroup) static_cast<LayoutGroup*>(c)->ArrangeChildren();
        }
}

// Fills everything but the effects range, which the caller must set. Without a RectTransform the
// pivot keeps its default.
void LayoutPass::PlaceElement(Element& e, engine::GameObject& object, Graphic* graphic,
                              const detail::Placement& placement, const RectTransform* rt, const State& state,
                              const Batch& batch) {
    e.object = &object;
    e.graphic = graphic;
    e.geometry.toScreen = placement.toScreen;
    e.geometry.rect = placement.rect;
    if (rt) e.geometry.pivot = rt->pivot;
    e.geometry.scaleFactor = placement.scaleFactor;
    e.geometry.referencePixelsPerUnit = state.referencePixelsPerUnit;
    e.geometry.system = &system;
    e.clip = state.clip;
    e.hasClip = state.hasClip;
    e.alpha = state.alpha;
    e.blocksRaycasts = state.blocksRaycasts;
    e.canvas = batch.canvas;
    e.sortingOrder = batch.sortingOrder;
}

// Handles one object and then its children. The state is a copy, while viewports is shared and cut
// back to its old length at the end. The member lists graphics_ and groups_ are overwritten by
// each nested visit, so they must be used up before the children are visited.
void LayoutPass::Visit(engine::GameObject& object, const detail::Placement& parent, State state,
                       std::vector<const RectTransform*>& viewports) {
    if (!object.activeSelf() || !object.alive()) return;

    // Sort the object's components by role once (no casts per role).
    detail::ComponentKinds& kinds = *system.kinds_;
    RectTransform* rt = nullptr;
    Canvas* canvas = nullptr;
    RectMask2D* mask = nullptr;
    ScrollRect* scroll = nullptr;
    std::uint32_t present = 0;
    graphics_.clear();
    groups_.clear();
    // This object's effects form one unbroken range starting here, shared by all its graphics.
    const std::size_t effectsBegin = effects.size();
    for (const auto& owned : object.components()) {
        engine::Component* c = owned.get();
        if (!c->alive()) continue;
        const std::uint32_t k = kinds.Of(*c);
        if (!k) continue;
        // Counts disabled components too; whether one is enabled is checked where it is used.
        present |= k;
        // The first component of a kind wins if an object has several.
        if ((k & detail::kRectTransform) && !rt) rt = static_cast<RectTransform*>(c);
        if ((k & detail::kCanvas) && !canvas) canvas = static_cast<Canvas*>(c);
        if ((k & detail::kRectMask) && !mask) mask = static_cast<RectMask2D*>(c);
        if ((k & detail::kScrollRect) && !scroll) scroll = static_cast<ScrollRect*>(c);
        if (k & detail::kGraphic) graphics_.push_back(static_cast<Graphic*>(c));
        if ((k & detail::kMeshEffect) && !updating_) effects.push_back(static_cast<BaseMeshEffect*>(c));
        if (k & detail::kCanvasGroup) groups_.push_back(static_cast<CanvasGroup*>(c));
    }
    const bool rootCanvas = canvas && detail::IsRootCanvasObject(object);

    const bool fitterHere = present & (detail::kSizeFitter | detail::kLayoutGroup);
    std::size_t record = 0;
    const std::size_t fittersBefore = fitterObjects_.size();
    if (recording_) {
        record = watch_.NoteObject(object.transform(), rt);
        VisitContext& c = contexts_.emplace_back();
        // Parent and state are stored as received, before this object changes them, so an update
        // can call Visit again with the same arguments.
        c.parent = parent;
        c.state = state;
        c.viewportsBegin = static_cast<std::uint32_t>(viewportPool_.size());
        c.viewportsCount = static_cast<std::uint32_t>(viewports.size());
        viewportPool_.insert(viewportPool_.end(), viewports.begin(), viewports.end());
        // Covers the object itself and everything below a fitter or group; objects above one are
        // marked after their children have been visited.
        c.nearFitter = fitterHere || fitterDepth_ > 0;
        if (canvas) watch_.NoteCanvas(*canvas);
        for (const CanvasGroup* group : groups_) watch_.NoteGroup(*group);
        if (scroll) watch_.NoteScroll(*scroll);
        if (fitterHere) {
            fitterObjects_.push_back({&object, present});
            ++fitterDepth_;
        }
    } else if (updating_) {
        // An update takes the next recorded slot instead of adding one, and notes the object's new
        // values there.
        record = cursor_++;
        watch_.RenoteObject(record);
    }

    // Must come before the placement, because a fitter may resize this very rectangle, and before
    // the children are visited, because a group moves them.
    if (present & (detail::kSizeFitter | detail::kLayoutGroup)) RunFitters(object, present);

    detail::Placement placement = detail::PlaceChild(parent, object, rt, rootCanvas);

    if (sync) {
        engine::Transform& t = object.transform();
        if (rt) {
            rt->anchoredPosition = rt->effectiveAnchoredPosition();
            // Writes x and y alone, so a depth set on the transform survives.
            t.localPosition.x = placement.pivotInParent.x;
            t.localPosition.y = placement.pivotInParent.y;
            rt->writtenLocal_ = placement.pivotInParent;
            rt->written_ = true;
        } else if (rootCanvas) {
            t.localPosition.x = placement.pivotInParent.x;
            t.localPosition.y = placement.pivotInParent.y;
        }
        if (rootCanvas) {
            // A root canvas carries the scale factor for everything below it, and its rotation is
            // reset on each synchronising pass.
            t.localScale = {placement.scaleFactor, placement.scaleFactor, 1};
            t.localRotation = {};
        }
    }

    // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
    // parents replaces the inherited values, including those from earlier groups on the same
    // object.
    for (CanvasGroup* group : groups_) {
        if (!group->enabled()) continue;
        if (group->ignoreParentGroups) {
            state.alpha = group->alpha;
            state.blocksRaycasts = group->blocksRaycasts;
        } else {
            state.alpha *= group->alpha;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
    }

    // A nested canvas with its own sorting starts a batch.
    if (canvas && canvas->enabled()) {
        if (canvas->overrideSorting && !rootCanvas)
            state.batch = updating_ ? contexts_[record].childBatch : NewBatch(*canvas);
        state.referencePixelsPerUnit = canvas->referencePixelsPerUnit;
    }
    if (recording_) contexts_[record].childBatch = state.batch;

    // Clipping: masks and scroll-view viewports.
    bool clipsHere = mask && mask->enabled();
    const std::size_t viewportsBefore = viewports.size();
    // A scroll view above may have named this rectangle as its viewport, so the clip begins here
    // and not at the scroll view itself.
    if (rt && std::find(viewports.begin(), viewports.end(), rt) != viewports.end()) clipsHere = true;
    if (scroll && scroll->enabled() && scroll->clipContent) {
        RectTransform* view = scroll->viewport.get();
        // The viewport is usually reached later in the walk, so it is put on the list for the
        // descendants to find. Without a separate viewport the scroll view clips at its own
        // rectangle.
        if (view && view != rt) viewports.push_back(view);
        else clipsHere = true;
    }
    if (clipsHere) {
        Rect r = BoundsOf(MapRect(placement.toScreen, placement.rect));
        // Nested clips can only narrow. This happens before the elements are built, so the
        // object's own graphics are clipped as well.
        state.clip = state.hasClip ? Intersect(state.clip, r) : r;
        state.hasClip = true;
    }

    if (!graphics_.empty()) {
        // State holds creation indices. They match positions while the batches are being built,
        // but must go through batchSlot_ once the list is sorted.
        const std::size_t batchIndex =
            updating_ ? batchSlot_[static_cast<std::size_t>(state.batch)] : static_cast<std::size_t>(state.batch);
        Batch& batch = batches[batchIndex];
        const auto effectsCount = static_cast<std::uint32_t>(effects.size() - effectsBegin);
        if (recording_) {
            contexts_[record].elementBatch = state.batch;
            // Marks where this object's elements begin, so that an update can overwrite them in
            // place.
            contexts_[record].elementStart = static_cast<std::uint32_t>(batch.elements.size());
        }
        std::size_t slot = updating_ ? contexts_[record].elementStart : 0;
        for (Graphic* graphic : graphics_) {
            if (!graphic->enabled()) continue;
            if (updating_) {
                // Same graphics in the same order: the structure did not change.
                Element& e = batch.elements[slot++];
                // Effects are not collected again during an update, so the element keeps its
                // recorded range while all its other fields are reset and refilled.
                const std::uint32_t begin = e.effectsBegin, count = e.effectsCount;
                e = Element{};
                PlaceElement(e, object, graphic, placement, rt, state, batch);
                e.effectsBegin = begin;
                e.effectsCount = count;
                continue;
            }
            Element& e = batch.elements.emplace_back();
            PlaceElement(e, object, graphic, placement, rt, state, batch);
            e.effectsBegin = static_cast<std::uint32_t>(effectsBegin);
            e.effectsCount = effectsCount;
        }
    } else if (!updating_) {
        effects.resize(effectsBegin);  // no element refers to them
    }

    engine::Transform& t = object.transform();
    // Children come after the object's own graphics, so within a batch a parent's elements precede
    // those of its descendants.
    for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i).gameObject(), placement, state, viewports);
    // Removes the viewport announced here so that siblings do not see it.
    viewports.resize(viewportsBefore);
    if (recording_) {
        if (fitterHere) --fitterDepth_;
        // Looked up again by index, because the nested visits may have reallocated contexts_.
        VisitContext& c = contexts_[record];
        // One past the last record of this subtree, which lets UpdateChangedSubtrees jump over it.
        c.end = static_cast<std::uint32_t>(contexts_.size());
        if (fitterObjects_.size() > fittersBefore) c.nearFitter = true;  // a fitter below
    }
}

}  // namespace ui
