// Graphics: the visible UI elements (images, labels) and the effects that
// add to their drawing (shadow, outline).
//
// A graphic draws itself into screen-pixel quads (DrawQuad) from its
// RectTransform's rectangle. Its drawn colour is `color` times the tint that
// selectables set (button transitions), with the alpha of the canvas groups
// above it. Graphics with raycastTarget are what UI ray casts hit.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/gameobject.h"
#include "platform/texture.h"
#include "platform/ui_rect_transform.h"

namespace ui {

class UISystem;

// Where a graphic is drawn this frame; given to Populate and effects.
struct GraphicGeometry {
    Affine2 toScreen;                    // local units -> screen pixels
    Rect rect;                           // local rectangle (relative to the pivot)
    Vector2 pivot{0.5f, 0.5f};           // the RectTransform's pivot
    float scaleFactor = 1;               // screen pixels per canvas unit
    float referencePixelsPerUnit = 100;  // the canvas's
    UISystem* system = nullptr;
};

// Corners of a local rectangle mapped to screen pixels (BL, BR, TR, TL).
std::array<Vector2, 4> MapRect(const Affine2& toScreen, Rect local);

class Graphic : public engine::Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    // Called for every graphic of a frame before any Populate, so work that
    // may change shared textures (glyph rasterisation) is done first.
    virtual void Prepare(const GraphicGeometry& geometry) { (void)geometry; }
    // The drawing of this graphic, before effects and canvas-group alpha.
    virtual void Populate(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& out) = 0;
    // Whether a local point (relative to the pivot) hits the graphic; the
    // default is "inside the rectangle".
    virtual bool HitTest(Vector2 local, const GraphicGeometry& geometry) const;

    // Multiplied with `color` when drawn; set by selectable transitions. Not
    // a setting: it is reset to white on copies.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const;

protected:
    Graphic() = default;
    Graphic(const Graphic& other) : engine::Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

private:
    Color tint_ = Color::white();
};

// Modifies the quads of the graphic on the same object (after Populate).
class BaseMeshEffect : public engine::Component {
public:
    virtual void ModifyQuads(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& quads) = 0;
};

// A copy of the drawing, offset by effectDistance (local units) in
// effectColor, drawn below it.
class Shadow : public engine::ComponentOf<Shadow, BaseMeshEffect> {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;  // effect alpha times the graphic's alpha

    template <class V>
    void Fields(V& v) {
        v("effectColor", effectColor);
        v("effectDistance", effectDistance);
        v("useGraphicAlpha", useGraphicAlpha);
    }

    void ModifyQuads(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& quads) override;

protected:
    // Appends copies of quads [0, count) offset by `offset` (screen pixels).
    void AppendCopies(std::vector<engine::DrawQuad>& quads, std::size_t count, Vector2 offset,
                      std::vector<engine::DrawQuad>& out) const;
};

// Four copies offset by (±x, ±y) of effectDistance: an outline.
class Outline : public engine::ComponentOf<Outline, Shadow> {
public:
    void ModifyQuads(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& quads) override;
};

// A plate drawn behind the graphic on the same object: a sliced sprite (or a
// plain rectangle without one) around what it draws (a label's lines, any
// other graphic's rectangle) grown by `padding` on each side, at least
// minWidth wide. Nothing is drawn when the graphic draws nothing. Put it after
// a Shadow or Outline so they do not copy it. A title gets a band of its own
// over busy art this way.
class Plate : public engine::ComponentOf<Plate, BaseMeshEffect> {
public:
    std::shared_ptr<engine::Sprite> sprite;
    Color color{1, 1, 1, 0.8f};
    Vector2 padding{24, 6};  // local units
    float minWidth = 0;

    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("padding", padding);
        v("minWidth", minWidth);
    }

    // The plate's rectangle in local units for a graphic drawn in `rect`.
    Rect PlateRect(Rect rect) const;
    void ModifyQuads(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& quads) override;
};

// A sprite (or a plain colour rectangle when it has none).
class Image : public engine::ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Sprite> overrideSprite;  // shown instead of sprite when set
    Type type = Type::Simple;
    bool preserveAspect = false;   // Simple and Filled: fit the sprite's aspect inside the rect
    bool fillCenter = true;        // Sliced: draw the middle piece
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;          // 0..1, Filled
    bool fillClockwise = true;     // Radial360
    int fillOrigin = 0;            // see the origin enums
    float pixelsPerUnitMultiplier = 1;

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite);
        v("overrideSprite", overrideSprite);
        v("type", type);
        v("preserveAspect", preserveAspect);
        v("fillCenter", fillCenter);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("fillOrigin", fillOrigin);
        v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    }

    const std::shared_ptr<engine::Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sprite pixels per canvas unit (sprite ppu / canvas reference ppu).
    float pixelsPerUnit() const;
    // Sets the RectTransform's size to the sprite's size in canvas units.
    void SetNativeSize();

    void Populate(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& out) override;
};

// A texture region without a sprite.
class RawImage : public engine::ComponentOf<RawImage, Graphic> {
public:
    std::shared_ptr<engine::Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("texture", texture);
        v("uvRect", uvRect);
    }

    void Populate(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& out) override;
};

}  // namespace ui

template <>
struct engine::EnumNames<ui::Image::Type> {
    static constexpr std::string_view names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct engine::EnumNames<ui::Image::FillMethod> {
    static constexpr std::string_view names[] = {"Horizontal", "Vertical", "Radial360"};
};
