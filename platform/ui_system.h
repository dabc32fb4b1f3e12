// The UI system of one engine (engine.GetService<ui::UISystem>()): layout of
// every active canvas for the current screen, ray casts, pointer events,
// text input, fonts and the draw list the renderer puts over the 3D scene.
//
// Frame points (see engine.h):
//   BeforeUpdate    layout, then pointer events from engine.input(), then
//                   queued text input to the selected object
//   AfterLateUpdate layout again, so Transforms and the rectangles the
//                   renderer reads include this frame's changes
// The renderer calls BuildDrawList from its render hook. Canvases create the
// system when enabled, so a headless run lays out its UI without a renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/ui_canvas.h"
#include "platform/ui_events.h"
#include "platform/ui_text.h"

namespace ui {

struct LayoutPass;
namespace detail {
class ComponentKinds;
}

class UISystem : public engine::EngineService {
public:
    explicit UISystem(engine::Engine& engine);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    engine::Engine& engine() const { return engine_; }

    // ---- layout and queries ----
    // Writes every RectTransform's pivot into its Transform for the current
    // screen size (the frame hooks call it; safe to call any time).
    void Layout();
    // A layout finds out whether anything it reads changed since a layout
    // that changed nothing, and if not, keeps that layout's result (the same
    // bits a full layout gives). False: every layout is a full one.
    bool skipSteadyLayout = true;
    // Layouts that kept the result of the one before (see skipSteadyLayout).
    std::uint64_t skippedLayouts() const;
    // Every raycast target under the point, top-most first. Elements that
    // are inactive, disabled, clipped away, or under a canvas group that does
    // not block ray casts are skipped. `onlyCanvas`: one root canvas's tree.
    std::vector<RaycastResult> Raycast(Vector2 screenPixel, const Canvas* onlyCanvas = nullptr);
    // Whether any raycast target lies under the point / the current pointer.
    bool IsPointerOverUI(Vector2 screenPixel);
    bool IsPointerOverUI();

    // ---- drawing ----
    // Appends the quads of every visible graphic: root canvases in ascending
    // sortingOrder, each tree in hierarchy order (parents before children).
    void BuildDrawList(engine::DrawList& out);

    // ---- pointer ----
    float dragThreshold = 10;      // pixels the pointer moves before a drag begins
    float multiClickTime = 0.3f;   // seconds between clicks counted together
    const PointerEventData& pointer() const { return pointer_; }

    // ---- selection and text input ----
    engine::GameObject* selectedGameObject() const { return selected_.get(); }
    // Deselects the old object (IDeselectHandler) and selects the new one
    // (ISelectHandler); nullptr clears the selection.
    void SetSelectedGameObject(engine::GameObject* object);
    // Text typed on the device (UTF-8), queued by the runner at any time and
    // given to the selected object at the next BeforeUpdate.
    void FeedText(std::string_view utf8);
    // True while the selected object takes text (the runner may show an
    // on-screen keyboard or start the platform's text input).
    bool wantsTextInput() const;

    // ---- fonts ----
    // Folders searched for "<name>.ttf", ".otf" or ".ttc", in order.
    std::vector<std::string> fontDirectories{"content/fonts", "/usr/share/fonts/truetype/dejavu",
                                             "/usr/share/fonts/opentype/noto"};
    std::string defaultFontName = "DejaVuSans";
    std::string defaultBoldFontName = "DejaVuSans-Bold";
    // The font called `name` (a file name without ".ttf", ".otf" or ".ttc",
    // or a path), loaded once per system. "#N" at the end picks face N of a
    // collection ("NotoSansCJK-Bold#2"). A missing file logs one error and
    // gives an invalid font, which draws nothing.
    std::shared_ptr<Font> GetFont(std::string_view name);
    std::shared_ptr<Font> DefaultFont(FontStyle style = FontStyle::Normal);

    // ---- canvases (called by Canvas) ----
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Enabled root canvases in drawing order.
    std::vector<Canvas*> rootCanvases() const;

private:
    friend struct LayoutPass;
    // `layoutJustRan`: Layout() ran right before, with nothing in between.
    void ProcessPointer(bool layoutJustRan);
    void ProcessTextInput();
    void Hover(engine::GameObject* target);
    template <class Use>
    auto WithQueryPass(const Canvas* onlyCanvas, Use use);

    engine::Engine& engine_;
    std::unique_ptr<detail::ComponentKinds> kinds_;
    // Passes kept between frames so their lists keep their memory: the one
    // Layout() runs, and the one ray casts and the draw list run.
    std::unique_ptr<LayoutPass> layoutPass_, queryPass_;
    bool queryPassInUse_ = false;
    std::vector<int> hooks_;
    std::vector<engine::Ref<Canvas>> canvases_;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
    PointerEventData pointer_;
    bool pressed_ = false;
    engine::Ref<engine::GameObject> press_, drag_, enter_, clickTarget_, lastClicked_;
    engine::Ref<engine::GameObject> selected_;
    std::string pendingText_;
};

// Test helper: finds the active object called `nameOrPath` (a name, or a path
// "a/b" from a root) that carries a Button and presses it. Returns whether
// onClick was raised: false when no such button exists or it is disabled,
// inactive or not interactable.
bool ClickButton(engine::Engine& engine, std::string_view nameOrPath);
// Test helper: the screen pixel at the centre of the named object's
// rectangle (for scripted pointer input); false when it has no RectTransform.
bool ScreenCenterOf(engine::Engine& engine, std::string_view nameOrPath, Vector2& out);

}  // namespace ui
