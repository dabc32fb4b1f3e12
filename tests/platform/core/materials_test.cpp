// Materials and their properties; renderers' own material copies; world boxes.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"

namespace {

using engine::Color;
using engine::Vector3;

TEST(Material, NamedPropertiesKeepTheirValuesAndDefaults) {
    engine::Material m("Stone", engine::ShaderKind::Dirt);
    auto mask = std::make_shared<engine::Texture2D>(4, 4);
    // Taken before the setters run. The check asks only that the version grew, not by how much.
    const auto v0 = m.version();
    m.SetTexture("_SplashTex", mask);
    m.SetFloat("_Glossiness", 0.5f);
    m.SetColor("_DirtColor", {0.1f, 0.2f, 0.3f});
    EXPECT_GT(m.version(), v0);
    // This compares shared pointers, so the material must hand back the very same texture object,
    // not an equal one.
    EXPECT_EQ(m.GetTexture("_SplashTex"), mask);
    EXPECT_EQ(m.GetTexture("_Other"), nullptr);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    // The second argument is the value returned when the name was never set.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_EQ(m.GetColor("_DirtColor"), (Color{0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(m.HasProperty("_SplashTex"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // The main texture and colour answer to their usual property names.
    m.SetTexture("_MainTex", mask);
    // Setting by property name has to reach the public fields too, since code may read either
    // form.
    m.SetColor("_Color", Color::red());
    EXPECT_EQ(m.mainTexture, mask);
    EXPECT_EQ(m.color, Color::red());
    EXPECT_EQ(m.GetTexture("_MainTex"), mask);
    // Replacing a texture keeps one entry.
    auto other = std::make_shared<engine::Texture2D>(2, 2);
    m.SetTexture("_SplashTex", other);
    EXPECT_EQ(m.GetTexture("_SplashTex"), other);
}

TEST(Material, MetalLooksAreNamedAfterTheirGold) {
    struct Case {
        engine::MetalLook look;
        const char* name;
    };
    // The name and shader are checked for each look, so changing a name in MakeMetalMaterial
    // breaks this table.
    for (const Case c : {Case{engine::MetalLook::GoldStandard, "Gold_Standard"}, Case{engine::MetalLook::GoldWhite, "Gold_White"},
                         Case{engine::MetalLook::GoldRose, "Gold_Rose"}, Case{engine::MetalLook::GoldMeteorite, "Gold_Meteorite"}}) {
        auto m = engine::MakeMetalMaterial(c.look);
        EXPECT_EQ(m->name, c.name);
        EXPECT_EQ(m->shader, engine::ShaderKind::Metal);
    }
    // The meteorite look has a pattern above zero, while the standard one must be exactly zero.
    EXPECT_GT(engine::MakeMetalMaterial(engine::MetalLook::GoldMeteorite)->GetFloat("_Pattern"), 0.0f);
    EXPECT_EQ(engine::MakeMetalMaterial(engine::MetalLook::GoldStandard)->GetFloat("_Pattern"), 0.0f);
}

// Each test gets a fresh engine, so objects from one test are not present in the next.
class RendererMaterials : public ::testing::Test {
protected:
    engine::Engine e;
};

TEST_F(RendererMaterials, OwnCopiesAreMadeOnceAndLeaveTheSharedOnesAlone) {
    auto shared = engine::MakeGemMaterial("Ruby", Color::red());
    auto& a = e.CreateObject("A").AddComponent<engine::MeshRenderer>(shared);
    auto& b = e.CreateObject("B").AddComponent<engine::MeshRenderer>(shared);
    // The first call to material() makes the copy and puts it in the renderer, which is why
    // sharedMaterial() returns the copy afterwards. Renderer b never asks, so it keeps the shared
    // one.
    auto own = a.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.material(), own);  // the same copy every time
    own->color = Color::green();
    EXPECT_EQ(shared->color, Color::red());
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.sharedMaterial(), own);  // the renderer now draws with its copy
    // Setting a material uses it as it is.
    auto next = engine::MakeMaterial("Next", engine::ShaderKind::Lit);
    // After SetMaterial, material() returns the given object without copying. The clone below
    // holds the same object but does get a copy, so the result depends on how the renderer came by
    // its material, not on the material itself.
    a.SetMaterial(next);
    EXPECT_EQ(a.material(), next);
    // A copy of the object shares the original's materials until it asks for its own.
    auto& clone = *e.Instantiate(a.gameObject()).GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(clone.sharedMaterial(), next);
    EXPECT_NE(clone.material(), next);
}

// The mesh has half size (1, 1, 1). Scaling gives (2, 1, 1), the quarter turn about y swaps x and
// z to give (1, 1, 2), and the position then moves the centre to x = 5.
TEST_F(RendererMaterials, BoundsFollowTheTransform) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-1, -1, -1}, {1, 1, 1}});
    auto& o = e.CreateObject("Box");
    o.AddComponent<engine::MeshFilter>(mesh);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    o.transform().localPosition = {5, 0, 0};
    o.transform().localScale = {2, 1, 1};
    o.transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
    const engine::Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, 5, 1e-5);
    EXPECT_NEAR(b.extents.x, 1, 1e-5);  // the stretched x axis now runs along z
    EXPECT_NEAR(b.extents.z, 2, 1e-5);
    // Without a mesh: a point at the object's position.
    auto& empty = e.CreateObject("Empty").AddComponent<engine::MeshRenderer>();
    empty.transform().localPosition = {1, 2, 3};
    EXPECT_EQ(empty.bounds().center, (Vector3{1, 2, 3}));
    EXPECT_EQ(empty.bounds().extents, Vector3::zero());
}

// At 100 pixels per unit, 200 by 100 pixels become 2 by 1 units. Pivot (0, 0) puts the object's
// position at the lowest corner, so corner 0 is (1, 1, 0) and the opposite corner 2 is (3, 2, 0).
TEST_F(RendererMaterials, SpriteCornersUsePivotAndPixelsPerUnit) {
    auto tex = std::make_shared<engine::Texture2D>(200, 100);
    auto sprite = engine::MakeSprite(tex, "S", 100.0f);
    sprite->pivot = {0, 0};
    auto& s = e.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>(sprite);
    s.transform().localPosition = {1, 1, 0};
    const auto c = s.WorldCorners();
    EXPECT_EQ(c[0], (Vector3{1, 1, 0}));
    EXPECT_EQ(c[2], (Vector3{3, 2, 0}));
    EXPECT_EQ(s.bounds().size(), (Vector3{2, 1, 0}));
}

}  // namespace
