// A layout that keeps the last one's result when nothing it reads changed
// must give exactly what a full layout gives. Two engines hold the same UI;
// one skips steady layouts, the other always lays out in full. Every kind of
// write game code makes is applied to both, and right after it and after
// each frame every object's transform, rectangle and screen corners, the
// pointer's hit and the draw list must have the same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// One engine with a UI of every kind of element the layout treats apart:
// a second root canvas, a nested canvas with its own sorting, a canvas group,
// a vertical list under a size fitter with texts, a scroll view and plain
// images, some moved in the pass (a rotated and a scaled one).
struct World {
    // Each World owns a whole engine, so two of them share no objects or layout state. The
    // pointers below are handles into it, through which the changes reach their targets.
    engine::Engine engine;
    GameObject* canvas = nullptr;
    GameObject* overlay = nullptr;
    GameObject* panel = nullptr;
    GameObject* list = nullptr;
    GameObject* label = nullptr;
    GameObject* badge = nullptr;
    GameObject* nested = nullptr;
    GameObject* viewport = nullptr;
    GameObject* content = nullptr;
    // A plain image on the second canvas, free to be scaled, given another pivot, moved to the
    // panel and copied without disturbing the list.
    GameObject* spare = nullptr;

    // Builds the same tree for both values of skip. Anything added here must not depend on the
    // flag, or the two worlds would differ for reasons other than the layout.
    explicit World(bool skip) {
        // Set before the first object and the first frame, so the full engine never keeps a
        // layout.
        engine.GetService<ui::UISystem>().skipSteadyLayout = skip;
        canvas = &MakeCanvas("Canvas", 0);
        overlay = &MakeCanvas("Overlay", 5);
        panel = &Element(*canvas, "Panel", {0.5f, 0.5f}, {500, 700}, {10, -20});
        Image(*panel);
        panel->AddComponent<ui::CanvasGroup>();
        list = &Element(*panel, "List", {0.5f, 1}, {300, 10}, {0, -10});
        list->GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
        auto& group = list->AddComponent<ui::VerticalLayoutGroup>();
        group.spacing = 4;
        // The group takes each child's height from its preferred height, and the fitter then sizes
        // the list to the sum. One changed text or row therefore moves its siblings and resizes
        // the parent.
        group.childControlHeight = true;
        list->AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 3; ++i) {
            GameObject& row = Element(*list, "Row" + std::to_string(i), {0.5f, 0.5f}, {300, 40});
            Image(row);
            // Heights of 40, 41 and 42 differ, so a change in row order also changes positions.
            row.AddComponent<ui::LayoutElement>().preferredHeight = 40.0f + static_cast<float>(i);
        }
        // The height of 10 is only a start; the group replaces it with what the text prefers.
        label = &Element(*list, "Label", {0.5f, 0.5f}, {300, 10});
        auto& text = label->AddComponent<ui::Text>();
        text.text = "Cut the stone";
        text.fontSize = 30;
        badge = &Element(*panel, "Badge", {1, 0}, {80, 80}, {-50, 50});
        Image(*badge);
        // A turned element has corners that depend on its rotation, so a stale one shows up in the
        // corner bits.
        badge->transform().localRotation = engine::Quaternion::Euler({0, 0, 15});
        nested = &Element(*panel, "Nested", {0, 0}, {120, 60}, {70, 40});
        auto& sub = nested->AddComponent<ui::Canvas>();
        sub.overrideSorting = true;
        sub.sortingOrder = 2;
        Image(*nested);
        GameObject& scroll = Element(*overlay, "Scroll", {0.5f, 0.5f}, {400, 300});
        viewport = &Element(scroll, "Viewport", {0.5f, 0.5f}, {380, 280});
        // Much taller than the 280 of its viewport, so the scroll view's clip has an effect on the
        // draw list.
        content = &Element(*viewport, "Content", {0.5f, 1}, {380, 900});
        Image(*content);
        auto& view = scroll.AddComponent<ui::ScrollRect>();
        view.viewport = viewport->GetComponent<ui::RectTransform>();
        view.content = content->GetComponent<ui::RectTransform>();
        spare = &Element(*overlay, "Spare", {0, 1}, {90, 90}, {60, -60});
        Image(*spare);
        // Both engines get the same pointer position, so the object under it can be compared too.
        engine.input().MovePointer({360, 640});
    }

    GameObject& MakeCanvas(std::string name, int order) {
        GameObject& o = engine.CreateObject(std::move(name));
        o.AddComponent<ui::RectTransform>();
        o.AddComponent<ui::Canvas>().sortingOrder = order;
        auto& scaler = o.AddComponent<ui::CanvasScaler>();
        scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {720, 1280};
        o.AddComponent<ui::GraphicRaycaster>();
        return o;
    }
    // Places the object by a single anchor point, with size and offset in canvas units; without an
    // offset it sits right on the anchor.
    GameObject& Element(GameObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 at = {}) {
        GameObject& o = engine.CreateObject(std::move(name), &parent.transform());
        o.AddComponent<ui::RectTransform>().Place(anchor, size, at);
        return o;
    }
    static void Image(GameObject& o) { o.AddComponent<ui::Image>(); }
    ui::UISystem& ui() { return engine.GetService<ui::UISystem>(); }
};

// Every float and flag the layout leaves behind, in hierarchy order, as bits.
void AddBits(std::vector<std::uint32_t>& out, float v) { out.push_back(std::bit_cast<std::uint32_t>(v)); }
// Always x before y, so equal vectors take up the same two places in both lists.
void AddBits(std::vector<std::uint32_t>& out, Vector2 v) {
    AddBits(out, v.x);
    AddBits(out, v.y);
}

// Goes depth first in sibling order and includes inactive objects, so a reordering or a wrongly
// placed hidden object is noticed as well. Names are gathered on the same walk and show whether
// two bit lists describe the same objects.
void CollectObject(const GameObject& o, std::vector<std::uint32_t>& out, std::vector<std::string>& names) {
    names.push_back(o.name + (o.activeSelf() ? "" : " (off)"));
    const engine::Transform& t = o.transform();
    for (float v : {t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localRotation.x, t.localRotation.y,
                    t.localRotation.z, t.localRotation.w, t.localScale.x, t.localScale.y, t.localScale.z})
        AddBits(out, v);
    if (const auto* rt = o.GetComponent<ui::RectTransform>()) {
        // The stored fields come first and then the corners derived from them, so both the
        // layout's inputs and its result are compared.
        for (Vector2 v : {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta, rt->anchoredPosition}) AddBits(out, v);
        for (Vector2 c : rt->GetScreenCorners()) AddBits(out, c);
    }
    for (int i = 0; i < t.childCount(); ++i) CollectObject(t.GetChild(i).gameObject(), out, names);
}

struct Frame {
    std::vector<std::uint32_t> bits;
    std::vector<std::string> names;
    // A name and not a pointer, because the two worlds hold different objects for the same
    // element.
    std::string hovered;
};

Frame Capture(World& w) {
    Frame f;
    // The objects built above hang under these two roots, and so do those that the changes create
    // or move.
    for (const GameObject* root : {w.canvas, w.overlay}) CollectObject(*root, f.bits, f.names);
    const GameObject* hit = w.ui().pointer().pointerCurrentRaycast.gameObject;
    f.hovered = hit ? hit->name : "-";
    engine::DrawList draw;
    w.ui().BuildDrawList(draw);
    // Quads are added in list order, so a different paint order changes the bits even when the
    // same quads are present.
    for (const engine::DrawQuad& q : draw.quads) {
        for (Vector2 c : q.corners) AddBits(f.bits, c);
        // The changes below affect colour through the canvas group's alpha, so alpha is the
        // channel to watch.
        AddBits(f.bits, q.color.a);
        for (float v : {q.clip.x, q.clip.y, q.clip.width, q.clip.height}) AddBits(f.bits, v);
    }
    return f;
}

// The function gets the World as an argument and captures nothing, so the same change can run on
// both engines. It has to look up its objects through that argument.
struct Change {
    const char* what;
    std::function<void(World&)> apply;
};

// Each change is made once and then undone or left, with steady frames in
// between so the skipping engine has a kept layout to get wrong.
const std::vector<Change>& Changes() {
    // The order matters, because each change works on what the earlier ones left. Activate needs
    // the deactivate before it, the destroyed object is the one made two entries earlier, and
    // child indexes count in the order left by the sibling move. An entry put in the middle can
    // therefore change the meaning of those after it.
    static const std::vector<Change> changes = {
        {"transform position", [](World& w) { w.badge->transform().localPosition.x += 17; }},
        {"transform rotation", [](World& w) { w.panel->transform().localRotation = engine::Quaternion::Euler({0, 0, 3}); }},
        {"transform scale", [](World& w) { w.spare->transform().localScale = {1.5f, 0.5f, 1}; }},
        {"anchored position", [](World& w) { w.badge->GetComponent<ui::RectTransform>()->anchoredPosition.y += 9; }},
        {"size", [](World& w) { w.panel->GetComponent<ui::RectTransform>()->sizeDelta.x = 520; }},
        {"anchors", [](World& w) { w.badge->GetComponent<ui::RectTransform>()->anchorMin = {0.8f, 0}; }},
        {"pivot", [](World& w) { w.spare->GetComponent<ui::RectTransform>()->pivot = {0, 1}; }},
        {"deactivate", [](World& w) { w.badge->SetActive(false); }},
        {"activate", [](World& w) { w.badge->SetActive(true); }},
        {"list row deactivated", [](World& w) { w.list->transform().GetChild(1).gameObject().SetActive(false); }},
        {"parent", [](World& w) { w.spare->transform().SetParent(&w.panel->transform(), false); }},
        {"sibling order", [](World& w) { w.list->transform().GetChild(0).SetAsLastSibling(); }},
        {"text", [](World& w) { w.label->GetComponent<ui::Text>()->text = "Cut the stone\nalong the line\nand polish it"; }},
        {"layout element", [](World& w) { w.list->transform().GetChild(0).gameObject().GetComponent<ui::LayoutElement>()->preferredHeight = 75; }},
        {"layout group", [](World& w) { w.list->GetComponent<ui::VerticalLayoutGroup>()->spacing = 12; }},
        {"component added", [](World& w) { w.viewport->AddComponent<ui::RectMask2D>(); }},
        {"graphic added", [](World& w) { w.Image(*w.viewport); }},
        {"component removed", [](World& w) { w.engine.DestroyImmediate(*w.badge->GetComponent<ui::Image>()); }},
        {"component disabled", [](World& w) { w.nested->GetComponent<ui::Image>()->SetEnabled(false); }},
        {"object made", [](World& w) { w.Image(w.Element(*w.panel, "Made", {0.2f, 0.2f}, {50, 50})); }},
        {"object copied", [](World& w) { w.engine.Instantiate(*w.spare, &w.overlay->transform()); }},
        {"object destroyed", [](World& w) { w.engine.Destroy(*w.engine.Find("Canvas/Panel/Made")); }},
        {"list row destroyed", [](World& w) { w.engine.Destroy(w.list->transform().GetChild(2).gameObject()); }},
        {"canvas group", [](World& w) { w.panel->GetComponent<ui::CanvasGroup>()->alpha = 0.5f; }},
        {"group blocks", [](World& w) { w.panel->GetComponent<ui::CanvasGroup>()->blocksRaycasts = false; }},
        {"canvas sorting", [](World& w) { w.nested->GetComponent<ui::Canvas>()->sortingOrder = -3; }},
        {"root sorting", [](World& w) { w.overlay->GetComponent<ui::Canvas>()->sortingOrder = -1; }},
        {"scroll clip", [](World& w) { w.content->transform().parent()->parent()->gameObject().GetComponent<ui::ScrollRect>()->clipContent = false; }},
        {"scaler", [](World& w) { w.canvas->GetComponent<ui::CanvasScaler>()->matchWidthOrHeight = 1; }},
        {"screen size", [](World& w) {
             // By now the scaler of the main canvas matches height, so its factor becomes 1200 /
             // 1280 = 0.9375.
             w.engine.screen().width = 800;
             w.engine.screen().height = 1200;
         }},
        {"pointer", [](World& w) { w.engine.input().MovePointer({420, 300}); }},
    };
    return changes;
}

TEST(SteadyLayout, EveryFrameMatchesAFullLayoutThroughEveryKindOfChange) {
    // The worlds are built alike and differ only in the flag, so any difference found later comes
    // from skipping.
    World skipping(true), full(false);
    // The same time step goes to both, so anything that runs on time stays in step.
    auto step = [&] {
        skipping.engine.Step(1.0f / 60.0f);
        full.engine.Step(1.0f / 60.0f);
    };
    // The assertions in here leave only this lambda, so after a mismatch the test goes on with the
    // next frame.
    auto compare = [&](const std::string& when) {
        const Frame a = Capture(skipping), b = Capture(full);
        // Names come first: with different trees the bit lists would not line up and their
        // comparison would mean nothing.
        ASSERT_EQ(a.names, b.names) << when;
        EXPECT_EQ(a.hovered, b.hovered) << when;
        // Guards the loop below, which reads both lists with one index.
        ASSERT_EQ(a.bits.size(), b.bits.size()) << when;
        std::size_t differing = 0;
        // Counts the differences so that a bad layout gives one failure and not hundreds.
        // Comparing bits also tells 0.0 from -0.0 and lets equal NaN patterns match.
        for (std::size_t i = 0; i < a.bits.size(); ++i) differing += a.bits[i] != b.bits[i];
        EXPECT_EQ(differing, 0u) << when;
    };
    // A few frames to settle, so the skipping engine can already hold a kept layout when the first
    // change arrives.
    for (int i = 0; i < 3; ++i) step();
    compare("start");
    for (const Change& change : Changes()) {
        // Read before the change, because the check after the frames needs a rise for each change.
        // Without that, the test would also pass if no layout were ever skipped.
        const std::uint64_t skippedBefore = skipping.ui().skippedLayouts();
        change.apply(skipping);
        change.apply(full);
        // Ray casts and the draw list made before the next layout see it too.
        compare(std::string(change.what) + ", before a frame");
        // The first frame has to take in the change; the later ones leave room for the layout to
        // become steady again.
        for (int frame = 0; frame < 4; ++frame) {
            step();
            compare(std::string(change.what) + ", frame " + std::to_string(frame));
        }
        // The steady frames after the change kept their layouts.
        EXPECT_GT(skipping.ui().skippedLayouts(), skippedBefore) << change.what;
    }
    // Confirms that the reference engine laid out in full throughout; otherwise both could share
    // the same stale result.
    EXPECT_EQ(full.ui().skippedLayouts(), 0u);
}

}  // namespace
