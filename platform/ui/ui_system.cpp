/*
 * Drives the UI once per frame from two engine hooks: layout, pointer and text input before
 * Update, and layout again after LateUpdate. A layout pass yields batches of elements in drawing
 * order. BuildDrawList reads them forwards to make quads, and HitsOf reads them backwards so that
 * the front element comes first. Pointer handling turns the front hit into hover, press, drag,
 * click and selection events, and text goes to the selected object. Press, drag and hover targets
 * last across frames as references and are read again after handlers run, since a handler may
 * change them.
 */
#include "platform/ui_system.h"

#include <algorithm>

#include "platform/ui/component_kinds.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui_widgets.h"

namespace ui {

namespace {

// Compares the box around the four corners with the clip, so a rotated quad may pass though it
// misses the clip. Shared edges count: a quad from x 0 to 10 passes for a clip that starts at x
// 10.
bool IntersectsClip(const engine::DrawQuad& q, Rect clip) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vector2& c : q.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return x1 >= clip.x && x0 <= clip.x + clip.width && y1 >= clip.y && y0 <= clip.y + clip.height;
}

// Gives null for a null object or a root, which ends the loops that climb the hierarchy.
engine::GameObject* ParentOf(engine::GameObject* o) {
    engine::Transform* p = o ? o->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

}  // namespace

// ---- life ----

UISystem::UISystem(engine::Engine& engine)
    : engine_(engine),
      kinds_(std::make_unique<detail::ComponentKinds>()),
      layoutPass_(std::make_unique<LayoutPass>(*this)),
      queryPass_(std::make_unique<LayoutPass>(*this)) {
    // The order matters. Layout must come first because ProcessPointer(true) reads its batches.
    // Text comes after the pointer, so a press that moves the selection also redirects the text
    // typed in that frame.
    hooks_.push_back(engine_.AddPhaseHook(engine::FramePhase::BeforeUpdate, [this] {
        Layout();
        ProcessPointer(true);
        ProcessTextInput();
    }));
    hooks_.push_back(engine_.AddPhaseHook(engine::FramePhase::AfterLateUpdate, [this] { Layout(); }));
}

UISystem::~UISystem() {
    // The hooks capture this, so they must not outlive the system.
    for (int id : hooks_) engine_.RemovePhaseHook(id);
}

// ---- canvases ----

void UISystem::RegisterCanvas(Canvas& canvas) {
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
    // Also drops references that have gone empty, as Layout does before its run.
    std::erase_if(canvases_, [&](const engine::Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UISystem::rootCanvases() const {
    std::vector<RootCanvasEntry> entries;
    SortedRootCanvases(canvases_, entries);
    std::vector<Canvas*> out;
    for (const RootCanvasEntry& e : entries) out.push_back(e.canvas);
    return out;
}

// ---- layout, ray casts, drawing ----

void UISystem::Layout() {
    std::erase_if(canvases_, [](const engine::Ref<Canvas>& c) { return !c; });
    layoutPass_->Run(true);
}

std::uint64_t UISystem::skippedLayouts() const { return layoutPass_->skippedRuns; }

// Ray casts and the draw list run their own pass (no Transform writes) in a
// reused one; a call made while it is in use (from a graphic's Prepare, say)
// gets a pass of its own.
template <class Use>
auto UISystem::WithQueryPass(const Canvas* onlyCanvas, Use use) {
    // Nothing changed since the last layout, which changed nothing: a new
    // pass would give that layout's batches. (Nothing a query's user runs
    // lays out the UI, so the batches hold still while they are read.)
    if (!onlyCanvas && layoutPass_->KeepsLastRun()) return use(*layoutPass_);
    // A nested query must not run queryPass_ again, as the outer caller is still reading its
    // batches.
    if (queryPassInUse_) {
        LayoutPass pass(*this);
        pass.Run(false, onlyCanvas);
        return use(pass);
    }
    queryPassInUse_ = true;
    // Clears the flag on each way out, also when use throws. Otherwise later queries would go on
    // building passes of their own.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{queryPassInUse_};
    queryPass_->Run(false, onlyCanvas);
    return use(*queryPass_);
}

namespace {

std::vector<RaycastResult> HitsOf(const LayoutPass& pass, Vector2 p) {
    std::vector<RaycastResult> hits;
    // Depth is an element's place in the drawing order. It starts at the total and drops for
    // skipped elements too, so filters do not shift it: with batches of 2 and 3 elements, the
    // front one gets 4 and the rearmost 0.
    int depth = 0;
    for (const auto& batch : pass.batches) depth += static_cast<int>(batch.elements.size());
    for (auto b = pass.batches.rbegin(); b != pass.batches.rend(); ++b) {
        for (auto e = b->elements.rbegin(); e != b->elements.rend(); ++e) {
            --depth;
            if (!e->graphic->raycastTarget || !e->blocksRaycasts) continue;
            if (e->hasClip && !e->clip.Contains(p)) continue;
            // A transform squashed flat, by a zero scale for example, has no inverse, so it is
            // skipped before Inverse is called.
            if (std::fabs(e->geometry.toScreen.Determinant()) < 1e-12f) continue;
            Vector2 local = e->geometry.toScreen.Inverse().Apply(p);
            if (!e->graphic->HitTest(local, e->geometry)) continue;
            RaycastResult r;
            r.gameObject = e->object;
            r.graphic = e->graphic;
            r.tag = e->object->tag;
            r.canvas = e->canvas;
            r.sortingOrder = e->sortingOrder;
            r.depth = depth;
            r.screenPosition = p;
            hits.push_back(std::move(r));
        }
    }
    return hits;
}

}  // namespace

std::vector<RaycastResult> UISystem::Raycast(Vector2 p, const Canvas* onlyCanvas) {
    return WithQueryPass(onlyCanvas, [&](const LayoutPass& pass) { return HitsOf(pass, p); });
}

bool UISystem::IsPointerOverUI(Vector2 p) { return !Raycast(p).empty(); }

// Takes the mouse position from the engine's input; one hit is enough, whether or not the object
// handles events.
bool UISystem::IsPointerOverUI() {
    Vector3 m = engine_.input().mousePosition();
    return IsPointerOverUI(Vector2{m.x, m.y});
}

void UISystem::BuildDrawList(engine::DrawList& out) {
    WithQueryPass(nullptr, [&](LayoutPass& pass) {
        // Glyphs first, so no texture changes under quads already made.
        for (auto& batch : pass.batches)
            for (auto& e : batch.elements)
                if (e.alpha > 0 && !(e.hasClip && (e.clip.width <= 0 || e.clip.height <= 0)))
                    e.graphic->Prepare(e.geometry);
        // One buffer serves all elements, and it is cleared before each Populate.
        std::vector<engine::DrawQuad> quads;
        for (auto& batch : pass.batches) {
            for (auto& e : batch.elements) {
                // These two tests must match those of the Prepare loop above, or Populate would
                // run on a graphic that was not prepared.
                if (e.alpha <= 0) continue;
                if (e.hasClip && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
                quads.clear();
                e.graphic->Populate(e.geometry, quads);
                // Effects run before the alpha and clip steps below, so quads they move, add or
                // recolour are faded and clipped too.
                for (BaseMeshEffect* effect : pass.EffectsOf(e))
                    if (effect->alive() && effect->enabled()) effect->ModifyQuads(e.geometry, quads);
                for (auto& q : quads) {
                    if (q.color.a * e.alpha <= 0) continue;
                    // The element's alpha scales the quad's own: 0.5 on a quad of 0.5 gives 0.25.
                    // The draw list gets the product.
                    q.color.a *= e.alpha;
                    if (e.hasClip) {
                        if (!IntersectsClip(q, e.clip)) continue;
                        q.clip = e.clip;
                    }
                    out.quads.push_back(std::move(q));
                }
            }
        }
    });
}

// ---- fonts ----

namespace {

struct FontName {
    std::string file;
    int face = 0;
};

// "name#N": face N of a font collection; a name without a valid "#N" is all file.
FontName ParseFontName(const std::string& key) {
    // The last '#' splits the name, and one or two digits must follow. "name#12" gives file "name"
    // and face 12, while "name#", "name#x" and "name#123" stay whole with face 0.
    const std::size_t hash = key.rfind('#');
    if (hash == std::string::npos || hash + 1 >= key.size() || key.size() - hash > 3) return {key, 0};
    int face = 0;
    for (std::size_t i = hash + 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return {key, 0};
        face = face * 10 + (key[i] - '0');
    }
    return {key.substr(0, hash), face};
}

}  // namespace

std::shared_ptr<Font> UISystem::GetFont(std::string_view name) {
    std::string key(name);
    // The default name is put in before the cache lookup, so an empty name and the default name
    // share one entry. The key keeps its "#N", so each face is cached apart.
    if (key.empty()) key = defaultFontName;
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const FontName parsed = ParseFontName(key);
    std::string path;
    // A name with a slash or a known extension is taken as a path as it stands, without a search
    // of fontDirectories.
    if (parsed.file.find('/') != std::string::npos || parsed.file.ends_with(".ttf") || parsed.file.ends_with(".otf") ||
        parsed.file.ends_with(".ttc")) {
        path = parsed.file;
    } else {
        // The directory order outranks the extension order. With directories a and b, the name x
        // is tried as a/x.ttf, a/x.otf and a/x.ttc before b/x.ttf. The first file that opens wins.
        for (const std::string& dir : fontDirectories) {
            for (const char* extension : {".ttf", ".otf", ".ttc"}) {
                std::string candidate = dir + "/" + parsed.file + extension;
                if (FILE* f = std::fopen(candidate.c_str(), "rb")) {
                    std::fclose(f);
                    path = candidate;
                    break;
                }
            }
            // The break above leaves only the extension loop; this one stops later directories
            // from replacing the match.
            if (!path.empty()) break;
        }
        // With no match, Load still gets a path: the name with .ttf in the last directory, or in
        // the current one if none is set.
        if (path.empty())
            path = (fontDirectories.empty() ? std::string(".") : fontDirectories.back()) + "/" + parsed.file + ".ttf";
    }
    std::shared_ptr<Font> font = Font::Load(path, key, parsed.face);
    // Whatever Load returns is kept, so later calls with this key do not load again.
    fonts_[key] = font;
    return font;
}

// Only the exact Bold style picks the bold name; other styles get the default font. An empty bold
// name also ends at the default font, through GetFont.
std::shared_ptr<Font> UISystem::DefaultFont(FontStyle style) {
    return GetFont(style == FontStyle::Bold ? defaultBoldFontName : defaultFontName);
}

// ---- selection and text ----

void UISystem::SetSelectedGameObject(engine::GameObject* object) {
    engine::GameObject* old = selected_.get();
    if (old == object) return;
    // Stored before the handlers run, so OnDeselect already sees the new selection.
    selected_ = object;
    if (old) detail::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else. In that case this object is no longer selected
    // and must not get OnSelect.
    if (object && selected_.get() == object)
        detail::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Text gathers here until the next ProcessTextInput, so several calls in one frame arrive as one
// string.
void UISystem::FeedText(std::string_view utf8) { pendingText_.append(utf8); }

bool UISystem::wantsTextInput() const { return detail::Handles<ITextInputHandler>(selected_.get()); }

void UISystem::ProcessTextInput() {
    // The text is taken before any early return, so input typed with nothing selected is dropped
    // and not handed to a later selection. Text fed by a handler waits for the next frame. The
    // clear is needed because a moved-from string has unspecified content.
    std::string text = std::move(pendingText_);
    pendingText_.clear();
    engine::GameObject* target = selected_.get();
    if (!target || !target->activeInHierarchy()) return;
    if (!text.empty())
        detail::Execute<ITextInputHandler>(target, [&](ITextInputHandler& h) { h.OnTextInput(text); });
    const engine::Input& in = engine_.input();
    // Edit keys follow the text, in this fixed order and not in the order pressed within the
    // frame.
    for (engine::KeyCode key : {engine::KeyCode::Backspace, engine::KeyCode::Delete, engine::KeyCode::Return,
                                engine::KeyCode::Escape, engine::KeyCode::Tab})
        if (in.GetKeyDown(key)) {
            // The selection is read anew for each key, as the handler of the text or of an earlier
            // key may have moved or cleared it.
            engine::GameObject* now = selected_.get();
            if (!now) break;
            detail::Execute<ITextInputHandler>(now, [&](ITextInputHandler& h) { h.OnEditKey(key); });
        }
}

// ---- pointer ----

void UISystem::Hover(engine::GameObject* target) {
    engine::GameObject* old = enter_.get();
    if (old == target) return;
    // Exit the old chain up to the common ancestor, enter the new chain.
    std::vector<engine::GameObject*> newChain;
    // Only the parts of the two chains that differ get events. Going from a button to a label in
    // the same panel, the panel is the common ancestor: the button gets an exit, the label an
    // enter, and the panel and its parents nothing.
    for (engine::GameObject* o = target; o; o = ParentOf(o)) newChain.push_back(o);
    engine::GameObject* common = nullptr;
    for (engine::GameObject* o = old; o && !common; o = ParentOf(o))
        if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) common = o;
    // Both lists are made before any handler runs, so a handler that changes parents cannot alter
    // who is told. They hold references because a handler may destroy an object listed here.
    std::vector<engine::Ref<engine::GameObject>> exits, enters;
    for (engine::GameObject* o = old; o && o != common; o = ParentOf(o)) exits.emplace_back(o);
    for (engine::GameObject* o : newChain) {
        if (o == common) break;
        enters.emplace_back(o);
    }
    // Set before the handlers, so they already see the new target in pointer_.pointerEnter, even
    // during an exit.
    enter_ = target;
    pointer_.pointerEnter = target;
    for (auto& o : exits)
        detail::Execute<IPointerExitHandler>(o.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    // Enters run from the outermost object inwards, the reverse of the exits.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        detail::Execute<IPointerEnterHandler>(it->get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
}

// Runs one frame of the left button in a fixed order: hover, press, drag, release. A press and
// release seen in the same frame therefore still make a full click.
void UISystem::ProcessPointer(bool layoutJustRan) {
    const engine::Input& in = engine_.input();
    const Vector3 m = in.mousePosition();
    const Vector2 position{m.x, m.y};
    // Needs the last frame's position, so it must come before the next line.
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.used = false;

    // A layout run that changed no setting, with nothing run since, is what
    // a fresh pass would give: its batches answer the ray cast.
    std::vector<RaycastResult> hits =
        layoutJustRan && !layoutPass_->changedSettings ? HitsOf(*layoutPass_, position) : Raycast(position);
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    // Hover and the later handlers may destroy the object hit, so top is read back through this
    // reference after they run.
    engine::Ref<engine::GameObject> topRef(top);
    Hover(top);
    top = topRef.get();

    const float now = engine_.unscaledTime();

    if (in.GetMouseButtonDown(0)) {
        pressed_ = true;
        pointer_.pressPosition = position;
        pointer_.pressTime = now;
        pointer_.eligibleForClick = true;
        pointer_.dragging = false;
        pointer_.useDragThreshold = true;
        pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
        // Movement up to the press is not part of a drag. With a zero delta, the drag step below
        // does nothing in the press frame.
        pointer_.delta = {};

        // Selection follows the press.
        engine::GameObject* selectable = detail::FindHandlerUp<ISelectHandler>(top);
        // A press where no object up the chain takes selection gives null here, which clears the
        // selection.
        if (selectable != selected_.get()) SetSelectedGameObject(selectable);
        top = topRef.get();

        engine::GameObject* downTarget = detail::FindHandlerUp<IPointerDownHandler>(top);
        engine::GameObject* clickTarget = detail::FindHandlerUp<IPointerClickHandler>(top);
        // The gap runs from the release that made the last click to this press. With a
        // multiClickTime of 0.3 and a click at 10.0, a press on the same target at 10.2 raises the
        // count, and one at 10.4 sets it to 1.
        if (clickTarget == lastClicked_.get() && clickTarget && now - pointer_.clickTime < multiClickTime)
            ++pointer_.clickCount;
        else
            pointer_.clickCount = 1;
        // Falls back to the click target, so an object that handles clicks but not presses still
        // gets the pointer-up event.
        press_ = downTarget ? downTarget : clickTarget;
        clickTarget_ = clickTarget;
        drag_ = detail::FindHandlerUp<IDragHandler>(top);
        pointer_.pointerPress = press_.get();
        pointer_.pointerDrag = drag_.get();
        if (downTarget)
            detail::Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
        // Read through the reference, since OnPointerDown may have destroyed the drag target.
        if (engine::GameObject* d = drag_.get())
            detail::Execute<IInitializePotentialDragHandler>(
                d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
    }

    // Includes the release frame, so movement in that frame still reaches OnDrag before the drag
    // ends.
    if (pressed_ && (in.GetMouseButton(0) || in.GetMouseButtonUp(0))) {
        engine::GameObject* drag = drag_.get();
        const bool moving = pointer_.delta.SqrMagnitude() > 0;
        if (drag && !pointer_.dragging && moving) {
            // Measures from the press position, not from the last frame, so a slow drag adds up.
            // Squares avoid a root: with a threshold of 10, an offset of (6, 8) gives 100 >= 100
            // and begins the drag.
            const bool beyond = !pointer_.useDragThreshold ||
                                (position - pointer_.pressPosition).SqrMagnitude() >= dragThreshold * dragThreshold;
            if (beyond) {
                detail::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
                pointer_.dragging = true;
            }
        }
        // OnBeginDrag may have changed the target. If it still stands, the first OnDrag follows in
        // the same frame.
        drag = drag_.get();
        if (drag && pointer_.dragging && moving) {
            // A drag of another object takes the press away: no click.
            if (engine::GameObject* press = press_.get(); press && press != drag) {
                detail::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
                pointer_.eligibleForClick = false;
                press_ = nullptr;
                clickTarget_ = nullptr;
                pointer_.pointerPress = nullptr;
            }
            if ((drag = drag_.get()))
                detail::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
        }
    }

    // A release counts only after a press seen here, and clearing pressed_ makes it count once.
    if (pressed_ && in.GetMouseButtonUp(0)) {
        pressed_ = false;
        top = topRef.get();
        if (engine::GameObject* press = press_.get())
            detail::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        engine::GameObject* releaseClick = detail::FindHandlerUp<IPointerClickHandler>(topRef.get());
        engine::GameObject* click = clickTarget_.get();
        // A click needs the same handler under the pointer at press and release. An object that is
        // both pressed and dragged keeps its click, and then no drop is sent. Otherwise a running
        // drag offers a drop to what lies under the pointer.
        if (click && click == releaseClick && pointer_.eligibleForClick) {
            pointer_.clickTime = now;
            lastClicked_ = click;
            detail::Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
        } else if (pointer_.dragging) {
            if (engine::GameObject* drop = detail::FindHandlerUp<IDropHandler>(topRef.get()))
                detail::Execute<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(pointer_); });
        }
        // Comes after OnDrop, so the drop target acts before the dragged object is told that the
        // drag is over.
        if (engine::GameObject* drag = drag_.get(); drag && pointer_.dragging)
            detail::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
        // Cleared last, so the handlers above still find the press and drag objects in pointer_.
        pointer_.dragging = false;
        pointer_.eligibleForClick = false;
        press_ = nullptr;
        clickTarget_ = nullptr;
        drag_ = nullptr;
        pointer_.pointerPress = nullptr;
        pointer_.pointerDrag = nullptr;
    }
}

// ---- test helpers ----

namespace {

// A name with a slash goes straight to the engine's search. A plain name tries buttons first, so a
// button wins over another object of the same name.
engine::GameObject* FindUIObject(engine::Engine& engine, std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return engine.Find(nameOrPath);
    for (Button* b : engine.FindObjectsOfType<Button>())
        if (b->gameObject().name == nameOrPath) return &b->gameObject();
    return engine.Find(nameOrPath);
}

}  // namespace

// False when no object is found, when it has no Button, or when Press itself returns false.
bool ClickButton(engine::Engine& engine, std::string_view nameOrPath) {
    engine::GameObject* object = FindUIObject(engine, nameOrPath);
    if (!object) return false;
    Button* button = object->GetComponent<Button>();
    return button && button->Press();
}

bool ScreenCenterOf(engine::Engine& engine, std::string_view nameOrPath, Vector2& out) {
    engine::GameObject* object = FindUIObject(engine, nameOrPath);
    if (!object) return false;
    RectTransform* rt = object->GetComponent<RectTransform>();
    if (!rt) return false;
    auto c = rt->GetScreenCorners();
    // The mean of the four corners is the centre even when the rectangle is rotated. Corners
    // (0,0), (0,10), (20,10) and (20,0) sum to (40,20) and give (10,5). On failure, out is left
    // untouched.
    out = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    return true;
}

}  // namespace ui
