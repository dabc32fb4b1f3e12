// Painter: draws anti-aliased flat shapes into a texture, for the game
// screen's procedural pictures (icons, outlines, clients, backdrops).
//
// Coordinates are texture pixels with the origin at the bottom left and y up
// (row 0 is the bottom row, as Texture2D keeps it). Each shape is given by
// its signed distance (negative inside) and blended "over" what is already
// drawn, with one pixel of soft edge.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace content::release_game {

using engine::Color;
using engine::Vector2;

class Painter {
public:
    // A transparent canvas (or filled with `fill`).
    Painter(int width, int height, Color fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }

    // Colour at a pixel centre; shapes may shade by position.
    using Shade = std::function<Color(Vector2)>;

    void FillCircle(Vector2 centre, float radius, Color color);
    void FillEllipse(Vector2 centre, Vector2 radii, Color color);
    void FillRoundedRect(Vector2 min, Vector2 max, float radius, Color color);
    void FillRoundedRect(Vector2 min, Vector2 max, float radius, const Shade& shade);
    // A polygon in either winding; concave outlines are fine.
    void FillPolygon(const std::vector<Vector2>& points, Color color);
    void FillPolygon(const std::vector<Vector2>& points, const Shade& shade);
    // A band of `width` pixels centred on the outline.
    void StrokePolygon(const std::vector<Vector2>& points, float width, Color color, bool closed = true);
    void StrokeCircle(Vector2 centre, float radius, float width, Color color);
    // A segment with round ends.
    void Line(Vector2 a, Vector2 b, float width, Color color);
    // A whole-canvas vertical blend from `bottom` to `top` (drawn over).
    void VerticalGradient(Color bottom, Color top);
    // Any shape by its signed distance, inside the box [min, max].
    void Fill(Vector2 min, Vector2 max, const std::function<float(Vector2)>& distance, const Shade& shade);

    // The pixels as a texture (bilinear, clamped), applied.
    std::shared_ptr<engine::Texture2D> ToTexture(const std::string& name) const;
    // The texture as a sprite with its pivot at `pivot` (0..1).
    std::shared_ptr<engine::Sprite> ToSprite(const std::string& name, float pixelsPerUnit = 100.0f,
                                             Vector2 pivot = {0.5f, 0.5f}) const;

private:
    void Blend(int x, int y, Color c, float coverage);

    int width_, height_;
    std::vector<Color> pixels_;  // straight alpha
};

// Signed distances (negative inside), pixels.
float CircleDistance(Vector2 p, Vector2 centre, float radius);
float EllipseDistance(Vector2 p, Vector2 centre, Vector2 radii);
float RoundedRectDistance(Vector2 p, Vector2 min, Vector2 max, float radius);
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b);
float PolygonDistance(Vector2 p, const std::vector<Vector2>& points);

// A colour from 0..255 components.
constexpr Color Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}
// `c` lightened toward white (t > 0) or darkened toward black (t < 0).
Color Shift(Color c, float t);
Color WithAlpha(Color c, float a);

}  // namespace content::release_game
