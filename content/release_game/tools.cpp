/*
 * Paints each polishing tool's icon from a few simple shapes on a 128 by 128 canvas. One painting
 * function serves both looks: its colours go through a switch that replaces them with one flat
 * tone for the silhouette. A key is looked up in the tool list, and its position there picks the
 * painting.
 */
#include "content/release_game/tools.h"

#include <string>

#include "content/release_game/painter.h"

namespace content::release_game {

using engine::Color;

namespace {

// Icons: the tool in colour, and the same shape as a flat silhouette.
using ToolPainting = void (*)(Painter&, bool silhouette);

Color Paint(bool silhouette, Color c) { return silhouette ? Rgb(80, 72, 96) : c; }

void PaintFeltPad(Painter& p, bool s) {
    p.Line({70, 58}, {112, 10}, 16, Paint(s, Rgb(200, 140, 90)));
    p.FillCircle({54, 74}, 40, Paint(s, Rgb(240, 90, 130)));
    p.FillCircle({54, 74}, 32, Paint(s, Rgb(252, 238, 246)));
}
void PaintRotary(Painter& p, bool s) {
    p.FillRoundedRect({42, 44}, {86, 118}, 16, Paint(s, Rgb(70, 150, 235)));
    p.FillRoundedRect({40, 90}, {88, 120}, 12, Paint(s, Rgb(45, 55, 80)));
    p.FillRoundedRect({58, 26}, {70, 48}, 4, Paint(s, Rgb(210, 215, 225)));
    p.FillEllipse({64, 20}, {34, 12}, Paint(s, Rgb(255, 236, 190)));
}
void PaintFile(Painter& p, bool s) {
    p.FillPolygon({{48, 118}, {64, 122}, {92, 44}, {76, 40}}, Paint(s, Rgb(200, 210, 225)));
    p.FillPolygon({{54, 110}, {64, 112}, {78, 74}, {68, 72}}, Paint(s, Rgb(120, 200, 240)));
    p.Line({84, 40}, {104, 8}, 18, Paint(s, Rgb(250, 170, 60)));
}
void PaintLaser(Painter& p, bool s) {
    p.Line({40, 100}, {104, 18}, 14, Paint(s, Rgb(215, 220, 232)));
    p.FillCircle({40, 100}, 12, Paint(s, Rgb(255, 120, 230)));
    // The halo is see-through and wider than the tip, so in the silhouette it would spill past the
    // flat shape.
    if (!s) p.FillCircle({40, 100}, 22, WithAlpha(Rgb(255, 120, 230), 0.3f));
    p.Line({62, 72}, {70, 62}, 15, Paint(s, Rgb(255, 120, 230)));
}

std::shared_ptr<engine::Sprite> ToolIcon(const char* key, ToolPainting paint, bool silhouette) {
    Painter p(128, 128);
    paint(p, silhouette);
    return p.ToSprite(std::string(silhouette ? "ToolSilhouette_" : "ToolIcon_") + key, 100.0f);
}

}  // namespace

std::shared_ptr<engine::Sprite> MakeToolIcon(std::string_view key, bool silhouette) {
    // Matched to Tools() by position, so a tool added, removed or moved there needs the same
    // change here; this array must be at least as long as that list.
    const ToolPainting paintings[] = {PaintFeltPad, PaintRotary, PaintFile, PaintLaser};
    for (std::size_t i = 0; i < Tools().size(); ++i)
        if (key == Tools()[i].key) return ToolIcon(Tools()[i].key, paintings[i], silhouette);
    return nullptr;
}

// Built on the first call and kept until the program ends, so callers can hold on to the
// reference.
const std::vector<ToolLook>& Tools() {
    static const std::vector<ToolLook> tools{
        {"felt_pad", "Felt pad", true}, {"rotary", "Rotary polisher", false}, {"diamond_file", "Diamond file", true},
        {"laser", "Laser wand", true}};
    return tools;
}

}  // namespace content::release_game
