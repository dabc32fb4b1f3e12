/*
 * Builds a repeatable test stone from a seed. RandomShape draws the parameters, MakePoint turns
 * cube-grid coordinates into a position and normal, and MakeStone walks the six cube faces,
 * collects triangles per submesh, then fixes their winding and flattens them into vertex arrays.
 * Each position depends only on the shape and the integer coordinates, which is what lets faces
 * meet without gaps.
 */
#include "cutting/testing/stone_mesh.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace cutting::testing {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Describes the surface as one radius per direction, so a ray from the origin crosses it once. The
// outward tests below rely on this.
struct Shape {
    Vector3 axes;                   // ellipsoid semi-axes
    Quaternion rotation;
    std::array<Vector3, 4> waves;   // bump wave vectors
    std::array<float, 4> phases;
    float amplitude;

    // Surface point in direction `d` (unit).
    Vector3 Point(Vector3 d) const {
        const float ex = d.x / axes.x, ey = d.y / axes.y, ez = d.z / axes.z;
        // Solves for the length at which d reaches the ellipsoid: with d = (1, 0, 0) and axes.x =
        // 1.25, ex is 0.8 and r is 1.25.
        float r = 1.0f / std::sqrt(ex * ex + ey * ey + ez * ez);
        float bump = 0.0f;
        for (std::size_t k = 0; k < waves.size(); ++k) bump += std::cos(Vector3::Dot(waves[k], d) + phases[k]);
        // Four cosines sum to -4..4, so the factor 0.25 keeps the relative change within the
        // amplitude: 0.06 scales the radius by 0.94 to 1.06.
        r *= 1.0f + amplitude * 0.25f * bump;
        return rotation * (d * r);
    }
};

// The generator is consumed in sequence, so adding, removing or moving a draw changes the stone
// that a given seed yields.
Shape RandomShape(std::uint32_t seed, float amplitude) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> axis(0.75f, 1.25f), unit(-1.0f, 1.0f), angle(0.0f, 360.0f);
    Shape s;
    s.axes = {axis(rng), axis(rng), axis(rng)};
    s.rotation = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
    for (std::size_t k = 0; k < s.waves.size(); ++k) {
        // With length 2 and a unit d, the dot product stays in -2..2 radians, less than one full
        // wave across the stone, which keeps the bumps broad.
        s.waves[k] = Vector3{unit(rng), unit(rng), unit(rng)}.Normalized() * 2.0f;
        s.phases[k] = angle(rng) * engine::Deg2Rad;
    }
    s.amplitude = amplitude;
    return s;
}

// Direction of cube-grid point (i, j, k), each 0..s, on the cube surface.
Vector3 Direction(int i, int j, int k, int s) {
    // Centres the grid on the origin: for s = 10, index 0 becomes -5 and 10 becomes 5. Callers
    // hold one coordinate at 0 or s, so the vector is never zero when normalized.
    const float h = 0.5f * static_cast<float>(s);
    return Vector3{static_cast<float>(i) - h, static_cast<float>(j) - h, static_cast<float>(k) - h}.Normalized();
}

struct GridPoint {
    Vector3 position, normal;
};

// Position and smooth normal from the integer cube coordinates only, so a
// point shared by two faces gets the same bits from both.
GridPoint MakePoint(const Shape& shape, int i, int j, int k, int s) {
    const Vector3 d = Direction(i, j, k, s);
    const Vector3 p = shape.Point(d);
    // Normal from two nearby points on the surface, in tangent directions
    // chosen from d alone.
    const Vector3 helper = std::fabs(d.x) < 0.9f ? Vector3::right() : Vector3::up();
    // The helper must not be parallel to d or this cross product vanishes. Once |d.x| reaches 0.9,
    // |d.y| is at most about 0.44, so the up vector is a good choice there.
    const Vector3 t1 = Vector3::Cross(d, helper).Normalized();
    const Vector3 t2 = Vector3::Cross(d, t1);
    const float e = 1e-3f;
    const Vector3 a = shape.Point((d + t1 * e).Normalized());
    const Vector3 b = shape.Point((d + t2 * e).Normalized());
    Vector3 n = Vector3::Cross(a - p, b - p).Normalized();
    // The sign of the cross product depends on the tangents chosen, so the normal is flipped if it
    // points inward. d is rotated first because p and n are already in rotated space.
    if (Vector3::Dot(n, shape.rotation * d) < 0.0f) n = -n;
    return {p, n};
}

}  // namespace

// Inverts 12 s^2 and rounds to the nearest size: 1200 gives 10, while 1000 gives 9 and thus 972
// triangles. Small or zero counts give 1.
int GridSizeFor(int triangles) {
    const int s = static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 12.0)));
    return s < 1 ? 1 : s;
}

std::shared_ptr<engine::Mesh> MakeStone(const StoneOptions& options) {
    const int s = options.gridSize < 1 ? 1 : options.gridSize;
    const Shape shape = RandomShape(options.seed, options.bumpAmplitude);

    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<int> sub0, sub1;
    // Six faces of s * s cells with two triangles each; s = 10 makes 1200 triangles and 3600
    // vertices.
    const std::size_t triangles = 12u * static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
    vertices.reserve(3 * triangles);
    normals.reserve(3 * triangles);
    uvs.reserve(3 * triangles);

    // Faces in order -x, +x, -y, +y, -z, +z; (a, b) run over the face grid.
    struct Corner {
        GridPoint g;
        Vector2 uv;
    };
    // Holds two neighbouring grid lines, so each point of a face is computed once though up to six
    // triangles use it.
    std::vector<Corner> row0(static_cast<std::size_t>(s) + 1), row1(static_cast<std::size_t>(s) + 1);
    std::vector<std::array<Corner, 3>> faceTriangles[2];
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        // Even faces lie at coordinate 0 and odd ones at s: face 5 has axis 2 and fixed s, which
        // is +z.
        const int fixed = (face % 2) ? s : 0;
        auto corner = [&](int a, int b) {
            int c[3];
            c[axis] = fixed;
            c[(axis + 1) % 3] = a;
            c[(axis + 2) % 3] = b;
            return Corner{MakePoint(shape, c[0], c[1], c[2], s),
                          Vector2{static_cast<float>(a) / s, static_cast<float>(b) / s}};
        };
        auto& out = faceTriangles[options.secondSubmesh && face == 5 ? 1 : 0];
        for (int b = 0; b <= s; ++b) row0[static_cast<std::size_t>(b)] = corner(0, b);
        for (int a = 0; a < s; ++a) {
            for (int b = 0; b <= s; ++b) row1[static_cast<std::size_t>(b)] = corner(a + 1, b);
            for (int b = 0; b < s; ++b) {
                const Corner& c00 = row0[static_cast<std::size_t>(b)];
                const Corner& c01 = row0[static_cast<std::size_t>(b) + 1];
                const Corner& c10 = row1[static_cast<std::size_t>(b)];
                const Corner& c11 = row1[static_cast<std::size_t>(b) + 1];
                // Alternate the diagonal so the stone has no preferred direction.
                if ((a + b) % 2 == 0) {
                    out.push_back({c00, c10, c11});
                    out.push_back({c00, c11, c01});
                } else {
                    out.push_back({c00, c10, c01});
                    out.push_back({c10, c11, c01});
                }
            }
            // The far line becomes the near line of the next step; row1 is then overwritten.
            std::swap(row0, row1);
        }
    }
    for (int sub = 0; sub < 2; ++sub) {
        auto& indices = sub == 0 ? sub0 : sub1;
        // Taken by value, because the winding step below may swap corners.
        for (auto tri : faceTriangles[sub]) {
            const Vector3 centroid = (tri[0].g.position + tri[1].g.position + tri[2].g.position) / 3.0f;
            const Vector3 facing = Vector3::Cross(tri[1].g.position - tri[0].g.position,
                                                  tri[2].g.position - tri[0].g.position);
            // The same (a, b) order winds opposite faces in opposite senses, so each triangle is
            // tested against its centroid as seen from the origin and turned outward if needed.
            if (Vector3::Dot(facing, centroid) < 0.0f) std::swap(tri[1], tri[2]);
            for (const Corner& c : tri) {
                // Every corner gets its own vertex, and the index is the size before the push.
                // Indices therefore run on from submesh 0 into submesh 1.
                indices.push_back(static_cast<int>(vertices.size()));
                vertices.push_back(c.g.position);
                normals.push_back(c.g.normal);
                uvs.push_back(c.uv);
            }
        }
    }

    auto mesh = std::make_shared<engine::Mesh>("Stone");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    // Both submeshes exist even when secondSubmesh is off; the second is then empty.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(sub0), 0);
    mesh->SetTriangles(std::move(sub1), 1);
    return mesh;
}

}  // namespace cutting::testing
