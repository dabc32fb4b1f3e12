#include "content/release_game/rings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/release_game/stone_meshes.h"
#include "content/showcase/shapes.h"

namespace content::release_game {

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

std::shared_ptr<engine::Mesh> MakeRingPartMesh(const ContourShape& shape, std::string_view part) {
    if (part == "band") return BandMesh();
    // Bezel: a tube a little outside the girdle, just behind it.
    if (part == "bezel") {
        std::vector<Vector3> bezel;
        for (Vector2 p : shape.outline) bezel.push_back(Vector3{p.x * 1.05f, p.y * 1.05f, 0.07f});
        return MakeTubeMesh(bezel, 0.05f, true);
    }
    // Claws hooked over the girdle.
    const std::vector<Vector2> claws = ClawPoints(shape.outline);
    for (std::size_t i = 0; i < claws.size(); ++i) {
        if (part != "claw" + std::to_string(i)) continue;
        const Vector2 p = claws[i], d = p.Normalized();
        const std::vector<Vector3> claw{{p.x + d.x * 0.06f, p.y + d.y * 0.06f, 0.08f}, {p.x + d.x * 0.07f, p.y + d.y * 0.07f, -0.04f},
                                        {p.x - d.x * 0.02f, p.y - d.y * 0.02f, -0.09f}};
        return MakeTubeMesh(claw, 0.035f, false, 8);
    }
    // Gallery: from the lowest point of the bezel down to the band's top.
    Vector2 lowest = shape.outline.front();
    for (Vector2 p : shape.outline) if (p.y < lowest.y) lowest = p;
    const float bandTop = kBandRadius + kBandThickness * 0.5f - kRingSeat.y;
    if (part == "gallery") {
        const std::vector<Vector3> gallery{{lowest.x * 1.05f, lowest.y * 1.05f, 0.07f}, {0, std::min(bandTop, lowest.y - 0.02f), 0.05f}};
        return MakeTubeMesh(gallery, 0.06f, false, 8);
    }
    for (float side : {-1.0f, 1.0f}) {
        if (part != (side < 0 ? "shoulder_left" : "shoulder_right")) continue;
        const std::vector<Vector3> shoulder{{side * 0.34f, bandTop - 0.04f, 0.02f}, {side * 0.16f, std::min(bandTop + 0.12f, lowest.y), 0.06f}};
        return MakeTubeMesh(shoulder, 0.05f, false, 8);
    }
    return nullptr;
}

}  // namespace content::release_game
