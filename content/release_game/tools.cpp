#include "content/release_game/tools.h"

#include <cmath>

#include "content/release_game/effects.h"
#include "content/release_game/painter.h"
#include "content/release_game/stone_meshes.h"
#include "content/showcase/textures.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"

namespace content::release_game {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

GameObject& MeshPart(engine::Engine& e, const char* name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                     engine::MaterialPtr material, Vector3 position, Vector3 euler = {}) {
    GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = position;
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(std::move(material));
    return o;
}

engine::MaterialPtr Lit(const char* name, Color color, float gloss = 0.35f) {
    auto m = engine::MakeMaterial(name, engine::ShaderKind::Lit, color);
    m->SetFloat(engine::MaterialProperty::Glossiness, gloss);
    return m;
}

engine::MaterialPtr Wood() {
    auto m = Lit("ToolWood", Rgb(214, 160, 110), 0.3f);
    m->mainTexture = content::MakeWoodTexture(128);
    return m;
}

// Felt pad on a wooden handle that leans down to the right.
GameObject& FeltPad(engine::Engine& e) {
    GameObject& t = e.CreateTemplate("Tool_felt_pad");
    MeshPart(e, "Pad", t.transform(), MakeCylinderMesh(0.3f, 0.12f, 28), Lit("Felt", Rgb(250, 235, 245), 0.05f), {0, 0, 0.05f}, {90, 0, 0});
    MeshPart(e, "Back", t.transform(), MakeCylinderMesh(0.26f, 0.1f, 28), Lit("PadBack", Rgb(240, 90, 130)), {0, 0, -0.06f}, {90, 0, 0});
    MeshPart(e, "Handle", t.transform(), MakeCylinderMesh(0.08f, 1.3f, 16), Wood(), {0.42f, -0.5f, -0.1f}, {0, 0, 40});
    return t;
}

// Rotary polisher standing on its wheel.
GameObject& RotaryPolisher(engine::Engine& e) {
    GameObject& t = e.CreateTemplate("Tool_rotary");
    MeshPart(e, "Wheel", t.transform(), MakeCylinderMesh(0.26f, 0.14f, 28), Lit("Wheel", Rgb(255, 240, 200), 0.1f), {0, 0.07f, 0});
    MeshPart(e, "Chuck", t.transform(), MakeCylinderMesh(0.08f, 0.3f, 16), engine::MakeMetalMaterial(engine::MetalLook::GoldWhite), {0, 0.28f, 0});
    MeshPart(e, "Body", t.transform(), MakeCylinderMesh(0.2f, 0.9f, 24), Lit("RotaryBody", Rgb(70, 150, 235), 0.6f), {0, 0.85f, 0});
    MeshPart(e, "Grip", t.transform(), MakeCylinderMesh(0.21f, 0.3f, 24), Lit("RotaryGrip", Rgb(45, 55, 80), 0.2f), {0, 1.1f, 0});
    return t;
}

// A diamond file held at an angle.
GameObject& DiamondFile(engine::Engine& e) {
    GameObject& t = e.CreateTemplate("Tool_diamond_file");
    MeshPart(e, "Blade", t.transform(), MakeBoxMesh({0.2f, 0.9f, 0.05f}), Lit("FileBlade", Rgb(200, 210, 225), 0.7f), {0.12f, -0.3f, -0.04f}, {0, 0, 25});
    MeshPart(e, "Grit", t.transform(), MakeBoxMesh({0.16f, 0.34f, 0.02f}), Lit("FileGrit", Rgb(120, 200, 240), 0.9f), {0, 0, -0.08f});
    MeshPart(e, "Grip", t.transform(), MakeCylinderMesh(0.09f, 0.7f, 16), Lit("FileGrip", Rgb(250, 170, 60), 0.3f), {0.43f, -0.95f, -0.04f}, {0, 0, 25});
    return t;
}

// A laser wand: a metal pen with a glowing tip.
GameObject& LaserWand(engine::Engine& e) {
    GameObject& t = e.CreateTemplate("Tool_laser");
    auto glow = engine::MakeMaterial("LaserGlow", engine::ShaderKind::Unlit, Rgb(255, 120, 230));
    MeshPart(e, "Tip", t.transform(), MakeCylinderMesh(0.1f, 0.12f, 16), glow, {0, 0, -0.02f}, {90, 0, 0});
    MeshPart(e, "Pen", t.transform(), MakeCylinderMesh(0.09f, 1.4f, 20), engine::MakeMetalMaterial(engine::MetalLook::GoldWhite), {0.38f, -0.62f, 0.02f}, {0, 0, 35});
    MeshPart(e, "Band", t.transform(), MakeCylinderMesh(0.1f, 0.12f, 20), glow, {0.2f, -0.3f, 0.02f}, {0, 0, 35});
    return t;
}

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
    if (!s) p.FillCircle({40, 100}, 22, WithAlpha(Rgb(255, 120, 230), 0.3f));
    p.Line({62, 72}, {70, 62}, 15, Paint(s, Rgb(255, 120, 230)));
}

std::shared_ptr<engine::Sprite> ToolIcon(const char* key, ToolPainting paint, bool silhouette) {
    Painter p(128, 128);
    paint(p, silhouette);
    return p.ToSprite(std::string(silhouette ? "ToolSilhouette_" : "ToolIcon_") + key, 100.0f);
}

}  // namespace

const std::vector<ToolLook>& Tools() {
    static const std::vector<ToolLook> tools{
        {"felt_pad", "Felt pad", true}, {"rotary", "Rotary polisher", false}, {"diamond_file", "Diamond file", true},
        {"laser", "Laser wand", true}};
    return tools;
}

PolishMachineLogic& BuildToolsCatalogue(engine::Engine& e, GameObject& holder) {
    auto& logic = holder.AddComponent<PolishMachineLogic>();
    GameObject* models[] = {&FeltPad(e), &RotaryPolisher(e), &DiamondFile(e), &LaserWand(e)};
    const ToolPainting paintings[] = {PaintFeltPad, PaintRotary, PaintFile, PaintLaser};
    for (std::size_t i = 0; i < Tools().size(); ++i) {
        PolishMachineStruct tool;
        tool.Id = static_cast<int>(i);
        tool.MachinePrefab = models[i];
        tool.Position = {};
        tool.IsHorizontal = Tools()[i].horizontal;
        tool.ShopBtnSprite = ToolIcon(Tools()[i].key, paintings[i], false);
        tool.ShopOpenedElemSprite = tool.ShopBtnSprite;
        tool.ShopScale = {0.8f, 0.8f, 0.8f};
        tool.ShopPosition = {0, -0.4f, 0};
        tool.ShopRotation = {0, 20, 0};
        logic.toolsSprites.push_back(tool.ShopBtnSprite);
        logic.toolsSihlouettes.push_back(ToolIcon(Tools()[i].key, paintings[i], true));
        logic.PolishMachinesList.push_back(std::move(tool));
    }
    logic.MachinePrices = {300, 800, 1500};
    return logic;
}

PolishMachine& BuildPolishMachine(engine::Engine& e, engine::Transform& parent, PolishMachineLogic& tools,
                                  std::shared_ptr<engine::Texture2D> mask) {
    GameObject& object = e.CreateObject("PolishMachine", &parent);
    auto& machine = object.AddComponent<PolishMachine>();
    machine.maskTexture = std::move(mask);
    machine.PolishMachinesConfig = &tools;
    machine.eraserRadius = 6;
    machine.nextPercent = 75;
    machine.mouseOffsetX = 0;
    machine.mouseOffsetY = 0;
    machine._defaultPosition = {1.3f, 0.25f, -1.75f};
    machine._defaultRotation = {0, 0, 0};
    object.transform().localPosition = machine._defaultPosition;

    machine.GarbagePS = &MakeDustEffect(e, "GarbagePS", object.transform());
    GameObject& finish = MakeSparkleBurst(e, "FinishPS", parent, {0, 1.85f, -1.2f}, Rgb(255, 200, 80), 60).gameObject();
    finish.SetActive(false);
    machine.FinishPS = &finish;
    return machine;
}

}  // namespace content::release_game
