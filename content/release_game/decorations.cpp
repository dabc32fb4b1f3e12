/*
 * Paints the workshop ornaments from fixed shapes, one function per ornament, on a canvas of 160
 * by 200 pixels with y up. Later shapes cover earlier ones, so each function works from back to
 * front and the order of its calls is part of the picture. A table pairs each key with its
 * function; both the key list and the sprite lookup read that table. The table and chest pictures
 * share the same painting and differ in backdrop, scale and pivot.
 */
#include "content/release_game/decorations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/release_game/painter.h"

namespace content::release_game {

using engine::Color;
using engine::Vector2;

namespace {

// Every picture is drawn on a 160 x 200 canvas, standing on y = 4.
constexpr int kWidth = 160;
constexpr int kHeight = 200;
constexpr float kTablePixelsPerUnit = 150.0f;  // about 1.3 units tall on the table
// At this scale the canvas measures 1.6 by 2 units.
constexpr float kChestPixelsPerUnit = 100.0f;
constexpr float kPi = 3.14159265f;

const Color kGold = Rgb(238, 186, 72);
const Color kGoldDark = Rgb(196, 136, 44);
const Color kShine = WithAlpha(Color::white(), 0.55f);

// A vertical blend from `bottom` at y0 to `top` at y1.
Painter::Shade Vertical(Color bottom, Color top, float y0, float y1) {
    // The colours and limits are captured by value, so the shade stays valid after this function
    // returns. Heights outside y0 to y1 keep the end colours, and the two limits must differ. From
    // 6 to 78, a pixel at y = 42 gets an even mix.
    return [=](Vector2 q) { return Color::Lerp(bottom, top, std::clamp((q.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// Shaded discs and ellipses, which the painter fills in one colour only.
void ShadedEllipse(Painter& p, Vector2 centre, Vector2 radii, const Painter::Shade& shade) {
    // The filled area reaches 2 pixels beyond the ellipse on each side, leaving room for its edge.
    p.Fill(centre - radii - Vector2{2, 2}, centre + radii + Vector2{2, 2},
           [=](Vector2 q) { return EllipseDistance(q, centre, radii); }, shade);
}
void ShadedCircle(Painter& p, Vector2 centre, float radius, const Painter::Shade& shade) {
    ShadedEllipse(p, centre, {radius, radius}, shade);
}

void Flower(Painter& p, Vector2 at, float r, Color petal) {
    for (int i = 0; i < 5; ++i) {
        // Petals stand 72 degrees apart, and the 0.3 radian start turns the second one almost
        // straight up. A petal reaches 0.62 + 0.5 = 1.12 times r, so a flower needs a little more
        // room than its radius: the one at y = 172 with r = 24 tops out near 199, just under the
        // canvas edge.
        const float a = 2 * kPi * static_cast<float>(i) / 5 + 0.3f;
        p.FillCircle(at + Vector2{std::cos(a), std::sin(a)} * (r * 0.62f), r * 0.5f, petal);
    }
    p.FillCircle(at, r * 0.36f, Rgb(255, 214, 90));
}

void PaintVase(Painter& p) {
    const Color stem = Rgb(92, 170, 96);
    // The three stems start at one point inside the neck, which is painted later and hides where
    // they meet.
    p.Line({80, 90}, {50, 150}, 5, stem);
    p.Line({80, 90}, {82, 172}, 5, stem);
    p.Line({80, 90}, {112, 146}, 5, stem);
    p.FillEllipse({62, 124}, {12, 6}, Rgb(110, 190, 110));
    p.FillEllipse({100, 118}, {12, 6}, Rgb(110, 190, 110));
    Flower(p, {48, 152}, 22, Rgb(255, 138, 170));
    Flower(p, {82, 172}, 24, Rgb(255, 250, 246));
    Flower(p, {114, 148}, 21, Rgb(255, 168, 112));
    // The vase: a round body under a narrow neck.
    ShadedEllipse(p, {80, 46}, {40, 42}, Vertical(Rgb(46, 126, 196), Rgb(96, 188, 236), 4, 88));
    p.FillRoundedRect({64, 72}, {96, 100}, 6, Rgb(86, 176, 228));
    p.FillRoundedRect({58, 94}, {102, 104}, 5, Rgb(60, 146, 210));
    p.Line({58, 34}, {102, 34}, 5, WithAlpha(Color::white(), 0.6f));
    p.FillEllipse({62, 58}, {7, 16}, kShine);
}

void PaintJewelBox(Painter& p) {
    const Color wood = Rgb(150, 70, 110);
    // The open lid behind, its velvet lining and a necklace hanging out.
    p.FillPolygon({{22, 74}, {138, 74}, {128, 144}, {32, 144}}, Rgb(120, 50, 88));
    p.FillPolygon({{32, 80}, {128, 80}, {121, 134}, {39, 134}}, Rgb(226, 96, 136));
    // The front begins at y = 78 and the lid at 74, so painting the front second hides the lid's
    // lower edge and leaves no gap.
    p.FillRoundedRect({16, 6}, {144, 78}, 10, Vertical(Rgb(128, 56, 96), wood, 6, 78));
    p.FillRoundedRect({16, 62}, {144, 70}, 3, kGold);
    p.FillRoundedRect({16, 14}, {144, 20}, 3, kGoldDark);
    p.FillRoundedRect({70, 34}, {90, 56}, 5, kGold);
    p.FillCircle({80, 45}, 4, kGoldDark);
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        // The sine makes the chain sag: the end beads sit at y = 84 and the middle one at (80,
        // 62), over the gold band. Neighbours are 8 pixels apart across and at most about 6.8 in
        // height, some 10.5 in all, so beads of radius 6 still overlap.
        const Vector2 at{40 + 80 * t, 84 - 22 * std::sin(kPi * t)};
        p.FillCircle(at + Vector2{0, 0}, 6, Rgb(252, 246, 240));
        p.FillCircle(at + Vector2{-2, 2}, 2, Color::white());
    }
    // A ring with a stone on the lining.
    p.StrokeCircle({108, 104}, 12, 5, kGold);
    // The stone's flat side is at y = 118, just above the ring's radius, which ends at 116.
    p.FillPolygon({{100, 118}, {116, 118}, {108, 130}}, Rgb(120, 220, 250));
}

void PaintDeskLamp(Painter& p) {
    const Color arm = Rgb(56, 170, 160);
    p.FillEllipse({64, 14}, {46, 11}, Rgb(40, 128, 122));
    p.FillRoundedRect({22, 10}, {106, 20}, 5, arm);
    p.Line({64, 18}, {40, 104}, 9, arm);
    p.Line({40, 104}, {92, 150}, 9, arm);
    // Covers the elbow, where the two arm lines end at the same point.
    p.FillCircle({40, 104}, 9, Rgb(40, 128, 122));
    // The shade, tipped down toward the table, with its warm light.
    p.FillCircle({120, 120}, 34, WithAlpha(Rgb(255, 230, 140), 0.35f));
    // Painted over the glow, so the light shows only around the shade; the pale ellipse that
    // follows marks its open end.
    p.FillPolygon({{80, 158}, {104, 168}, {146, 122}, {106, 100}}, arm);
    p.FillEllipse({126, 111}, {22, 10}, Rgb(255, 236, 150));
    p.FillCircle({92, 152}, 8, Rgb(40, 128, 122));
    p.Line({88, 154}, {98, 160}, 3, kShine);
}

void PaintCactus(Painter& p) {
    const Color green = Rgb(86, 176, 104);
    p.FillRoundedRect({58, 64}, {102, 172}, 22, Vertical(Rgb(64, 150, 86), green, 64, 172));
    p.FillRoundedRect({24, 104}, {46, 150}, 11, green);
    // Runs 8 pixels into the trunk, which starts at x = 58, so the arm joins without a seam; the
    // right arm does the same up to x = 102.
    p.FillRoundedRect({24, 100}, {66, 120}, 10, green);
    p.FillRoundedRect({114, 116}, {136, 156}, 11, green);
    p.FillRoundedRect({94, 112}, {136, 130}, 9, green);
    // Gives five dashes, at y = 84, 102, 120, 138 and 156, each 6 long with a gap of 12.
    for (float y = 84; y < 166; y += 18) p.Line({80, y}, {80, y + 6}, 3, Rgb(120, 206, 132));
    for (const Vector2 spine : {Vector2{64, 96}, Vector2{96, 132}, Vector2{66, 150}, Vector2{30, 134}, Vector2{130, 142}})
        p.Line(spine, spine + Vector2{-5, 5}, 2, Rgb(250, 246, 220));
    Flower(p, {82, 176}, 16, Rgb(255, 110, 160));
    // The terracotta pot.
    p.FillPolygon({{40, 6}, {120, 6}, {128, 62}, {32, 62}}, Vertical(Rgb(196, 98, 64), Rgb(226, 124, 82), 6, 62));
    // The rim comes after the plant and spans y = 56 to 76, hiding the trunk's lower end at 64.
    p.FillRoundedRect({26, 56}, {134, 76}, 6, Rgb(234, 136, 92));
    p.Line({44, 40}, {116, 40}, 4, WithAlpha(Color::white(), 0.35f));
}

void PaintCat(Painter& p) {
    const Color fur = Rgb(252, 248, 242);
    const Color line = Rgb(70, 56, 64);
    p.FillRoundedRect({30, 4}, {130, 20}, 8, Rgb(226, 84, 84));
    p.FillEllipse({80, 58}, {44, 44}, fur);
    // The raised paw that waves customers in.
    p.FillEllipse({124, 118}, {14, 20}, fur);
    // The foreleg ends inside the body ellipse in the same colour, so paw and body read as one
    // shape.
    p.Line({124, 104}, {118, 80}, 20, fur);
    p.FillEllipse({124, 130}, {8, 6}, Rgb(255, 190, 196));
    // The head with its ears.
    p.FillPolygon({{46, 130}, {54, 174}, {78, 146}}, fur);
    p.FillPolygon({{114, 130}, {106, 174}, {82, 146}}, fur);
    p.FillPolygon({{54, 138}, {58, 164}, {72, 148}}, Rgb(255, 176, 186));
    p.FillPolygon({{106, 138}, {102, 164}, {88, 148}}, Rgb(255, 176, 186));
    // The head follows the ears so that it covers their lower corners and leaves the tips showing.
    p.FillEllipse({80, 124}, {40, 34}, fur);
    p.StrokePolygon({{58, 128}, {64, 134}, {70, 128}}, 3, line, false);
    p.StrokePolygon({{90, 128}, {96, 134}, {102, 128}}, 3, line, false);
    p.FillCircle({80, 118}, 4, Rgb(246, 130, 150));
    p.StrokePolygon({{72, 110}, {80, 106}, {88, 110}}, 2.5f, line, false);
    // Mirrors the whiskers about x = 80: the upper pair runs from 62 to 40 and from 98 to 120.
    for (float side : {-1.0f, 1.0f}) {
        p.Line({80 + side * 18, 116}, {80 + side * 40, 120}, 2, line);
        p.Line({80 + side * 18, 112}, {80 + side * 38, 108}, 2, line);
    }
    p.FillCircle({60, 112}, 7, WithAlpha(Rgb(255, 150, 170), 0.5f));
    p.FillCircle({100, 112}, 7, WithAlpha(Rgb(255, 150, 170), 0.5f));
    // Collar, bell and a gold coin held to the chest.
    p.FillRoundedRect({48, 88}, {112, 98}, 5, Rgb(226, 60, 70));
    p.FillCircle({80, 84}, 8, kGold);
    p.FillCircle({64, 48}, 17, kGold);
    p.StrokeCircle({64, 48}, 11, 3, kGoldDark);
}

void PaintMirror(Painter& p) {
    p.FillEllipse({80, 12}, {44, 10}, kGoldDark);
    p.FillRoundedRect({74, 14}, {86, 60}, 5, kGold);
    p.FillEllipse({80, 16}, {30, 8}, kGold);
    // Three ellipses with one centre form the frame: the dark one shows as a rim 5 pixels wide,
    // the gold one as a band of 8, and the glass fills the rest. The frame's bottom at y = 52
    // covers the top of the stem, which reaches 60.
    p.FillEllipse({80, 122}, {54, 70}, kGoldDark);
    p.FillEllipse({80, 122}, {49, 65}, kGold);
    ShadedEllipse(p, {80, 122}, {41, 57}, Vertical(Rgb(150, 200, 236), Rgb(226, 244, 255), 66, 178));
    p.Line({58, 140}, {78, 166}, 7, kShine);
    p.Line({60, 118}, {90, 156}, 4, WithAlpha(Color::white(), 0.4f));
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 8;
        // Beads sit every 45 degrees on an ellipse of 51 by 67, which lies within the dark rim
        // between the radii 49 by 65 and 54 by 70. Resizing the frame means changing these two
        // numbers too.
        p.FillCircle({80 + 51 * std::cos(a), 122 + 67 * std::sin(a)}, 4, Rgb(255, 238, 170));
    }
}

void PaintCrystalBall(Painter& p) {
    // The glow, the ball with a swirl inside, then its stand.
    p.FillCircle({80, 98}, 64, WithAlpha(Rgb(190, 140, 255), 0.22f));
    ShadedCircle(p, {80, 98}, 52, [](Vector2 q) {
        // 46 is the ball's bottom (98 - 52) and 104 its height, so the blend spans the whole ball;
        // both follow from its centre and radius and must change with them.
        const float t = std::clamp((q.y - 46) / 104, 0.0f, 1.0f);
        return Color::Lerp(Rgb(108, 70, 200), Rgb(150, 210, 255), t);
    });
    p.StrokeCircle({84, 94}, 24, 5, WithAlpha(Rgb(246, 200, 255), 0.55f));
    p.FillCircle({60, 122}, 13, kShine);
    p.FillCircle({52, 104}, 4, WithAlpha(Color::white(), 0.7f));
    const Vector2 star{104, 118};
    // The long points reach 12 pixels from the middle and the corners between them about 4.2,
    // which makes a thin four-pointed sparkle.
    p.FillPolygon({star + Vector2{0, 12}, star + Vector2{3, 3}, star + Vector2{12, 0}, star + Vector2{3, -3},
                   star + Vector2{0, -12}, star + Vector2{-3, -3}, star + Vector2{-12, 0}, star + Vector2{-3, 3}},
                  Color::white());
    p.FillPolygon({{38, 6}, {122, 6}, {108, 40}, {52, 40}}, Vertical(Rgb(120, 66, 50), Rgb(168, 96, 70), 6, 40));
    // Reaches y = 50, above the ball's lowest point at 46, so the ball appears to rest in the
    // stand.
    p.FillRoundedRect({46, 36}, {114, 50}, 6, kGold);
}

void PaintCandle(Painter& p) {
    p.FillCircle({80, 150}, 40, WithAlpha(Rgb(255, 210, 120), 0.3f));
    p.FillEllipse({80, 14}, {54, 11}, kGoldDark);
    p.FillEllipse({80, 18}, {48, 9}, kGold);
    p.FillRoundedRect({138, 10}, {150, 34}, 6, kGold);
    p.FillRoundedRect({58, 20}, {102, 124}, 8, Vertical(Rgb(246, 222, 200), Rgb(255, 246, 236), 20, 124));
    // This strip and the ellipse below it overlap and form one run of wax down the candle's side.
    p.FillRoundedRect({58, 100}, {68, 122}, 5, Rgb(255, 252, 246));
    p.FillEllipse({66, 98}, {5, 8}, Rgb(255, 252, 246));
    p.FillEllipse({92, 108}, {5, 10}, Rgb(255, 252, 246));
    p.Line({80, 124}, {80, 134}, 3, Rgb(70, 56, 64));
    // The flame: orange round its yellow heart.
    p.FillPolygon({{80, 176}, {92, 146}, {80, 132}, {68, 146}}, Rgb(255, 150, 60));
    // The disc is nearly as wide as the flame's widest part and has its colour, so it rounds off
    // the lower half while the tip at y = 176 stays sharp.
    p.FillCircle({80, 144}, 11, Rgb(255, 150, 60));
    p.FillCircle({80, 142}, 6, Rgb(255, 236, 140));
}

using DecorationPainting = void (*)(Painter&);

// The key is also part of the sprite's name, and the function expects an empty or backdrop-only
// canvas of the size above.
struct Decoration {
    const char* key;
    DecorationPainting paint;
};

// Built on the first call and kept for the rest of the program, so references to it stay valid.
// The row order is the order in which DecorationKeys lists the ornaments.
const std::vector<Decoration>& Decorations() {
    static const std::vector<Decoration> all{
        {"vase", PaintVase},       {"jewel_box", PaintJewelBox}, {"desk_lamp", PaintDeskLamp},
        {"cactus", PaintCactus},   {"cat", PaintCat},            {"mirror", PaintMirror},
        {"crystal_ball", PaintCrystalBall}, {"candle", PaintCandle}};
    return all;
}

}  // namespace

const std::vector<const char*>& DecorationKeys() {
    // Taken from the table once, so a new row there shows up here without a second list to
    // maintain. The pointers refer to string literals and do not expire.
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> k;
        for (const Decoration& d : Decorations()) k.push_back(d.key);
        return k;
    }();
    return keys;
}

// Searches by the key's text and paints anew on each call, keeping no copy, so a caller that needs
// a picture repeatedly should hold on to it.
std::shared_ptr<engine::Sprite> MakeDecorationSprite(std::string_view key, DecorationPicture picture) {
    for (const Decoration& d : Decorations()) {
        if (key != d.key) continue;
        Painter p(kWidth, kHeight);
        if (picture == DecorationPicture::Table) {
            d.paint(p);
            // The pivot's height is 4 / 200 = 0.02, the line the ornaments stand on, so placing
            // the sprite puts its base on the table. The 4.0f matters, because kHeight is an
            // integer and a whole-number division would give 0.
            return p.ToSprite(std::string("Decor_") + d.key, kTablePixelsPerUnit, {0.5f, 4.0f / kHeight});
        }
        // The chest prize sits on a soft light disc.
        p.FillCircle({80, 100}, 78, WithAlpha(Rgb(255, 244, 214), 0.9f));
        p.StrokeCircle({80, 100}, 76, 4, WithAlpha(kGold, 0.8f));
        // Runs after the disc, which would otherwise cover the ornament. The disc's radius of 78
        // leaves 2 pixels free at the left and right edges.
        d.paint(p);
        return p.ToSprite(std::string("DecorChest_") + d.key, kChestPixelsPerUnit);
    }
    return nullptr;
}

}  // namespace content::release_game
