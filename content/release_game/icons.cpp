/*
 * Draws the game screen's icons in code by painting shapes on a Painter canvas, back to front, and
 * turning it into a sprite. The y axis points up, as the hand's finger and the down arrow show.
 * MakeIcons fills an Icons struct with a fixed set, while MakeIcon looks up a single picture by
 * name; both use the same drawing functions and draw afresh on each call. Plain white shapes can
 * be tinted by whoever shows them.
 */
#include "content/release_game/icons.h"

#include <cmath>
#include <string>

#include "content/release_game/painter.h"
#include "content/showcase/textures.h"

namespace content::release_game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite = Color::white();

// The same border on all four sides marks corners that keep their size when the sprite is
// stretched, so it should reach about as far as the corner rounding does.
SpritePtr Sliced(Painter& p, const char* name, float border) {
    auto s = p.ToSprite(name, 100.0f);
    s->border = {border, border, border, border};
    return s;
}

SpritePtr Pill() {
    Painter p(64, 64);
    p.FillRoundedRect({0, 0}, {64, 64}, 31.5f, kWhite);
    return Sliced(p, "Pill", 31);
}

SpritePtr Disc() {
    Painter p(96, 96);
    p.FillCircle({48, 48}, 47, kWhite);
    return p.ToSprite("Disc", 100.0f);
}

SpritePtr RingIcon() {
    Painter p(96, 96);
    p.StrokeCircle({48, 48}, 42, 7, kWhite);
    return p.ToSprite("Ring", 100.0f);
}

SpritePtr Frame() {
    Painter p(96, 96);
    p.Fill({0, 0}, {96, 96}, [](Vector2 q) { return std::fabs(RoundedRectDistance(q, {3, 3}, {93, 93}, 26)) - 3.5f; },
           [](Vector2) { return Color::white(); });
    return Sliced(p, "Frame", 32);
}

SpritePtr Restart() {
    Painter p(96, 96);
    std::vector<Vector2> arc;
    for (int i = 0; i <= 28; ++i) {
        // Starts at 63 degrees and sweeps 279, leaving an 81-degree gap on the right; 29 points
        // make the 28 steps.
        const float a = kPi * 0.35f + 1.55f * kPi * static_cast<float>(i) / 28.0f;
        arc.push_back({48 + 28 * std::cos(a), 48 + 28 * std::sin(a)});
    }
    p.StrokePolygon(arc, 10, kWhite, false);
    // The arrowhead covers the first point of the arc, its upper end beside the gap. Its corners
    // are offsets from that point, so it follows when the arc changes.
    const Vector2 tip = arc.front();
    p.FillPolygon({tip + Vector2{-16, 6}, tip + Vector2{14, 12}, tip + Vector2{4, -18}}, kWhite);
    return p.ToSprite("Restart", 100.0f);
}

SpritePtr Vibro(bool on) {
    Painter p(96, 96);
    p.Fill({0, 0}, {96, 96}, [](Vector2 q) { return std::fabs(RoundedRectDistance(q, {32, 16}, {64, 80}, 8)) - 4; },
           [](Vector2) { return Color::white(); });
    p.FillRoundedRect({42, 22}, {54, 27}, 2, kWhite);
    if (on) {
        // Each side gets a long wave 24 pixels from the centre and a shorter one at 36; the sign
        // mirrors them.
        for (float side : {-1.0f, 1.0f}) {
            p.Line({48 + side * 24, 36}, {48 + side * 24, 60}, 6, kWhite);
            p.Line({48 + side * 36, 40}, {48 + side * 36, 56}, 6, kWhite);
        }
    } else {
        p.Line({18, 14}, {78, 82}, 8, kWhite);
    }
    return p.ToSprite(on ? "VibroOn" : "VibroOff", 100.0f);
}

SpritePtr Coin() {
    Painter p(96, 96);
    // The darker disc is centred 4 pixels lower, so its rim shows below the face: it reaches down
    // to y 2, the face only to 8.
    p.FillCircle({48, 46}, 44, Rgb(214, 140, 20));
    p.FillCircle({48, 50}, 42, Rgb(255, 200, 50));
    p.FillCircle({48, 50}, 31, Rgb(250, 176, 30));
    p.FillPolygon({{48, 72}, {60, 50}, {48, 28}, {36, 50}}, Rgb(255, 236, 150));
    p.FillEllipse({32, 70}, {8, 5}, WithAlpha(kWhite, 0.7f));
    return p.ToSprite("Coin", 100.0f);
}

SpritePtr Hand() {
    Painter p(128, 128);
    const Color skin = Rgb(255, 222, 196), line = Rgb(120, 80, 70);
    auto shape = [&](Color c, float grow) {
        p.FillRoundedRect({50 - grow, 60 - grow}, {70 + grow, 122 + grow}, 10 + grow, c);   // finger
        p.FillRoundedRect({36 - grow, 10 - grow}, {100 + grow, 74 + grow}, 22 + grow, c);   // palm
        p.FillRoundedRect({70 - grow, 50 - grow}, {86 + grow, 80 + grow}, 8 + grow, c);
        p.FillRoundedRect({84 - grow, 44 - grow}, {100 + grow, 74 + grow}, 8 + grow, c);
        p.FillRoundedRect({24 - grow, 26 - grow}, {46 + grow, 60 + grow}, 10 + grow, c);    // thumb
    };
    // The whole silhouette is painted first, 4 pixels larger in the line colour, then covered in
    // skin. Outlining the parts one by one would leave lines where they overlap.
    shape(line, 4);
    shape(skin, 0);
    // The pivot is the fingertip: 0.47 * 128 is about 60 and 0.95 * 128 about 122, the top middle
    // of the finger, so the sprite's position is the point it touches.
    return p.ToSprite("Hand", 100.0f, {0.47f, 0.95f});
}

SpritePtr Check() {
    Painter p(64, 64);
    p.StrokePolygon({{14, 34}, {27, 20}, {50, 46}}, 9, kWhite, false);
    return p.ToSprite("Check", 100.0f);
}

// A five-pointed star of the rating popup: gold when chosen, pale when not.
// Drawn as a pentagon and five points, each convex.
SpritePtr RateStar(bool filled) {
    Painter p(96, 96);
    auto star = [&](float outer, Color c) {
        const float inner = outer * 0.42f;
        std::vector<Vector2> tips, dents;
        for (int i = 0; i < 5; ++i) {
            // Starting at 90 degrees puts the first tip on top; each dent lies 36 degrees further,
            // halfway to the next tip.
            const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5.0f;
            tips.push_back({48 + outer * std::cos(a), 46 + outer * std::sin(a)});
            const float b = a + kPi / 5;
            dents.push_back({48 + inner * std::cos(b), 46 + inner * std::sin(b)});
        }
        p.FillPolygon(dents, c);
        // Tip i stands between dent i - 1 and dent i. Adding 4 modulo 5 is that step back without
        // going negative: for tip 0 it gives dent 4.
        for (int i = 0; i < 5; ++i) p.FillPolygon({dents[(i + 4) % 5], tips[i], dents[i]}, c);
    };
    if (filled) {
        star(46, Rgb(222, 146, 24));
        star(39, Rgb(255, 204, 58));
    } else {
        star(46, Rgb(200, 186, 214));
        star(39, Rgb(238, 232, 244));
    }
    return p.ToSprite(filled ? "RateStarFull" : "RateStarEmpty", 100.0f);
}

SpritePtr Video() {
    Painter p(80, 48);
    p.FillRoundedRect({0, 0}, {80, 48}, 14, Rgb(255, 80, 110));
    p.FillPolygon({{50, 14}, {50, 34}, {68, 24}}, kWhite);
    p.FillRoundedRect({12, 14}, {44, 34}, 5, kWhite);
    return p.ToSprite("VideoBadge", 100.0f);
}

SpritePtr ArrowDown() {
    Painter p(64, 96);
    p.Line({32, 88}, {32, 30}, 14, kWhite);
    p.FillPolygon({{8, 36}, {56, 36}, {32, 6}}, kWhite);
    return p.ToSprite("ArrowDown", 100.0f);
}

SpritePtr Star() {
    Painter p(256, 160);
    std::vector<Vector2> burst;
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 24.0f;
        // Alternating radii turn the 24 points into 12 spikes. Scaled by 124 and 76, the burst
        // keeps 4 pixels clear of the canvas edges.
        const float r = i % 2 == 0 ? 1.0f : 0.8f;
        burst.push_back({128 + 124 * r * std::cos(a), 80 + 76 * r * std::sin(a)});
    }
    p.FillPolygon(burst, Rgb(255, 150, 60));
    std::vector<Vector2> inner;
    for (Vector2 q : burst) inner.push_back(Vector2{128, 80} + (q - Vector2{128, 80}) * 0.86f);
    p.FillPolygon(inner, [](Vector2 q) { return Color::Lerp(Rgb(255, 190, 60), Rgb(255, 236, 120), q.y / 160.0f); });
    return p.ToSprite("PraiseBurst", 100.0f);
}

SpritePtr Bubble() {
    Painter p(320, 300);
    const Color edge = Rgb(230, 190, 200);
    p.FillRoundedRect({6, 56}, {314, 294}, 56, edge);
    p.FillPolygon({{60, 70}, {40, 2}, {120, 70}}, edge);
    // The lighter body and tail go over both edge shapes, which hides the edge colour where the
    // tail meets the body.
    p.FillRoundedRect({12, 62}, {308, 288}, 50, Rgb(255, 252, 250));
    p.FillPolygon({{66, 74}, {46, 12}, {114, 74}}, Rgb(255, 252, 250));
    // The pivot height, 0.58 * 300 = 174, is about the middle of the body, which spans 56 to 294,
    // so the tail doesn't push the bubble off centre.
    return p.ToSprite("Bubble", 100.0f, {0.5f, 0.58f});
}

SpritePtr Shine() {
    // Soft rays behind a new item; the popup turns it slowly.
    Painter p(256, 256);
    const Vector2 c{128, 128};
    for (int i = 0; i < 12; ++i) {
        // Rays are 30 degrees apart and 15 wide, 7.5 to each side, so the gaps are as wide as the
        // rays.
        const float a = 2 * kPi * static_cast<float>(i) / 12.0f, w = kPi / 24.0f;
        p.FillPolygon({c, c + Vector2{127 * std::cos(a - w), 127 * std::sin(a - w)},
                       c + Vector2{127 * std::cos(a + w), 127 * std::sin(a + w)}},
                      WithAlpha(Rgb(255, 236, 150), 0.55f));
    }
    p.FillCircle(c, 70, WithAlpha(Rgb(255, 246, 200), 0.6f));
    return p.ToSprite("Shine", 100.0f);
}

SpritePtr Close() {
    Painter p(64, 64);
    p.StrokePolygon({{16, 16}, {48, 48}}, 9, kWhite, false);
    p.StrokePolygon({{48, 16}, {16, 48}}, 9, kWhite, false);
    return p.ToSprite("Close", 100.0f);
}

// A shopping bag with two handles: the game screen's shop button.
SpritePtr ShopBag() {
    Painter p(96, 96);
    // The handles are full rings centred on the bag's top edge; the white body swallows their
    // lower halves. Lock builds its shackle the same way.
    p.StrokeCircle({38, 62}, 11, 5, kWhite);
    p.StrokeCircle({58, 62}, 11, 5, kWhite);
    p.FillRoundedRect({16, 10}, {80, 62}, 10, kWhite);
    return p.ToSprite("ShopBag", 100.0f);
}

// A padlock: a locked contour in the shop (tinted by the tile).
SpritePtr Lock() {
    Painter p(96, 96);
    p.StrokeCircle({48, 58}, 18, 8, kWhite);
    p.FillRoundedRect({20, 10}, {76, 58}, 10, kWhite);
    return p.ToSprite("Lock", 100.0f);
}

SpritePtr Card() {
    Painter p(200, 200);
    // The translucent shape underneath shows as a shadow: 10 pixels below the card, 6 at the sides
    // and 4 above.
    p.FillRoundedRect({0, 0}, {200, 200}, 40, WithAlpha(Rgb(120, 80, 110), 0.25f));
    p.FillRoundedRect({6, 10}, {194, 196}, 36, Rgb(255, 252, 248));
    return p.ToSprite("Card", 100.0f);
}

SpritePtr StepIcon(int step) {
    Painter p(64, 64);
    switch (step) {
        case 0:  // a client
            p.FillCircle({32, 44}, 11, kWhite);
            p.FillRoundedRect({14, 8}, {50, 32}, 12, kWhite);
            break;
        case 1:  // a gem outline
            p.StrokePolygon({{16, 40}, {24, 50}, {40, 50}, {48, 40}, {32, 12}}, 5, kWhite);
            p.Line({16, 40}, {48, 40}, 4, kWhite);
            break;
        case 2:  // sparkles
            p.FillPolygon({{30, 56}, {35, 37}, {54, 32}, {35, 27}, {30, 8}, {25, 27}, {6, 32}, {25, 37}}, kWhite);
            p.FillCircle({50, 52}, 5, kWhite);
            break;
        case 3:  // a flame
            p.FillPolygon({{32, 58}, {46, 34}, {44, 16}, {32, 8}, {20, 16}, {18, 34}}, kWhite);
            break;
        default:  // a ring
            p.StrokeCircle({32, 26}, 15, 6, kWhite);
            p.FillPolygon({{24, 44}, {40, 44}, {44, 52}, {32, 60}, {20, 52}}, kWhite);
            break;
    }
    return p.ToSprite("StepIcon" + std::to_string(step), 100.0f);
}

}  // namespace

// Shine, close, the rating stars, the shop bag and the lock aren't in this set; they are reached
// through MakeIcon.
Icons MakeIcons() {
    Icons i;
    i.rounded = content::MakeRoundedRectSprite(96, 30);
    i.pill = Pill();
    i.disc = Disc();
    i.ring = RingIcon();
    i.frame = Frame();
    i.restart = Restart();
    i.vibroOn = Vibro(true);
    i.vibroOff = Vibro(false);
    i.coin = Coin();
    i.hand = Hand();
    i.check = Check();
    i.video = Video();
    i.arrowDown = ArrowDown();
    i.star = Star();
    i.bubble = Bubble();
    i.card = Card();
    for (int s = 0; s < 5; ++s) i.stepIcons[s] = StepIcon(s);
    return i;
}

SpritePtr MakeIcon(std::string_view name) {
    using Maker = SpritePtr (*)();
    // The entries are plain function pointers, so makers that take an argument are wrapped in
    // lambdas that capture nothing. Building the table draws nothing; only the matching maker
    // runs.
    static const std::pair<std::string_view, Maker> makers[] = {
        {"rounded", [] { return content::MakeRoundedRectSprite(96, 30); }},
        {"pill", Pill},
        {"disc", Disc},
        {"ring", RingIcon},
        {"frame", Frame},
        {"restart", Restart},
        {"vibro_on", [] { return Vibro(true); }},
        {"vibro_off", [] { return Vibro(false); }},
        {"coin", Coin},
        {"hand", Hand},
        {"check", Check},
        {"video", Video},
        {"arrow_down", ArrowDown},
        {"star", Star},
        {"shine", Shine},
        {"close", Close},
        {"rate_star_empty", [] { return RateStar(false); }},
        {"rate_star_full", [] { return RateStar(true); }},
        {"bubble", Bubble},
        {"card", Card},
        {"shop", ShopBag},
        {"lock", Lock},
        {"step0", [] { return StepIcon(0); }},
        {"step1", [] { return StepIcon(1); }},
        {"step2", [] { return StepIcon(2); }},
        {"step3", [] { return StepIcon(3); }},
        {"step4", [] { return StepIcon(4); }},
    };
    for (const auto& [key, make] : makers)
        if (key == name) return make();
    // An unknown name gives null, which the icon generator turns into an error. Matching is exact,
    // including case.
    return nullptr;
}

}  // namespace content::release_game
