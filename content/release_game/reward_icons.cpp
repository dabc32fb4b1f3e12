/*
 * Paints the reward pictures, each on a fresh canvas, and picks one by exact name. Depth comes
 * from layering: a darker shape goes down first and a slightly smaller, lighter one over it, so
 * the order of the calls matters.
 */
#include "content/release_game/reward_icons.h"

#include <cmath>

#include "content/release_game/painter.h"

namespace content::release_game {

namespace {

constexpr float kPi = 3.14159265f;

// A key lying on its side: the bow (a ring) on the left, the shaft and two
// teeth on the right.
std::shared_ptr<engine::Sprite> Key(bool lit) {
    Painter p(160, 96);
    const Color edge = lit ? Rgb(196, 122, 18) : Rgb(150, 140, 160);
    const Color body = lit ? Rgb(255, 204, 60) : Rgb(212, 204, 222);
    const Color shine = lit ? Rgb(255, 240, 170) : Rgb(236, 232, 242);
    auto shape = [&](Color c, float grow) {
        // The stroke widens by twice grow, so the rim shows inside the bow's hole as well as
        // outside: the edge pass covers radii 13 to 35, the body pass 16 to 32.
        p.StrokeCircle({40, 48}, 24, 16 + 2 * grow, c);
        p.FillRoundedRect({58 - grow, 40 - grow}, {150 + grow, 56 + grow}, 6 + grow, c);
        p.FillRoundedRect({118 - grow, 18 - grow}, {130 + grow, 48 + grow}, 4 + grow, c);
        p.FillRoundedRect({136 - grow, 24 - grow}, {148 + grow, 48 + grow}, 4 + grow, c);
    };
    // The lit and dimmed keys share this geometry, so swapping them shifts nothing.
    shape(edge, 3);
    shape(body, 0);
    p.Line({64, 51}, {140, 51}, 3, shine);
    p.FillEllipse({30, 66}, {7, 4}, WithAlpha(shine, 0.9f));
    return p.ToSprite(lit ? "Key" : "KeyOff", 100.0f);
}

std::shared_ptr<engine::Sprite> Chest() {
    Painter p(160, 140);
    const Color wood = Rgb(186, 104, 58), woodDark = Rgb(132, 68, 38), woodLight = Rgb(214, 134, 78);
    const Color gold = Rgb(255, 200, 60), goldDark = Rgb(200, 130, 20);
    p.FillRoundedRect({8, 6}, {152, 84}, 12, woodDark);          // box
    p.FillRoundedRect({12, 10}, {148, 80}, 10, wood);
    // The radius slightly exceeds half the lid's height of 56; the top and bottom edges still land
    // exactly.
    p.FillRoundedRect({8, 78}, {152, 134}, 30, woodDark);        // lid
    p.FillRoundedRect({12, 82}, {148, 130}, 26, woodLight);
    // Drawn after box and lid, so the bands run across the seam.
    for (float x : {34.0f, 126.0f}) {                             // bands
        p.FillRoundedRect({x - 8, 6}, {x + 8, 134}, 4, goldDark);
        p.FillRoundedRect({x - 5, 8}, {x + 5, 132}, 3, gold);
    }
    p.FillRoundedRect({66, 58}, {94, 96}, 6, goldDark);           // lock
    p.FillRoundedRect({69, 61}, {91, 93}, 5, gold);
    p.FillCircle({80, 80}, 4, woodDark);
    p.FillRoundedRect({78, 66}, {82, 78}, 2, woodDark);
    return p.ToSprite("Chest", 100.0f);
}

// A soft white puff of seven round clouds.
std::shared_ptr<engine::Sprite> Poof() {
    Painter p(160, 160);
    for (int i = 0; i < 7; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 7.0f;
        // The puffs reach 44 + 30 = 74 pixels from the centre, inside the canvas's 80.
        p.FillCircle({80 + 44 * std::cos(a), 80 + 44 * std::sin(a)}, 30, WithAlpha(Color::white(), 0.9f));
    }
    // Covers the hole of radius 14 that the puffs leave in the middle.
    p.FillCircle({80, 80}, 46, Color::white());
    return p.ToSprite("Poof", 100.0f);
}

}  // namespace

// Every successful call paints a new sprite; nothing is cached.
std::shared_ptr<engine::Sprite> MakeRewardIcon(std::string_view name) {
    if (name == "key") return Key(true);
    if (name == "key_off") return Key(false);
    if (name == "chest") return Chest();
    if (name == "poof") return Poof();
    return nullptr;
}

}  // namespace content::release_game
