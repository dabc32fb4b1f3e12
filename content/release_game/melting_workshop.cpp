/*
 * Builds the melting screen's assets in code: a two-submesh mesh of ingots, a painted ingot icon
 * and the animator graph that runs the step. Each call makes a new object and no state is shared
 * between calls. The graph has three clip states, each entered by its own trigger and left at the
 * clip's end for a state without a clip. The clips reach scene objects by path and game code by
 * event name, so a rename on either side has to be repeated here.
 */
#include "content/release_game/melting_workshop.h"

#include <vector>

#include "content/release_game/painter.h"
#include "melting/melting_filling_behaviour.h"
#include "platform/animation_clip.h"

namespace content::release_game {

using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::Vector3;

namespace {

// Flat-shaded triangles gathered per submesh.
struct Faces {
    // Both index lists point into this one vertex array, so a quad's base index holds for either
    // submesh.
    std::vector<Vector3> vertices, normals;
    std::vector<engine::Vector2> uv;
    std::vector<int> indices[2];
    void Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        // The normal comes from the first three corners, so all four must lie in one plane, and
        // their order decides which way the face looks. Quads do not share vertices, which keeps
        // the edges between faces hard.
        const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
        const int base = static_cast<int>(vertices.size());
        for (const Vector3& p : {a, b, c, d}) {
            vertices.push_back(p);
            normals.push_back(n);
        }
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        indices[sub].insert(indices[sub].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

// Each pair is a time in clip seconds and a value. The keys are stored as given, so list them in
// time order.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.keys.push_back({t, v});
    return c;
}

void Event(engine::AnimationClip& clip, float time, const char* name, float value = 0) {
    engine::AnimationEvent e;
    e.time = time;
    e.functionName = name;
    e.floatParameter = value;
    clip.events.push_back(e);
}

}  // namespace

std::shared_ptr<engine::Mesh> MakeGoldBarsMesh(int count) {
    Faces f;
    const float bottomX = 0.34f, bottomZ = 0.2f, topX = 0.26f, topZ = 0.13f, height = 0.2f, gap = 0.1f;
    for (int i = 0; i < count; ++i) {
        // Centres the row on x = 0. A bar is 0.68 wide and the gap 0.1, so three bars stand at
        // -0.78, 0 and 0.78, and two at -0.39 and 0.39. A count of zero skips the loop and gives a
        // mesh without faces.
        const float cx = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * (2 * bottomX + gap);
        auto lo = [&](float sx, float sz) { return Vector3{cx + sx * bottomX, 0, sz * bottomZ}; };
        auto hi = [&](float sx, float sz) { return Vector3{cx + sx * topX, height, sz * topZ}; };
        // Left-handed, seen from outside: clockwise corners face outward.
        f.Quad(1, hi(-1, -1), hi(-1, 1), hi(1, 1), hi(1, -1));      // top
        f.Quad(0, lo(-1, -1), hi(-1, -1), hi(1, -1), lo(1, -1));    // front (-z)
        f.Quad(0, lo(1, 1), hi(1, 1), hi(-1, 1), lo(-1, 1));        // back
        f.Quad(0, lo(-1, 1), hi(-1, 1), hi(-1, -1), lo(-1, -1));    // left
        f.Quad(0, lo(1, -1), hi(1, -1), hi(1, 1), lo(1, 1));        // right
        f.Quad(0, lo(-1, -1), lo(1, -1), lo(1, 1), lo(-1, 1));      // bottom
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "GoldBars";
    mesh->SetVertices(std::move(f.vertices));
    mesh->SetNormals(std::move(f.normals));
    mesh->SetUVs(std::move(f.uv));
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(f.indices[0]), 0);
    mesh->SetTriangles(std::move(f.indices[1]), 1);
    return mesh;
}

std::shared_ptr<engine::Sprite> MakeMetalIcon(engine::Color color, bool etched) {
    Painter p(128, 96);
    const engine::Color dark{color.r * 0.62f, color.g * 0.62f, color.b * 0.62f, 1};
    // The added 0.12 brightens even a channel that is zero, and the cap keeps the result in range:
    // 0.5 becomes 0.695, while 0.8 would give 1.04 and stops at 1.
    const engine::Color light{std::min(1.0f, color.r * 1.15f + 0.12f), std::min(1.0f, color.g * 1.15f + 0.12f),
                              std::min(1.0f, color.b * 1.15f + 0.12f), 1};
    // The ingot: a darker front face under a bright top.
    p.FillPolygon({{14, 18}, {114, 18}, {98, 54}, {30, 54}}, dark);
    p.FillPolygon({{30, 54}, {98, 54}, {88, 78}, {40, 78}}, light);
    // Smaller than the dark face below it, so a dark rim stays visible around the metal's own
    // colour.
    p.FillPolygon({{20, 22}, {108, 22}, {95, 50}, {33, 50}}, color);
    // Four slanted grooves, 18 pixels apart. The last one ends at x = 98, past the inset face, but
    // there it runs into the rim of the same dark colour.
    if (etched)
        for (int i = 0; i < 4; ++i)
            p.Line({30.0f + 18.0f * static_cast<float>(i), 24}, {44.0f + 18.0f * static_cast<float>(i), 50}, 2.0f, dark);
    p.Line({42, 72}, {70, 72}, 3.0f, engine::Color{1, 1, 1, 0.7f});
    return p.ToSprite("metal_icon");
}

std::shared_ptr<engine::AnimatorController> MeltingScreenAnimator() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "MeltingScreen";
    c->AddParameter("PlaySpeed", engine::AnimatorParameterType::Float);
    for (const char* t : {"Melting", "Filling", "ShowRing"}) c->AddParameter(t, engine::AnimatorParameterType::Trigger);

    // The bars sink into a growing pool of molten metal; ten payments of a
    // tenth of the step, the first once the slider can have reached the
    // green zone, and the end.
    auto melting = std::make_shared<engine::AnimationClip>();
    melting->name = "Melting";
    melting->length = 4.0f;
    melting->Add("Workshop/Bars", AnimatedProperty::LocalScaleY, Keys({{0, 1.25f}, {3.8f, 0.1f}}));
    melting->Add("Workshop/Bars", AnimatedProperty::LocalScaleX, Keys({{0, 1.25f}, {3.8f, 1.4f}}));
    melting->Add("Workshop/Bars", AnimatedProperty::LocalPositionY, Keys({{0, 3.84f}, {3.8f, 3.8f}}));
    // The fall from 1 to 0 takes a hundredth of a second, so it works as a switch. It comes after
    // the squash ends at 3.8, so the bars disappear only once they are flat.
    melting->Add("Workshop/Bars", AnimatedProperty::Active, Keys({{0, 1}, {3.85f, 1}, {3.86f, 0}}));
    melting->Add("Workshop/LavaBars", AnimatedProperty::LocalScaleX, Keys({{0, 0.3f}, {4.0f, 1.0f}}));
    melting->Add("Workshop/LavaBars", AnimatedProperty::LocalScaleZ, Keys({{0, 0.3f}, {4.0f, 1.0f}}));
    melting->Add("Workshop/LavaBars", AnimatedProperty::LocalScaleY, Keys({{0, 0.2f}, {4.0f, 1.0f}}));
    Event(*melting, 0.2f, "OnReadyToShowSmoke");
    // The calls fall at 0.5, 0.85 and so on up to 3.65, and their ten shares of 0.1 add up to 1. A
    // new count or spacing has to keep that sum and still finish before OnBarsMelted at 4.0.
    for (int i = 0; i < 10; ++i) Event(*melting, 0.5f + 0.35f * static_cast<float>(i), "UpdateMeltingProgress", 0.1f);
    Event(*melting, 3.9f, "OnReadyToHideSmoke");
    Event(*melting, 4.0f, "OnBarsMelted");

    // The molten metal rises in the mold around the ring.
    auto filling = std::make_shared<engine::AnimationClip>();
    filling->name = "Filling";
    filling->length = 1.0f;
    filling->Add("Workshop/Mold/Fill", AnimatedProperty::LocalScaleY, Keys({{0, 0.02f}, {1.0f, 1.0f}}));
    // Rises together with the scale: for a mesh one unit high and centred on its origin, this
    // holds the underside at about -0.5 while the surface climbs.
    filling->Add("Workshop/Mold/Fill", AnimatedProperty::LocalPositionY, Keys({{0, -0.5f}, {1.0f, 0.0f}}));
    Event(*filling, 0.85f, "OnNeedToShowFormSmokes");
    Event(*filling, 1.0f, "OnFillingFinished");

    // The cast ring rises out of the cooled mold.
    auto showRing = std::make_shared<engine::AnimationClip>();
    showRing->name = "ShowRing";
    showRing->length = 1.2f;
    showRing->Add("Workshop/Mold/Fill", AnimatedProperty::LocalScaleY, Keys({{0, 1.0f}, {0.5f, 0.02f}}));
    showRing->Add("Workshop/Mold/Fill", AnimatedProperty::Active, Keys({{0, 1}, {0.5f, 1}, {0.51f, 0}}));
    // It comes forward as it rises, so it stays in front of the furnace.
    showRing->Add("Workshop/RingContainer", AnimatedProperty::LocalPositionY,
                  Keys({{0, 1.5f}, {0.6f, 2.45f}, {0.8f, 2.35f}, {1.2f, 2.4f}}));
    showRing->Add("Workshop/RingContainer", AnimatedProperty::LocalPositionZ, Keys({{0, -1.0f}, {0.4f, -1.6f}}));
    // One full turn, so the ring ends facing the way it started.
    showRing->Add("Workshop/RingContainer", AnimatedProperty::LocalEulerY, Keys({{0, 0}, {1.2f, 360}}));

    c->AddState("Idle");
    c->AddState("Melting", melting).speedParameter = "PlaySpeed";
    c->AddState("Melted");
    {
        // The reference is used only until the next AddState, so all the settings of this state
        // are made inside the block.
        auto& pour = c->AddState("Filling", filling);
        pour.speed = 0.4f;  // a full mold takes 2.5 s of pouring
        pour.speedParameter = "PlaySpeed";
        pour.behaviours.push_back(std::make_shared<MeltingFillingBehaviour>());
    }
    c->AddState("Filled");
    c->AddState("ShowRing", showRing);
    c->AddState("RingShown");
    c->defaultState = "Idle";
    c->AddTriggerTransition("Melting", "Melting");
    c->AddTriggerTransition("Filling", "Filling");
    c->AddTriggerTransition("ShowRing", "ShowRing");
    // These transitions need no trigger: the clip plays through once and the graph moves on to the
    // resting state. The names must match states added above.
    for (auto [from, to] : {std::pair{"Melting", "Melted"}, {"Filling", "Filled"}, {"ShowRing", "RingShown"}}) {
        auto& t = c->AddTransition(from, to);
        t.hasExitTime = true;
        t.exitTime = 1.0f;
    }
    return c;
}

}  // namespace content::release_game
