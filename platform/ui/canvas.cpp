#include <cmath>

#include "platform/engine.h"
#include "platform/ui/placement.h"
#include "platform/ui_canvas.h"
#include "platform/ui_system.h"

namespace ui {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize:
            return physicalDpi > 0 && dpi > 0 ? dpi / physicalDpi : 1.0f;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screenSize.x > 0) || !(screenSize.y > 0))
        return 1.0f;
    float rw = screenSize.x / referenceResolution.x;
    float rh = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float match = engine::Clamp01(matchWidthOrHeight);
    float logWeighted = engine::Lerp(std::log2(rw), std::log2(rh), match);
    return std::pow(2.0f, logWeighted);
}

Rect CanvasScaler::CanvasArea(const engine::Screen& screen) const {
    Rect area = fitSafeArea ? screen.safeArea() : Rect{0, 0, screen.size().x, screen.size().y};
    if (maxAspect > 0 && std::isfinite(maxAspect) && area.width > area.height * maxAspect) {
        const float width = area.height * maxAspect;
        area.x += (area.width - width) * 0.5f;
        area.width = width;
    }
    return area;
}

bool Canvas::isRootCanvas() const { return detail::IsRootCanvasObject(gameObject()); }

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (engine::Transform* p = transform().parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    const engine::Screen& screen = engine().screen();
    const Rect area = scaler->CanvasArea(screen);
    float s = scaler->ComputeScaleFactor({area.width, area.height}, screen.dpi);
    return s > 1e-6f && std::isfinite(s) ? s : 1.0f;
}

Rect Canvas::screenArea() const {
    const Canvas* root = rootCanvas();
    const engine::Screen& screen = engine().screen();
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return {0, 0, screen.size().x, screen.size().y};
    return scaler->CanvasArea(screen);
}

void Canvas::OnEnable() { engine().GetService<UISystem>().RegisterCanvas(*this); }

void Canvas::OnDisable() {
    if (UISystem* ui = engine().FindService<UISystem>()) ui->UnregisterCanvas(*this);
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPixel) const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) canvas = GetComponentInParent<Canvas>(true);
    if (!canvas || !isActiveAndEnabled()) return {};
    return engine().GetService<UISystem>().Raycast(screenPixel, canvas->rootCanvas());
}

}  // namespace ui
