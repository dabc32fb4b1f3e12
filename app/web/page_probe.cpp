#include "app/web/page_probe.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "flow/game_controller.h"
#include "flow/order_screen_controller.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "polishing/tools_picker_widget.h"

namespace app::web {

namespace {

using engine::Vector2;
using engine::Vector3;

// The game screen's coins counter at the top.
constexpr const char* kCoinsCounter = "GameUI/TopBar/Coins/Amount";

// A box in engine screen pixels (rows from the bottom).
struct ScreenBox {
    Vector2 min, max;
};

std::optional<ScreenBox> UiBox(const engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const auto* rect = object->GetComponent<ui::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Rect r = rect->screenRect();
    return ScreenBox{{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// A world object's box: its renderer's bounds as the main camera projects them.
template <class Renderer>
std::optional<ScreenBox> WorldBox(engine::Engine& engine, const engine::GameObject* object) {
    engine::Camera* camera = engine::Camera::main(engine);
    const auto* renderer = object && object->activeInHierarchy() ? object->GetComponent<Renderer>() : nullptr;
    if (!camera || !renderer) return std::nullopt;
    const engine::Bounds b = renderer->bounds();
    if (b.extents.SqrMagnitude() <= 0) return std::nullopt;
    ScreenBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int i = 0; i < 8; ++i) {
        const Vector3 c{b.center.x + (i & 1 ? b.extents.x : -b.extents.x), b.center.y + (i & 2 ? b.extents.y : -b.extents.y),
                        b.center.z + (i & 4 ? b.extents.z : -b.extents.z)};
        const Vector3 s = camera->WorldToScreenPoint(c);
        box.min = {std::min(box.min.x, s.x), std::min(box.min.y, s.y)};
        box.max = {std::max(box.max.x, s.x), std::max(box.max.y, s.y)};
    }
    return box;
}

// Screen pixels to the canvas's CSS pixels, rows from the top, rounded.
nlohmann::json CssBox(const engine::Engine& engine, const ScreenBox& box) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double sx = cssWidth / std::max(1, engine.screen().width);
    const double sy = cssHeight / std::max(1, engine.screen().height);
    const double height = engine.screen().height;
    const auto px = [](double v) { return static_cast<int>(v + 0.5); };
    return {px(box.min.x * sx), px((height - box.max.y) * sy), px((box.max.x - box.min.x) * sx),
            px((box.max.y - box.min.y) * sy)};
}

// The page's engine; set once by ExposeObjectBoxes, the page's only caller.
engine::Engine* pageEngine = nullptr;

}  // namespace

std::string ObjectBoxesJson(engine::Engine& engine) {
    nlohmann::json boxes = nlohmann::json::object();
    const auto add = [&](const char* name, std::optional<ScreenBox> box) {
        if (box) boxes[name] = CssBox(engine, *box);
    };
    if (GameController* game = GameController::Instance.get()) {
        // The stone being cut; from polishing on, its finished reference.
        std::optional<ScreenBox> stone = WorldBox<engine::MeshRenderer>(engine, game->stone.get());
        add("stone", stone ? stone : WorldBox<engine::MeshRenderer>(engine, game->stoneReference.get()));
    }
    add("money", UiBox(engine.Find(kCoinsCounter)));
    if (OrderScreenController* order = OrderScreenController::Instance.get())
        add("order", WorldBox<engine::SpriteRenderer>(engine, order->ClientOrderPreview.get()));
    if (ToolsPickerWidget* tools = ToolsPickerWidget::Instance.get()) add("tools", UiBox(&tools->gameObject()));
    return boxes.dump();
}

void ExposeObjectBoxes(engine::Engine& engine) {
    pageEngine = &engine;
    EM_ASM({
        Module.jewelryObjectBoxes = () => JSON.parse(UTF8ToString(_jewelry_object_boxes()));
    });
}

}  // namespace app::web

// The page's entry to ObjectBoxesJson; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* jewelry_object_boxes() {
    static std::string text;
    text = app::web::pageEngine ? app::web::ObjectBoxesJson(*app::web::pageEngine) : "{}";
    return text.c_str();
}
