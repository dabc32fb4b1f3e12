// One walk over the active UI trees: runs layout groups and fitters, places
// every object, optionally writes the placements into the Transforms, and
// lists the graphics in drawing order with their clip, alpha and ray-cast
// settings. Ray casts and the draw list are both built from it.
//
// The pass the UI system's Layout() runs also watches what it read (see
// LayoutWatch). A later run with the same structure and the same fitter
// results lays out again only the subtrees whose fields changed (none in a
// steady frame) and keeps everything else; a change a fitter or layout group
// could see needs a full run. Either way the result has the bits a full run
// gives.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gameobject.h"
#include "platform/ui/layout_watch.h"
#include "platform/ui/placement.h"
#include "platform/ui_canvas.h"
#include "platform/ui_graphic.h"
#include "platform/ui_widgets.h"

namespace ui {

class UISystem;

struct RootCanvasEntry {
    Canvas* canvas = nullptr;
    std::vector<int> key;  // hierarchy order
};
// The enabled root canvases among `canvases`, in drawing order (ascending
// sortingOrder, then hierarchy order), written into `out`.
void SortedRootCanvases(const std::vector<engine::Ref<Canvas>>& canvases, std::vector<RootCanvasEntry>& out);

struct LayoutPass {
    struct Element {
        engine::GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        GraphicGeometry geometry;
        Rect clip{};           // screen pixels; zero size with hasClip = clipped away
        bool hasClip = false;
        float alpha = 1;       // canvas-group alpha
        bool blocksRaycasts = true;
        const Canvas* canvas = nullptr;
        int sortingOrder = 0;
        // The mesh effects on the same object, in component order: a range
        // of the pass's `effects` (see EffectsOf).
        std::uint32_t effectsBegin = 0, effectsCount = 0;
    };
    struct Batch {
        const Canvas* canvas = nullptr;
        int sortingOrder = 0;
        std::vector<int> hierarchyKey;
        std::vector<Element> elements;
        int created = 0;  // index in the order the pass made its batches
    };

    // A pass keeps its lists between runs, so a system that reuses one
    // allocates nothing in a steady frame.
    explicit LayoutPass(UISystem& s) : system(s) {}
    // Walks the root canvases (or only `onlyCanvas`'s tree); batches end up
    // in drawing order. `syncTransforms` writes the placements into the
    // Transforms.
    void Run(bool syncTransforms, const Canvas* onlyCanvas = nullptr);
    // For a sync pass that watches (see UISystem::skipSteadyLayout): whether
    // nothing it reads changed since its last run, which changed nothing, so
    // that run's batches are what a new pass would give.
    bool KeepsLastRun();
    std::span<BaseMeshEffect* const> EffectsOf(const Element& e) const {
        return {effects.data() + e.effectsBegin, e.effectsCount};
    }

    UISystem& system;
    bool sync = false;
    std::vector<Batch> batches;
    std::vector<BaseMeshEffect*> effects;
    // Whether the last run changed a setting it reads (a fitter or layout
    // group moved or sized something). A run that changed nothing left the
    // tree as it found it, so a run right after it, with no code in
    // between, gives the same batches.
    bool changedSettings = false;
    // Sync passes that kept the last one's result, whole or but for the
    // subtrees whose fields changed (for tests and benches).
    std::uint64_t skippedRuns = 0;

private:
    struct State {
        float alpha = 1;
        bool blocksRaycasts = true;
        Rect clip{};
        bool hasClip = false;
        int batch = 0;
        float referencePixelsPerUnit = 100;
    };
    void Visit(engine::GameObject& object, const detail::Placement& parent, State state,
               std::vector<const RectTransform*>& viewports);
    int NewBatch(const Canvas& canvas);
    void PlaceElement(Element& e, engine::GameObject& object, Graphic* graphic, const detail::Placement& placement,
                      const RectTransform* rt, const State& state, const Batch& batch);
    void RunFitters(engine::GameObject& object, std::uint32_t present);
    void NoteRects(engine::GameObject& object);
    void RunFitterComponents(engine::GameObject& object, std::uint32_t present);
    // Whether a new sync pass would write nothing and give the batches this
    // one holds (see LayoutWatch).
    bool SteadySinceLastRun();
    // Lays out again only the subtrees whose watched fields changed since
    // the last run, when no fitter or layout group is above, in or below
    // them and nothing else changed; false (nothing done) otherwise.
    bool UpdateChangedSubtrees();
    // Runs the fitters and layout groups of the last pass again, in its
    // order; true when none of them changed a bit. The first that does is
    // undone, so the state is the one a full pass starts from.
    bool FittersHold();

    // Scratch lists reused for each object's components, and between runs.
    std::vector<Graphic*> graphics_;
    std::vector<CanvasGroup*> groups_;
    std::vector<const RectTransform*> viewports_;
    std::size_t batchCount_ = 0;
    std::vector<RootCanvasEntry> roots_;
    // The settings of a RectTransform that fitters and layout groups
    // write, kept before they run to tell whether they changed anything.
    struct RectSettings {
        Vector2 anchorMin, anchorMax, sizeDelta, anchoredPosition, writtenLocal;
        bool written = false;
        bool operator==(const RectSettings&) const = default;
    };
    static RectSettings SettingsOf(const RectTransform& r);
    std::vector<RectTransform*> rects_;
    std::vector<RectSettings> settings_;
    std::vector<LayoutWatch::RectBits> rectBits_;

    // What the last sync pass read, and whether it left all of it as it
    // found it (then the same inputs give the same pass again).
    LayoutWatch watch_;
    bool recording_ = false;
    bool steady_ = false;
    // How the last full pass reached each object it noted, to lay out its
    // subtree again alone.
    struct VisitContext {
        detail::Placement parent;
        State state;
        std::uint32_t viewportsBegin = 0, viewportsCount = 0;  // in viewportPool_
        std::uint32_t end = 0;            // one past the subtree's last object
        bool nearFitter = false;          // a fitter or layout group above, here or below
        int elementBatch = 0;             // batch (creation order) of the object's elements
        std::uint32_t elementStart = 0;   // where they start in it
        int childBatch = 0;               // batch its children start with
    };
    std::vector<VisitContext> contexts_;
    std::vector<const RectTransform*> viewportPool_;
    std::vector<std::size_t> changedTops_;
    std::vector<std::size_t> batchSlot_;  // creation order -> index in `batches`
    int fitterDepth_ = 0;
    bool updating_ = false;
    std::size_t cursor_ = 0;
    struct FitterObject {
        engine::GameObject* object;
        std::uint32_t present;
    };
    std::vector<FitterObject> fitterObjects_;
};

// Hierarchy order of an object: sibling indices from its root down.
std::vector<int> HierarchyKey(const engine::GameObject& object);
// The same written into `key` (its memory is reused).
void HierarchyKeyInto(const engine::GameObject& object, std::vector<int>& key);

}  // namespace ui
