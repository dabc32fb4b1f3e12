/*
 * Paints each backdrop from scratch on a 512 x 1024 canvas and hands it out as a sprite chosen by
 * name. Both painters work back to front, gradient first and details over it, so the order of the
 * fills decides what is visible. Coordinates are pixels with y growing upwards.
 */
#include "content/release_game/walls.h"

#include "content/release_game/painter.h"

namespace content::release_game {

using engine::Color;
using engine::Vector2;

namespace {

// A workshop wall: warm plaster, a window, two shelves of jars and boxes, a
// wooden wainscot below.
std::shared_ptr<engine::Sprite> PaintWorkshopWall() {
    const int w = 512, h = 1024;
    Painter p(w, h);
    p.VerticalGradient(Rgb(250, 214, 196), Rgb(255, 241, 232));
    // Window with soft light.
    p.FillRoundedRect({40, 640}, {230, 900}, 18, Rgb(236, 196, 170));
    // Shades the glass by height: 0 at the sill (y 652), 0.5 at y 770, 1 at the top (y 888), going
    // from blue to near white.
    p.FillRoundedRect({52, 652}, {218, 888}, 12, [](Vector2 q) {
        return Color::Lerp(Rgb(190, 226, 250), Rgb(232, 246, 255), (q.y - 652) / 236.0f);
    });
    p.FillRoundedRect({130, 652}, {140, 888}, 2, Rgb(236, 196, 170));
    p.FillRoundedRect({52, 765}, {218, 775}, 2, Rgb(236, 196, 170));
    // Painted after the crossbars so that the glare lies over them too.
    p.FillPolygon({{52, 652}, {218, 888}, {218, 820}, {100, 652}}, WithAlpha(Color::white(), 0.25f));
    // Shelves on the right.
    auto shelf = [&](float y) {
        // `y` is the surface things stand on; the board and its darker edge hang below it.
        p.FillRoundedRect({280, y - 14}, {500, y}, 4, Rgb(196, 132, 92));
        p.FillRoundedRect({280, y - 20}, {500, y - 14}, 2, Rgb(160, 100, 70));
    };
    shelf(700);
    shelf(840);
    const Color jars[] = {Rgb(150, 215, 255), Rgb(255, 150, 190), Rgb(180, 150, 240), Rgb(130, 220, 170), Rgb(255, 205, 120)};
    for (int i = 0; i < 5; ++i) {
        const float x = 300 + static_cast<float>(i) * 40;
        // Varies the heights without randomness: 40, 57, 44, 61 and 48, the same on every run.
        const float hh = 40 + static_cast<float>((i * 17) % 30);
        p.FillRoundedRect({x, 700}, {x + 30, 700 + hh}, 8, WithAlpha(jars[i], 0.85f));
        // The lid overlaps the jar by 4 pixels, leaving no gap.
        p.FillRoundedRect({x + 4, 700 + hh - 4}, {x + 26, 700 + hh + 6}, 3, Rgb(200, 150, 120));
    }
    p.FillRoundedRect({300, 840}, {356, 884}, 6, Rgb(240, 120, 120));
    p.FillRoundedRect({368, 840}, {412, 900}, 6, Rgb(120, 170, 240));
    // Wainscot.
    p.FillRoundedRect({0, 0}, {static_cast<float>(w), 330}, 0, Rgb(228, 168, 124));
    // Covers the seam at y 330 where panelling meets plaster.
    p.FillRoundedRect({0, 322}, {static_cast<float>(w), 340}, 0, Rgb(196, 132, 92));
    for (int i = 0; i < 8; ++i) {
        const float x = 16 + static_cast<float>(i) * 64;
        p.FillRoundedRect({x, 30}, {x + 48, 300}, 10, Rgb(236, 180, 138));
    }
    return p.ToSprite("WorkshopWall", 110.0f);
}

// The polishing corner: cool lilac with a soft spotlight behind the stone.
std::shared_ptr<engine::Sprite> PaintPolishWall() {
    const int w = 512, h = 1024;
    Painter p(w, h);
    p.VerticalGradient(Rgb(214, 206, 240), Rgb(240, 236, 252));
    p.FillCircle({256, 560}, 250, WithAlpha(Color::white(), 0.35f));
    // Overlaps the wider circle, so with ordinary alpha blending the middle is about 58% white and
    // the rim 35%.
    p.FillCircle({256, 560}, 170, WithAlpha(Color::white(), 0.35f));
    // A pegboard of tools.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            p.FillCircle({40 + static_cast<float>(x) * 62, 840 + static_cast<float>(y) * 36}, 5, Rgb(190, 180, 220));
    p.FillRoundedRect({0, 0}, {static_cast<float>(w), 300}, 0, Rgb(170, 160, 210));
    p.FillRoundedRect({0, 292}, {static_cast<float>(w), 310}, 0, Rgb(140, 130, 190));
    return p.ToSprite("PolishWall", 110.0f);
}

}  // namespace

// Matches exact lower-case names and repaints on every call, so keep the sprite rather than asking
// again.
std::shared_ptr<engine::Sprite> MakeWallSprite(std::string_view wall) {
    if (wall == "workshop") return PaintWorkshopWall();
    if (wall == "polish") return PaintPolishWall();
    return nullptr;
}

}  // namespace content::release_game
