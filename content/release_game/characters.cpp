/*
 * Draws the client pictures from plain shapes and a table of looks. MakeClientSprite finds the row
 * by key, picks a painter by part name and gets back a new sprite; nothing is kept between calls.
 * Each painter works on its own canvas from back to front, so the order of the fills decides what
 * stays visible. Coordinates are pixels with y pointing up, and the common bottom-middle pivot
 * lets layers of different width share a centre line.
 */
#include "content/release_game/characters.h"

#include <cmath>
#include <string>

#include "content/release_game/painter.h"

namespace content::release_game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPixelsPerUnit = 100.0f;

enum class HairStyle { Long, Short, Bun, Curly };
// A value changes several pictures at once: Earrings also hangs a pendant on the body, BowTie adds
// buttons and a moustache, Glasses puts dots on the shirt, and Beard brings a bib with straps. A
// new value therefore needs a look at PaintBody, PaintHead and PaintFace.
enum class Extra { Earrings, BowTie, Glasses, Beard };

struct ClientLook {
    const char* key;
    Color skin, hair, shirt, accent;
    HairStyle hair_style;
    Extra extra;
};

// The row count must equal kClientCount: a missing row would leave a null key, which the
// comparison in MakeClientSprite cannot take, and an extra one does not compile.
const ClientLook kLooks[kClientCount] = {
    {"lady", Rgb(255, 214, 186), Rgb(120, 70, 45), Rgb(245, 110, 150), Rgb(255, 210, 90), HairStyle::Long, Extra::Earrings},
    {"gentleman", Rgb(232, 180, 140), Rgb(50, 40, 45), Rgb(60, 90, 170), Rgb(230, 60, 80), HairStyle::Short, Extra::BowTie},
    {"granny", Rgb(250, 220, 200), Rgb(205, 205, 215), Rgb(150, 100, 190), Rgb(255, 240, 250), HairStyle::Bun, Extra::Glasses},
    {"student", Rgb(190, 130, 95), Rgb(215, 95, 45), Rgb(70, 175, 120), Rgb(250, 250, 240), HairStyle::Curly, Extra::Beard},
};

// Torso with arms, 240 x 200 px, pivot at the bottom middle.
std::shared_ptr<engine::Sprite> PaintBody(const ClientLook& look) {
    Painter p(240, 200);
    const Color shirt = look.shirt, shade = Shift(look.shirt, -0.22f);
    // Arms.
    p.FillRoundedRect({12, 0}, {62, 150}, 25, shade);
    p.FillRoundedRect({178, 0}, {228, 150}, 25, shade);
    // Torso.
    p.FillPolygon({{40, 0}, {200, 0}, {212, 120}, {190, 165}, {50, 165}, {28, 120}},
                  [=](Vector2 q) { return Color::Lerp(shade, shirt, std::min(1.0f, q.y / 150.0f)); });
    // Covers the joints between arms and torso in the plain shirt colour. The gradient beneath is
    // half shade at y = 75 and reaches that colour at y = 150, where it is clamped.
    p.FillRoundedRect({30, 110}, {210, 172}, 30, shirt);
    // Neck and collar.
    p.FillRoundedRect({100, 150}, {140, 200}, 14, Shift(look.skin, -0.08f));
    p.FillPolygon({{92, 172}, {120, 140}, {148, 172}, {140, 178}, {120, 156}, {100, 178}}, Shift(shirt, 0.35f));
    switch (look.extra) {
        case Extra::BowTie:
            p.FillPolygon({{120, 160}, {96, 172}, {96, 148}}, look.accent);
            p.FillPolygon({{120, 160}, {144, 172}, {144, 148}}, look.accent);
            p.FillCircle({120, 160}, 7, Shift(look.accent, -0.2f));
            for (float y : {110.0f, 80.0f, 50.0f}) p.FillCircle({120, y}, 5, Shift(shirt, 0.45f));
            break;
        case Extra::Earrings:
            p.StrokePolygon({{80, 166}, {120, 120}, {160, 166}}, 5, look.accent, false);
            p.FillCircle({120, 118}, 9, Rgb(150, 215, 255));
            break;
        case Extra::Glasses:
            for (float y : {120.0f, 90.0f, 60.0f, 30.0f}) p.FillCircle({120, y}, 6, look.accent);
            break;
        case Extra::Beard:
            p.FillRoundedRect({96, 60}, {144, 120}, 12, Shift(shirt, -0.12f));
            p.Line({108, 150}, {104, 118}, 4, look.accent);
            p.Line({132, 150}, {136, 118}, 4, look.accent);
            break;
    }
    return p.ToSprite(std::string("ClientBody_") + look.key, kPixelsPerUnit, {0.5f, 0.0f});
}

// Head with ears and nose, 160 x 180 px, pivot at the chin.
std::shared_ptr<engine::Sprite> PaintHead(const ClientLook& look) {
    Painter p(160, 180);
    const Color skin = look.skin;
    p.FillEllipse({20, 86}, {16, 20}, Shift(skin, -0.06f));
    p.FillEllipse({140, 86}, {16, 20}, Shift(skin, -0.06f));
    // Painted after the ears so that it hides their inner part: an ear spans x = 4 to 36 and the
    // face starts at 16, leaving about 12 px showing.
    p.FillEllipse({80, 90}, {64, 80}, skin);
    p.FillEllipse({80, 62}, {10, 8}, Shift(skin, -0.12f));  // nose
    p.FillEllipse({44, 60}, {12, 8}, WithAlpha(Rgb(255, 120, 130), 0.35f));
    p.FillEllipse({116, 60}, {12, 8}, WithAlpha(Rgb(255, 120, 130), 0.35f));
    if (look.extra == Extra::Earrings) {
        p.FillCircle({20, 60}, 7, look.accent);
        p.FillCircle({140, 60}, 7, look.accent);
    }
    if (look.extra == Extra::Beard) p.FillEllipse({80, 36}, {50, 34}, Shift(look.hair, -0.1f));
    return p.ToSprite(std::string("ClientHead_") + look.key, kPixelsPerUnit, {0.5f, 0.0f});
}

// Hair comes in two layers so that the head can sit between them. Short and Curly draw nothing at
// the back, yet the caller still gets a sprite, a blank one, rather than nullptr. The canvas is 40
// px wider than the head's, so x = 100 here matches x = 80 there.
std::shared_ptr<engine::Sprite> PaintHair(const ClientLook& look, bool front) {
    Painter p(200, 220);
    const Color hair = look.hair, shade = Shift(look.hair, -0.2f);
    switch (look.hair_style) {
        case HairStyle::Long:
            if (!front) p.FillRoundedRect({22, 10}, {178, 190}, 60, shade);
            else {
                p.FillPolygon({{30, 120}, {40, 175}, {100, 205}, {160, 175}, {170, 120}, {150, 150}, {100, 165}, {60, 140}}, hair);
                p.FillEllipse({100, 180}, {70, 34}, hair);
            }
            break;
        case HairStyle::Short:
            if (front) {
                p.FillEllipse({100, 178}, {68, 36}, hair);
                p.FillRoundedRect({34, 130}, {48, 178}, 6, hair);
                p.FillRoundedRect({152, 130}, {166, 178}, 6, hair);
            }
            break;
        case HairStyle::Bun:
            if (!front) p.FillCircle({100, 200}, 26, shade);
            else {
                p.FillEllipse({100, 172}, {70, 38}, hair);
                p.FillEllipse({48, 140}, {16, 30}, hair);
                p.FillEllipse({152, 140}, {16, 30}, hair);
            }
            break;
        case HairStyle::Curly:
            if (front)
                for (int i = 0; i < 9; ++i) {
                    // Nine overlapping curls run along an arc from 0.08 to 0.92 of a half turn,
                    // about 14 to 166 degrees. Curl 4 lands on top at (100, 192), and both ends
                    // take the shade colour because their index is even.
                    const float a = 3.14159f * (0.08f + 0.84f * static_cast<float>(i) / 8.0f);
                    p.FillCircle({100 + 66 * std::cos(a), 140 + 52 * std::sin(a)}, 22, i % 2 ? hair : shade);
                }
            break;
    }
    return p.ToSprite(std::string(front ? "ClientHairFront_" : "ClientHairBack_") + look.key, kPixelsPerUnit, {0.5f, 0.0f});
}

enum class Mood { Neutral, Happy, Sad };

// Eyes, brows and mouth on the head's 160 x 180 frame.
std::shared_ptr<engine::Sprite> PaintFace(const ClientLook& look, Mood mood) {
    Painter p(160, 180);
    const Color ink = Rgb(60, 40, 50);
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 eye{80 + side * 26, 96};
        if (mood == Mood::Happy) {
            p.StrokePolygon({eye + Vector2{-11, -2}, eye + Vector2{0, 8}, eye + Vector2{11, -2}}, 5, ink, false);
        } else {
            p.FillEllipse(eye, {11, 13}, Color::white());
            p.FillCircle(eye + Vector2{side * 1.5f, -1}, 7, ink);
            p.FillCircle(eye + Vector2{side * 1.5f + 2.5f, 2}, 2.5f, Color::white());
        }
        // Multiplying by `side` mirrors the brows. When sad, the left brow runs from 15 up to 29
        // px above the eye and the right one from 29 down to 15, so the inner ends rise; a
        // negative tilt lowers them.
        const float tilt = mood == Mood::Sad ? 7.0f : mood == Mood::Happy ? -3.0f : 0.0f;
        p.Line(eye + Vector2{-13, 22 + side * tilt}, eye + Vector2{13, 22 - side * tilt}, 5, Shift(look.hair, -0.3f));
    }
    switch (mood) {
        case Mood::Neutral:
            p.StrokePolygon({{62, 40}, {80, 33}, {98, 40}}, 5, Rgb(190, 80, 90), false);
            break;
        case Mood::Happy:
            p.FillPolygon({{56, 44}, {104, 44}, {96, 28}, {80, 22}, {64, 28}}, Rgb(170, 50, 70));
            p.FillRoundedRect({64, 36}, {96, 44}, 3, Color::white());
            break;
        case Mood::Sad:
            p.StrokePolygon({{62, 28}, {80, 38}, {98, 28}}, 5, Rgb(170, 60, 70), false);
            break;
    }
    if (look.extra == Extra::Glasses)
        for (float side : {-1.0f, 1.0f}) p.StrokeCircle({80 + side * 26, 96}, 18, 4, Rgb(120, 80, 150));
    if (look.extra == Extra::BowTie) p.FillPolygon({{56, 52}, {80, 58}, {104, 52}, {96, 46}, {80, 50}, {64, 46}}, look.hair);
    const char* moodName = mood == Mood::Happy ? "Happy" : mood == Mood::Sad ? "Sad" : "Neutral";
    return p.ToSprite(std::string("ClientFace") + moodName + "_" + look.key, kPixelsPerUnit, {0.5f, 0.0f});
}

}  // namespace

std::shared_ptr<engine::Sprite> MakeClientSprite(std::string_view lookKey, std::string_view part) {
    for (const ClientLook& look : kLooks) {
        // Compares characters, not pointers, since the left side is a string_view. Keys are
        // unique, so an unknown part of a known look runs out of the loop to nullptr.
        if (lookKey != look.key) continue;
        if (part == "hair_back") return PaintHair(look, false);
        if (part == "hair_front") return PaintHair(look, true);
        if (part == "body") return PaintBody(look);
        if (part == "head") return PaintHead(look);
        if (part == "face") return PaintFace(look, Mood::Neutral);
        if (part == "face_happy") return PaintFace(look, Mood::Happy);
        if (part == "face_sad") return PaintFace(look, Mood::Sad);
    }
    return nullptr;
}

}  // namespace content::release_game
