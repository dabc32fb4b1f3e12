// One walk over the active UI trees: runs layout groups and fitters, places
// every object, optionally writes the placements into the Transforms, and
// lists the graphics in drawing order with their clip, alpha and ray-cast
// settings. Ray casts and the draw list are both built from it.
#pragma once

#include <vector>

#include "platform/gameobject.h"
#include "platform/ui/placement.h"
#include "platform/ui_canvas.h"
#include "platform/ui_graphic.h"
#include "platform/ui_widgets.h"

namespace ui {

class UISystem;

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
        std::vector<BaseMeshEffect*> effects;  // on the same object, in component order
    };
    struct Batch {
        const Canvas* canvas = nullptr;
        int sortingOrder = 0;
        std::vector<int> hierarchyKey;
        std::vector<Element> elements;
    };

    explicit LayoutPass(UISystem& s, bool syncTransforms) : system(s), sync(syncTransforms) {}
    // Walks the root canvases (or only `onlyCanvas`'s tree); batches end up
    // in drawing order.
    void Run(const Canvas* onlyCanvas = nullptr);

    UISystem& system;
    bool sync;
    std::vector<Batch> batches;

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

    // Scratch lists reused for each object's components.
    std::vector<Graphic*> graphics_;
    std::vector<BaseMeshEffect*> effects_;
    std::vector<CanvasGroup*> groups_;
};

// Hierarchy order of an object: sibling indices from its root down.
std::vector<int> HierarchyKey(const engine::GameObject& object);

}  // namespace ui
