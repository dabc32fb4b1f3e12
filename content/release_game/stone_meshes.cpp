/*
 * Builds the meshes of stones and props in code and measures them. Gems, shells, boxes and
 * cylinders pass their triangles through one flat builder, which drops slivers and settles the
 * winding; tubes make their own indexed vertices. Gems and shells get their texture coordinates in
 * a later pass over the collected triangles, which has to run before the builder is emptied into a
 * mesh. The coverage function reads a finished mesh's texture coordinates back and marks the mask
 * pixels they use.
 */
#include "content/release_game/stone_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content::release_game {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

// Triangles collected with their own vertices, face normals and texture
// coordinates, each wound so that it faces along a given outward hint.
struct FlatBuilder {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> indices;

    // The hint needs only to lie on the outer side of the face, not to be its normal. For a =
    // (0,0,0), b = (1,0,0), c = (0,1,0) and outward (0,0,-1) the cross product is (0,0,1), so b
    // and c change places, their texture coordinates with them, and the normal becomes (0,0,-1).
    void Add(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector2 ua = {}, Vector2 ub = {}, Vector2 uc = {}) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (n.SqrMagnitude() < 1e-14f) return;  // degenerate
        if (Vector3::Dot(n, outward) < 0) {
            std::swap(b, c);
            std::swap(ub, uc);
            n = -n;
        }
        n = n.Normalized();
        const int base = static_cast<int>(vertices.size());
        for (Vector3 p : {a, b, c}) {
            vertices.push_back(p);
            normals.push_back(n);
        }
        uv.push_back(ua);
        uv.push_back(ub);
        uv.push_back(uc);
        for (int i = 0; i < 3; ++i) indices.push_back(base + i);
    }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
        Add(a, b, c, outward);
        Add(a, c, d, outward);
    }

    // Moves the arrays out, so a builder serves for one mesh. Two submeshes are declared, but only
    // submesh 0 gets triangles.
    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uv));
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles(std::move(indices), 0);
        return mesh;
    }
};

Vector2 Centroid(const std::vector<Vector2>& o) {
    Vector2 c;
    for (Vector2 p : o) c += p;
    return c / static_cast<float>(o.size());
}

// Outward normal of the outline edge i -> i + 1 (counter-clockwise outline).
Vector3 EdgeNormal(const std::vector<Vector2>& o, std::size_t i) {
    const Vector2 a = o[i], b = o[(i + 1) % o.size()];
    // Turns the edge a quarter turn clockwise: a bottom edge from (0,0) to (1,0) gives (0,-1),
    // away from the shape. A clockwise outline would give inward normals.
    return Vector3{b.y - a.y, -(b.x - a.x), 0}.Normalized();
}

// A faceted brilliant: table, two crown tiers, girdle band, two pavilion
// tiers and the culet; the crown faces -z (the camera).
void AddBrilliant(FlatBuilder& b, const std::vector<Vector2>& outline) {
    const float girdle = 0.035f, crown = 0.26f, pavilion = 0.5f;
    const Vector2 c = Centroid(outline);
    // Each ring is the outline scaled about its centroid, point for point, so index i matches from
    // ring to ring and neighbouring tiers share exact corners. The table fans out from the
    // centroid, which must therefore see the whole outline.
    auto ring = [&](float scale, float z) {
        std::vector<Vector3> r;
        for (Vector2 p : outline) {
            const Vector2 q = c + (p - c) * scale;
            r.push_back({q.x, q.y, z});
        }
        return r;
    };
    // From front to back the levels are z = -0.295 for the table, -0.178, then -0.035 and 0.035
    // for the girdle, 0.285, and 0.535 for the culet.
    const std::vector<Vector3> table = ring(0.58f, -girdle - crown);
    const std::vector<Vector3> bezel = ring(0.84f, -girdle - crown * 0.55f);
    const std::vector<Vector3> top = ring(1.0f, -girdle), bottom = ring(1.0f, girdle);
    const std::vector<Vector3> lower = ring(0.58f, girdle + pavilion * 0.5f);
    const Vector3 culet{c.x, c.y, girdle + pavilion}, tableCentre{c.x, c.y, -girdle - crown};
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vector3 side = EdgeNormal(outline, i);
        b.Add(tableCentre, table[i], table[j], {0, 0, -1});
        b.Quad(bezel[i], bezel[j], table[j], table[i], side * 0.6f + Vector3{0, 0, -1});
        b.Quad(top[i], top[j], bezel[j], bezel[i], side + Vector3{0, 0, -0.5f});
        b.Quad(top[i], top[j], bottom[j], bottom[i], side);
        b.Quad(bottom[i], bottom[j], lower[j], lower[i], side + Vector3{0, 0, 0.6f});
        b.Add(lower[i], lower[j], culet, side * 0.6f + Vector3{0, 0, 1});
    }
}

// An octagonal rod along x with pyramid ends. Its section is a regular
// octagon with flats up, down, front and back, so a quarter turn about x
// leaves it as it was.
void AddBaguette(FlatBuilder& b) {
    const float halfLength = 0.52f, tip = 0.78f, apothem = 0.40f;
    // The corners lie farther out than the flats, at 0.40 / cos(22.5 degrees), about 0.433.
    // Starting at 22.5 degrees puts the first and last corners on either side of +y, which makes
    // that flat level.
    const float radius = apothem / std::cos(kPi / 8);
    std::vector<Vector2> section;  // (y, z)
    for (int k = 0; k < 8; ++k) {
        const float a = kPi / 8 + kPi / 4 * static_cast<float>(k);
        section.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    for (int k = 0; k < 8; ++k) {
        const Vector2 p = section[static_cast<std::size_t>(k)], q = section[static_cast<std::size_t>((k + 1) % 8)];
        const Vector3 out{0, (p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f};
        const Vector3 r0{-halfLength, p.x, p.y}, r1{halfLength, p.x, p.y}, s0{-halfLength, q.x, q.y}, s1{halfLength, q.x, q.y};
        b.Quad(r0, r1, s1, s0, out);
        b.Add(r1, s1, {tip, 0, 0}, out + Vector3{1, 0, 0});
        b.Add(r0, s0, {-tip, 0, 0}, out + Vector3{-1, 0, 0});
    }
}

// Texture coordinates of a gem as shown: front faces on the left half, back
// faces on the right half, each projected along z onto its half.
void LayOutGemTexture(FlatBuilder& b, engine::Quaternion shown) {
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    for (Vector3 p : b.vertices) {
        const Vector3 s = shown * p;
        min = {std::min(min.x, s.x), std::min(min.y, s.y)};
        max = {std::max(max.x, s.x), std::max(max.y, s.y)};
    }
    const float pad = 0.02f;
    for (std::size_t t = 0; t + 2 < b.vertices.size(); t += 3) {
        const Vector3 n = shown * b.normals[t];
        // A triangle goes to one half as a whole, by its single normal, so none is stretched
        // across the middle. Faces exactly edge-on count as front.
        const bool front = n.z <= 0;
        for (std::size_t k = t; k < t + 3; ++k) {
            const Vector3 s = shown * b.vertices[k];
            float u = (s.x - min.x) / std::max(max.x - min.x, 1e-6f);
            const float v = (s.y - min.y) / std::max(max.y - min.y, 1e-6f);
            // The back half is seen mirrored; mirror it back so the halves match.
            if (!front) u = 1 - u;
            // Front faces land in 0.02 to 0.48 and back faces in 0.52 to 0.98, with a gap between
            // the halves. A point a quarter of the way from the left gets u = 0.135 in front; at
            // the back it is mirrored to 0.75 and gets 0.865.
            u = pad + u * (0.5f - 2 * pad) + (front ? 0.0f : 0.5f);
            b.uv[k] = {u, pad + v * (1 - 2 * pad)};
        }
    }
}

// Depends only on its arguments, so a point met again from another face gets the same value. The
// casts turn negative coordinates into unsigned numbers, whose overflow is well defined.
std::uint32_t Hash(int a, int b, int c, unsigned seed) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                      static_cast<std::uint32_t>(c) * 83492791u ^ (seed * 2654435761u);
    h ^= h >> 13;
    h *= 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

std::shared_ptr<Mesh> MakeGemMesh(const ContourShape& shape, engine::Quaternion shown) {
    FlatBuilder b;
    if (shape.body == GemBody::Baguette) AddBaguette(b);
    else AddBrilliant(b, shape.outline);
    LayOutGemTexture(b, shown);
    return b.Build(("Gem_" + shape.key).c_str());
}

std::shared_ptr<Mesh> MakeShellMesh(unsigned seed) {
    // A cube-sphere: each cube face carries an s x s grid whose points are
    // computed from their integer cube coordinates, so points shared by
    // neighbouring triangles (also across faces) are bit-equal and the shell
    // is closed. The radius of every point gets a bump of its own.
    constexpr int s = 5;
    // The coordinates are odd integers from -5 to 5 and one of them is always 5 or -5, so the
    // vector is never zero. The radius comes out between 0.93 and 1.
    auto point = [seed](int i, int j, int k) {
        const Vector3 d = Vector3{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)}.Normalized();
        const float bump = 0.93f + 0.07f * static_cast<float>(Hash(i, j, k, seed) & 0xFFFF) / 65535.0f;
        return d * bump;
    };
    FlatBuilder b;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2)
            for (int u = -s; u < s; u += 2)
                for (int v = -s; v < s; v += 2) {
                    // Steps of 2 from -5 to 5 give five cells a side. The free axes follow the
                    // fixed one in cyclic order: with y fixed, u runs along z and v along x.
                    auto at = [&](int du, int dv) {
                        int c[3];
                        c[axis] = sign * s;
                        c[(axis + 1) % 3] = u + du;
                        c[(axis + 2) % 3] = v + dv;
                        return point(c[0], c[1], c[2]);
                    };
                    const Vector3 p00 = at(0, 0), p10 = at(2, 0), p11 = at(2, 2), p01 = at(0, 2);
                    const Vector3 out = (p00 + p10 + p11 + p01) * 0.25f;
                    b.Add(p00, p10, p11, out);
                    b.Add(p00, p11, p01, out);
                }
    // Stretch to the shell's box exactly.
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    for (Vector3 p : b.vertices) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    const Vector3 centre = (min + max) * 0.5f, size = max - min;
    // An extent of 1.8 would be scaled by about 1.44 in x, to 2.6, and by about 0.87 in z, to
    // 1.56. Copies of a shared point go through the same arithmetic and stay equal, so the shell
    // stays closed.
    const Vector3 k{kShellSize.x / size.x, kShellSize.y / size.y, kShellSize.z / size.z};
    for (Vector3& p : b.vertices) p = {(p.x - centre.x) * k.x, (p.y - centre.y) * k.y, (p.z - centre.z) * k.z};
    // Uneven scaling tilts the facets, so the builder's normals no longer fit and are taken anew
    // from the corners. The factors are positive, which keeps the winding outward.
    for (std::size_t t = 0; t + 2 < b.vertices.size(); t += 3) {
        const Vector3 n = Vector3::Cross(b.vertices[t + 1] - b.vertices[t], b.vertices[t + 2] - b.vertices[t]).Normalized();
        for (std::size_t q = t; q < t + 3; ++q) b.normals[q] = n;
        // Each facet takes the tiling frost from the plane it faces most
        // (a box projection): no texture coordinate wraps round the stone,
        // so there is no seam, and neighbouring facets that face different
        // ways get different patches of grain, as chipped stone does.
        const Vector3 a{std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
        for (std::size_t q = t; q < t + 3; ++q) {
            const Vector3 p = b.vertices[q] * kShellTextureTiles;
            // Leaves out the axis the facet faces most; ties go to x, then y. The coordinates run
            // outside 0 to 1, so the texture has to repeat.
            const Vector2 uv = a.x >= a.y && a.x >= a.z ? Vector2{p.z, p.y} : a.y >= a.z ? Vector2{p.x, p.z} : Vector2{p.x, p.y};
            b.uv[q] = uv + Vector2{0.37f * static_cast<float>(n.x > 0), 0.61f * static_cast<float>(n.y > 0)};
        }
    }
    return b.Build("RoughStone");
}

std::shared_ptr<Mesh> MakeBoxMesh(Vector3 size, Vector2 uvScale) {
    FlatBuilder b;
    const Vector3 h = size * 0.5f;
    const Vector3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : faces) {
        const Vector3 u = n.x != 0 ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
        const Vector3 v = Vector3::Cross(n, u);
        auto corner = [&](float su, float sv) {
            const Vector3 p = n + u * su + v * sv;
            return Vector3{p.x * h.x, p.y * h.y, p.z * h.z};
        };
        // Repeats follow the face's size, so the grain keeps its scale on boxes of any
        // proportions: for size (2, 1, 4) and scale 1 the +x face gets 4 by 1.
        const float du = std::fabs(Vector3::Dot(u, size)) * uvScale.x, dv = std::fabs(Vector3::Dot(v, size)) * uvScale.y;
        b.Add(corner(-1, -1), corner(1, -1), corner(1, 1), n, {0, 0}, {du, 0}, {du, dv});
        b.Add(corner(-1, -1), corner(1, 1), corner(-1, 1), n, {0, 0}, {du, dv}, {0, dv});
    }
    return b.Build("Box");
}

// Each segment adds a side quad and a slice of both caps. No vertices are shared, so the last
// segment's u can end at 1 instead of returning to 0, and the texture goes round once.
std::shared_ptr<Mesh> MakeCylinderMesh(float radius, float height, int segments) {
    FlatBuilder b;
    const float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)}, p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        const Vector3 out = (p0 + p1) * 0.5f;
        const float u0 = static_cast<float>(i) / static_cast<float>(segments), u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        b.Add(p0 + Vector3{0, -h, 0}, p1 + Vector3{0, -h, 0}, p1 + Vector3{0, h, 0}, out, {u0, 0}, {u1, 0}, {u1, 1});
        b.Add(p0 + Vector3{0, -h, 0}, p1 + Vector3{0, h, 0}, p0 + Vector3{0, h, 0}, out, {u0, 0}, {u1, 1}, {u0, 1});
        b.Add({0, h, 0}, p0 + Vector3{0, h, 0}, p1 + Vector3{0, h, 0}, {0, 1, 0});
        b.Add({0, -h, 0}, p0 + Vector3{0, -h, 0}, p1 + Vector3{0, -h, 0}, {0, -1, 0});
    }
    // Smooth sides: average the normals of each side column by position.
    auto mesh = b.Build("Cylinder");
    // Side normals have y = 0 and cap normals y = 1 or -1, so 0.5 tells them apart. A side
    // vertex's direction from the axis is the same for both facets that meet there, which hides
    // the edge between them; the cap rims stay sharp.
    std::vector<Vector3> normals = mesh->normals();
    const auto& vertices = mesh->vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (std::fabs(normals[i].y) < 0.5f) normals[i] = Vector3{vertices[i].x, 0, vertices[i].z}.Normalized();
    mesh->SetNormals(std::move(normals));
    return mesh;
}

std::shared_ptr<Mesh> MakeTubeMesh(const std::vector<Vector3>& path, float radius, bool closed, int sides) {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> indices;
    const std::size_t n = path.size();
    if (n < 2) return std::make_shared<Mesh>("Tube");
    // A frame at every path point: the tangent, and two axes across it kept
    // from turning (each one the last one made perpendicular again).
    Vector3 prevSide;
    for (std::size_t i = 0; i < n; ++i) {
        // The tangent runs from the previous point to the next, and an end of an open path stands
        // in for its missing neighbour. The two must differ, or there is no direction.
        const Vector3 next = closed || i + 1 < n ? path[(i + 1) % n] : path[i];
        const Vector3 prev = closed || i > 0 ? path[(i + n - 1) % n] : path[i];
        const Vector3 t = (next - prev).Normalized();
        // The first side axis is built from y, or from x when the tube starts almost along y and
        // that cross product would nearly vanish.
        Vector3 side = i == 0 ? Vector3::Cross(t, std::fabs(t.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0})
                              : prevSide - t * Vector3::Dot(prevSide, t);
        side = side.Normalized();
        prevSide = side;
        const Vector3 other = Vector3::Cross(t, side).Normalized();
        // One vertex more than there are sides: the last lies where the first does but carries u =
        // 1, so the texture doesn't run backwards over the last quad.
        for (int k = 0; k <= sides; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
            const Vector3 d = side * std::cos(a) + other * std::sin(a);
            vertices.push_back(path[i] + d * radius);
            normals.push_back(d);
            uv.push_back({static_cast<float>(k) / static_cast<float>(sides), static_cast<float>(i) / static_cast<float>(n)});
        }
    }
    const int ring = sides + 1;
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // With 10 sides a ring holds 11 vertices, so segment 2, side 3 joins a = 25, b = 26, c =
        // 37 and d = 36. On a closed path the last segment wraps to ring 0.
        const int r0 = static_cast<int>(i) * ring, r1 = static_cast<int>((i + 1) % n) * ring;
        for (int k = 0; k < sides; ++k) {
            const int a = r0 + k, b = r0 + k + 1, c = r1 + k + 1, d = r1 + k;
            // Wound clockwise seen from outside.
            const Vector3 out = normals[static_cast<std::size_t>(a)];
            const Vector3 cr = Vector3::Cross(vertices[static_cast<std::size_t>(b)] - vertices[static_cast<std::size_t>(a)],
                                              vertices[static_cast<std::size_t>(c)] - vertices[static_cast<std::size_t>(a)]);
            if (Vector3::Dot(cr, out) >= 0) indices.insert(indices.end(), {a, b, c, a, c, d});
            else indices.insert(indices.end(), {a, c, b, a, d, c});
        }
    }
    auto mesh = std::make_shared<Mesh>("Tube");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(indices), 0);
    return mesh;
}

// For kShellSize this is about 15.44. It grows with the square of the size, so halving every side
// divides it by four.
float SizeMeasure(Vector3 boxSize) { return boxSize.SqrMagnitude(); }
float SizeMeasure(const Mesh& mesh) { return SizeMeasure(mesh.bounds().size()); }

// Draws each triangle into the mask by its texture coordinates, not its position. One corner's
// normal stands for the whole face, so the mesh has to be flat shaded.
std::vector<bool> VisibleCoverage(const Mesh& mesh, engine::Quaternion shown, int width, int height) {
    std::vector<bool> covered(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    const auto& uv = mesh.uv();
    const auto& normals = mesh.normals();
    const std::vector<int> tris = mesh.GetAllTriangles();
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const int ia = tris[t], ib = tris[t + 1], ic = tris[t + 2];
        const Vector3 n = shown * normals[static_cast<std::size_t>(ia)];
        if (std::fabs(n.y) > 0.85f) continue;  // faces up or down: a spinning stone never shows them
        const Vector2 a{uv[static_cast<std::size_t>(ia)].x * width, uv[static_cast<std::size_t>(ia)].y * height};
        const Vector2 b{uv[static_cast<std::size_t>(ib)].x * width, uv[static_cast<std::size_t>(ib)].y * height};
        const Vector2 c{uv[static_cast<std::size_t>(ic)].x * width, uv[static_cast<std::size_t>(ic)].y * height};
        // Twice the signed area in pixels. Faces that a projected layout has flattened to a line
        // are skipped, which also avoids dividing by zero below.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Dividing by the signed area makes the weights positive inside for either
                // winding. With corners (0,0), (4,0) and (0,4), pixel (1,1) has its centre at
                // (1.5,1.5) and gets 0.25, 0.375 and 0.375, so it is covered. A centre exactly on
                // an edge counts too.
                const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = true;
            }
    }
    return covered;
}

}  // namespace content::release_game
