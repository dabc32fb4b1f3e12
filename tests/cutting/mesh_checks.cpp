/*
 * Builds small meshes of known shape and measures meshes by how their triangles join and how much
 * area they cover. The builders give every triangle its own three vertices, so neighbouring
 * triangles share no indices. CheckClosed therefore first welds corners by position, then counts
 * each edge by direction, and finally pairs the two directions to sort edges into good, bad and
 * misoriented.
 */
#include "mesh_checks.h"

#include <bit>
#include <unordered_map>

namespace cutting::test {

std::shared_ptr<engine::Mesh> MakeBox(Vector3 lo, Vector3 hi) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> idx;
    // Bits 0, 1 and 2 of the id choose the high end of x, y and z: id 5 (binary 101) is (hi.x,
    // lo.y, hi.z).
    auto corner = [&](int i) {
        return Vector3{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    };
    // Each face: four corner ids in order around it.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const Vector3 centre = (lo + hi) * 0.5f;
    for (const auto& f : faces) {
        const Vector3 q[4] = {corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3])};
        const Vector2 t[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& tri : tris) {
            Vector3 a = q[tri[0]], b = q[tri[1]], c = q[tri[2]];
            Vector2 ta = t[tri[0]], tb = t[tri[1]], tc = t[tri[2]];
            Vector3 facing = Vector3::Cross(b - a, c - a);
            // The face table does not promise a winding, so a triangle facing the box centre is
            // turned round. Face {0, 2, 6, 4} lies at lo.x but its cross product points to +x, so
            // b and c swap. Their texture coordinates must swap too, or they would end up on the
            // wrong corners.
            if (Vector3::Dot(facing, (a + b + c) / 3.0f - centre) < 0) {
                std::swap(b, c);
                std::swap(tb, tc);
                facing = -facing;
            }
            const Vector3 fn = facing.Normalized();
            for (auto [p, tp] : {std::pair{a, ta}, std::pair{b, tb}, std::pair{c, tc}}) {
                // Taken before the push, so the size is the index of the vertex about to be added.
                idx.push_back(static_cast<int>(v.size()));
                v.push_back(p);
                n.push_back(fn);
                uv.push_back(tp);
            }
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("Box");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(idx), 0);
    return mesh;
}

std::shared_ptr<engine::Mesh> MakeTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
    auto mesh = std::make_shared<engine::Mesh>("Triangle");
    mesh->SetVertices({a, b, c});
    mesh->SetNormals({normal, normal, normal});
    mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}});
    mesh->SetTriangles({0, 1, 2}, 0);
    return mesh;
}

namespace {
struct Key {
    std::uint32_t x, y, z;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return (static_cast<std::size_t>(k.x) * 73856093u) ^ (static_cast<std::size_t>(k.y) * 19349663u) ^
               (static_cast<std::size_t>(k.z) * 83492791u);
    }
};
Key KeyOf(Vector3 p) {
    // 0.0 and -0.0 compare equal but differ in their bits; mapping both to 0 lets them weld.
    auto bits = [](float f) { return f == 0.0f ? 0u : std::bit_cast<std::uint32_t>(f); };
    return {bits(p.x), bits(p.y), bits(p.z)};
}
}  // namespace

ClosedReport CheckClosed(const engine::Mesh& mesh) {
    std::unordered_map<Key, int, KeyHash> ids;
    // A known position returns its existing id; a new one gets the next number, counting from 0.
    auto id = [&](Vector3 p) { return ids.try_emplace(KeyOf(p), static_cast<int>(ids.size())).first->second; };
    std::map<std::pair<int, int>, int> directed;
    ClosedReport report;
    const auto& v = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const int a = id(v[t[i]]), b = id(v[t[i + 1]]), c = id(v[t[i + 2]]);
            if (a == b || b == c || a == c) {
                ++report.degenerate;
                continue;
            }
            // In a closed surface with consistent winding, two neighbours run along their common
            // edge in opposite directions, so each direction is counted once.
            ++directed[{a, b}];
            ++directed[{b, c}];
            ++directed[{c, a}];
        }
    }
    for (const auto& [edge, count] : directed) {
        const auto [a, b] = edge;
        auto reverse = directed.find({b, a});
        const int back = reverse == directed.end() ? 0 : reverse->second;
        // An edge used both ways appears twice in the map and is counted where a < b. An edge used
        // one way only is counted whatever its order.
        if (a > b && back > 0) continue;  // counted from the other direction
        ++report.edges;
        // Counts 1 and 0 mean an open edge, 2 and 1 an overused one: both are bad. Counts 2 and 0
        // have the right total but the same direction, so they are misoriented.
        if (count + back != 2) ++report.badEdges;
        else if (count != 1 || back != 1) ++report.misoriented;
    }
    return report;
}

float Area(const engine::Mesh& mesh, int submesh) {
    float area = 0;
    const auto& v = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        if (submesh >= 0 && s != submesh) continue;
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // Half the length of the cross product is the triangle's area, whatever its winding.
            area += 0.5f * Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).Magnitude();
        }
    }
    return area;
}

}  // namespace cutting::test
