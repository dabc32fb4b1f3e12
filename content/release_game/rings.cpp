#include "content/release_game/rings.h"

#include <cmath>

#include "content/release_game/stone_meshes.h"
#include "content/showcase/shapes.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"

namespace content::release_game {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// The showcase torus (around y) stood up to face the camera and turned a
// little about y.
std::shared_ptr<engine::Mesh> BandMesh() {
    auto mesh = content::MakeTorusMesh(kBandRadius, kBandThickness, 72, 20);
    const Quaternion turn = Quaternion::Euler(90, 28, 0);
    std::vector<Vector3> vertices = mesh->vertices(), normals = mesh->normals();
    for (Vector3& v : vertices) v = turn * v;
    for (Vector3& n : normals) n = turn * n;
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->name = "RingBand";
    return mesh;
}

GameObject& Part(engine::Engine& e, const char* name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                 const engine::MaterialPtr& metal) {
    GameObject& o = e.CreateObject(name, &parent);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(metal);
    return o;
}

// The outline points nearest to four directions (claws go there).
std::vector<Vector2> ClawPoints(const std::vector<Vector2>& outline) {
    std::vector<Vector2> out;
    for (float a : {0.785f, 2.356f, 3.927f, 5.498f}) {
        const Vector2 d{std::cos(a), std::sin(a)};
        Vector2 best = outline.front();
        float bestDot = -1e9f;
        for (Vector2 p : outline) {
            const float dot = Vector2::Dot(p.Normalized(), d);
            if (dot > bestDot) bestDot = dot, best = p;
        }
        out.push_back(best);
    }
    return out;
}

}  // namespace

GameObject& MakeRingTemplate(engine::Engine& e, const ContourShape& shape) {
    GameObject& ring = e.CreateTemplate("Ring_" + shape.key);
    const engine::MaterialPtr metal = engine::MakeMetalMaterial(shape.metal);
    ring.AddComponent<engine::MeshFilter>(BandMesh());
    ring.AddComponent<engine::MeshRenderer>(metal);

    GameObject& head = e.CreateObject("Head", &ring.transform());
    head.transform().localPosition = kRingSeat;

    // Bezel: a tube a little outside the girdle, just behind it.
    std::vector<Vector3> bezel;
    for (Vector2 p : shape.outline) bezel.push_back(Vector3{p.x * 1.05f, p.y * 1.05f, 0.07f});
    Part(e, "Bezel", head.transform(), MakeTubeMesh(bezel, 0.05f, true), metal);

    // Claws hooked over the girdle.
    int index = 0;
    for (Vector2 p : ClawPoints(shape.outline)) {
        const Vector2 d = p.Normalized();
        const std::vector<Vector3> claw{{p.x + d.x * 0.06f, p.y + d.y * 0.06f, 0.08f}, {p.x + d.x * 0.07f, p.y + d.y * 0.07f, -0.04f},
                                        {p.x - d.x * 0.02f, p.y - d.y * 0.02f, -0.09f}};
        Part(e, ("Claw" + std::to_string(index++)).c_str(), head.transform(), MakeTubeMesh(claw, 0.035f, false, 8), metal);
    }

    // Gallery: from the lowest point of the bezel down to the band's top.
    Vector2 lowest = shape.outline.front();
    for (Vector2 p : shape.outline) if (p.y < lowest.y) lowest = p;
    const float bandTop = kBandRadius + kBandThickness * 0.5f - kRingSeat.y;
    const std::vector<Vector3> gallery{{lowest.x * 1.05f, lowest.y * 1.05f, 0.07f}, {0, std::min(bandTop, lowest.y - 0.02f), 0.05f}};
    if (lowest.y * 1.05f > bandTop) Part(e, "Gallery", head.transform(), MakeTubeMesh(gallery, 0.06f, false, 8), metal);
    for (float side : {-1.0f, 1.0f}) {
        const std::vector<Vector3> shoulder{{side * 0.34f, bandTop - 0.04f, 0.02f}, {side * 0.16f, std::min(bandTop + 0.12f, lowest.y), 0.06f}};
        Part(e, side < 0 ? "ShoulderLeft" : "ShoulderRight", head.transform(), MakeTubeMesh(shoulder, 0.05f, false, 8), metal);
    }
    return ring;
}

}  // namespace content::release_game
