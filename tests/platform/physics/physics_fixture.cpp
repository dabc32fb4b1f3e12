#include "tests/platform/physics/physics_fixture.h"

namespace physics_test {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> MakeCube(float size) {
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    const float h = size * 0.5f;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (const Face& f : faces) {
        const int base = static_cast<int>(vertices.size());
        const Vector2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (Vector2 c : corners) {
            vertices.push_back((f.n + f.u * c.x + f.v * c.y) * h);
            uv.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
    }
    auto mesh = std::make_shared<engine::Mesh>("Cube");
    mesh->SetVertices(vertices);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
    return mesh;
}

std::shared_ptr<engine::Mesh> MakeQuad() {
    auto mesh = std::make_shared<engine::Mesh>("Quad");
    // Seen from -z: a (-1,-1), b (-1,1), c (1,1), d (1,-1); Cross(b - a, c - a) = -z.
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

}  // namespace physics_test
