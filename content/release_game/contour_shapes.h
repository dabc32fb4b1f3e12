// The ten contours of the game screen: the outline of each target shape in
// the plane the player cuts in (x right, y up, world units, centred on the
// stone), its name, gem colour, ring metal and the few numbers that make its
// stone. Id = position in the list; the last one (9) is the elite contour;
// contour 3 is built to look the same after a quarter turn about x, because
// the cut step turns its reference shape 90 degrees about x.
#pragma once

#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/math.h"

namespace content::release_game {

enum class GemBody {
    Brilliant,  // crown, girdle and pavilion extruded from the outline
    Baguette,   // an octagonal rod along x with pointed ends (same after a quarter turn about x)
};

struct ContourShape {
    std::string key;        // localization key of the name and part of object names
    std::string name;       // English name, for tests and logs (shown through the tables by `key`)
    GemBody body = GemBody::Brilliant;
    std::vector<engine::Vector2> outline;  // counter-clockwise, world units
    engine::Color gemColor;
    engine::MetalLook metal = engine::MetalLook::GoldStandard;
    float finalRotation = 12;  // degrees, the stone shown set in the ring
};

inline constexpr int kContourCount = 10;
inline constexpr int kEliteContour = 9;
inline constexpr int kQuarterTurnContour = 3;

// Every contour, by id.
const std::vector<ContourShape>& Contours();

// The reference object's local rotation for contour `id` (a quarter turn
// about x for kQuarterTurnContour).
engine::Quaternion ShownRotation(int id);

// Outline helpers (counter-clockwise, centred on the origin).
std::vector<engine::Vector2> EllipseOutline(float rx, float ry, int points);
// The box around an outline.
void OutlineBounds(const std::vector<engine::Vector2>& outline, engine::Vector2& min, engine::Vector2& max);
// Twice the signed area: positive for counter-clockwise outlines.
float SignedArea2(const std::vector<engine::Vector2>& outline);

}  // namespace content::release_game
