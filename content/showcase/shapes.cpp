/*
 * Generates the gem, torus, table and quad meshes from a few dimensions. The gem goes through
 * FlatBuilder, which gives each triangle its own vertices and one normal; the others share
 * vertices between triangles and write their normals directly. Triangles may be listed in either
 * winding, because each is then tested against a point on its inner side and flipped if it faces
 * that point. The result is right only if that point really lies behind the triangle, so every
 * generator chooses it to suit its shape.
 */
#include "content/showcase/shapes.h"

#include <cmath>

namespace content {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTableTexelsPerUnit = 0.3f;  // texture repeats every 1 / 0.3 units on the table top

// Builds flat-shaded triangles: each gets three vertices and its face normal.
struct FlatBuilder {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> indices;
    float uvScale = 1.0f;

    // The corners may come in any order: inside decides which way the facet faces, and normal and
    // winding are turned together so they keep agreeing.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        // A triangle with almost no area has no usable normal, so it is dropped. The mesh can
        // therefore hold fewer triangles than were asked for.
        if (n.SqrMagnitude() < 1e-14f) return;
        const Vector3 centre = (a + b + c) / 3.0f;
        if (Vector3::Dot(n, centre - inside) < 0) {
            std::swap(b, c);
            n = -n;
        }
        n = n.Normalized();
        for (const Vector3& p : {a, b, c}) {
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(p);
            normals.push_back(n);
            // Seen from above: the gem's top view fills the texture.
            uv.push_back({p.x * uvScale + 0.5f, p.z * uvScale + 0.5f});
        }
    }
    // Moves the arrays into the mesh and leaves the builder spent, so call it once, last.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uv));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

// Lifts a contour point into space: its second coordinate becomes z, and scale shrinks it toward
// the y axis.
Vector3 At(Vector2 p, float scale, float y) { return {p.x * scale, y, p.y * scale}; }

// The point halfway round the contour between i and i+1, pushed out to the
// outline (for the staggered facet rings).
Vector2 Between(const std::vector<Vector2>& c, std::size_t i) {
    // The modulo joins the last point to the first, so the closing edge has a midpoint too.
    const Vector2 a = c[i], b = c[(i + 1) % c.size()];
    return (a + b) * 0.5f;
}

}  // namespace

std::vector<Vector2> RoundContour(int sides, float radius) {
    std::vector<Vector2> out;
    // Fewer than three points enclose no area. The first point is not repeated at the end; users
    // of the contour wrap round themselves. For 4 sides and radius 1 the points are (1, 0), (0,
    // 1), (-1, 0) and (0, -1), give or take rounding.
    sides = std::max(3, sides);
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

// Flips a triangle by swapping its last two indices in place. Vertices and normals stay as they
// are, so the caller must supply normals that already point outward.
void OrientAwayFrom(const std::vector<Vector3>& v, std::vector<int>& idx, Vector3 inside) {
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 a = v[static_cast<std::size_t>(idx[t])], b = v[static_cast<std::size_t>(idx[t + 1])],
                      c = v[static_cast<std::size_t>(idx[t + 2])];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        if (Vector3::Dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(idx[t + 1], idx[t + 2]);
    }
}

std::shared_ptr<Mesh> MakeGemMesh(const std::vector<Vector2>& contour, const GemCut& cut) {
    FlatBuilder b;
    float extent = 0;
    for (Vector2 p : contour) extent = std::max(extent, p.Magnitude());
    // Maps the farthest contour point to the texture's edge: with an extent of 2 the scale is
    // 0.25, so x = 2 gives 1 and x = -2 gives 0. The check avoids dividing by zero for an empty
    // contour or one with all points at the origin.
    b.uvScale = extent > 0 ? 0.5f / extent : 1.0f;
    const std::size_t n = contour.size();
    // Too few points give an empty mesh, not a null pointer.
    if (n < 3) return b.Finish("Gem");

    // Heights are absolute and don't follow the contour's size, so a wider contour alone makes a
    // flatter gem. The default cut puts the table at 0.35, the girdle between 0.03 and -0.03, the
    // pavilion break at -0.381 and the culet at -0.81.
    const float top = cut.girdleHeight * 0.5f, bottom = -cut.girdleHeight * 0.5f;
    const float tableY = top + cut.crownHeight;
    const float breakY = bottom - cut.pavilionDepth * cut.pavilionBreak;
    const float culetY = bottom - cut.pavilionDepth;
    // Halfway between table and culet on the axis, the inner point for all facets. The contour
    // must surround the origin for this to hold.
    const Vector3 centre{0, (tableY + culetY) * 0.5f, 0};
    const Vector3 tableCentre{0, tableY, 0};
    // Staggered ring between girdle and table (star facets), and between
    // girdle and culet (lower girdle facets).
    const float crownMid = 0.5f * (1.0f + cut.tableScale);
    const float crownMidY = top + cut.crownHeight * 0.55f;
    // The default gives 0.595, where a straight line from girdle to culet would pass at 0.55. The
    // bulge keeps the lower facets from falling into one plane.
    const float pavilionMid = 1.0f - cut.pavilionBreak * 0.9f;

    // Each contour edge adds ten triangles: one for the table, four for the crown, two for the
    // girdle and three for the pavilion. Eight sides make 80 triangles and 240 vertices if none is
    // dropped.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vector2 gi = contour[i], gj = contour[j];
        const Vector2 mid = Between(contour, i);
        // Table facet: one fan around the centre.
        b.Triangle(tableCentre, At(gi, cut.tableScale, tableY), At(gj, cut.tableScale, tableY),
                   centre);
        // Crown: kite facets from the girdle to the table through a staggered ring.
        const Vector3 ti = At(gi, cut.tableScale, tableY), tj = At(gj, cut.tableScale, tableY);
        // Lies slightly outside the flat slope between girdle and table: about 0.79 against 0.75
        // with the default cut. On the slope itself the four crown triangles would merge into a
        // single flat face.
        const Vector3 m = At(mid, crownMid * 1.02f, crownMidY);
        const Vector3 ui = At(gi, 1.0f, top), uj = At(gj, 1.0f, top);
        b.Triangle(ti, tj, m, centre);       // star facet
        b.Triangle(ui, m, ti, centre);       // upper girdle facets
        b.Triangle(uj, tj, m, centre);
        b.Triangle(ui, uj, m, centre);
        // Girdle band.
        const Vector3 li = At(gi, 1.0f, bottom), lj = At(gj, 1.0f, bottom);
        b.Triangle(ui, uj, lj, centre);
        b.Triangle(ui, lj, li, centre);
        // Pavilion: lower girdle facets to a staggered ring, then mains to the culet.
        const Vector3 pm = At(mid, pavilionMid, breakY);
        const Vector3 culet{0, culetY, 0};
        b.Triangle(li, lj, pm, centre);
        b.Triangle(pm, culet, li, centre);
        b.Triangle(pm, lj, culet, centre);
    }
    return b.Finish("Gem");
}

std::shared_ptr<Mesh> MakeTorusMesh(float R, float r, int majorSegments, int minorSegments) {
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    std::vector<Vector3> v, nrm;
    std::vector<Vector2> uv;
    std::vector<int> idx;
    // Runs one step past the last segment to repeat the first ring, and the inner loop does the
    // same round the tube. The positions coincide but the texture coordinates are 0 and 1, so the
    // texture closes without running backward. The default 64 by 24 gives 65 * 25 = 1625 vertices.
    for (int i = 0; i <= majorSegments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(majorSegments);
        const float a = u * 2.0f * kPi;
        const Vector3 ring{std::cos(a), 0, std::sin(a)};
        for (int k = 0; k <= minorSegments; ++k) {
            const float w = static_cast<float>(k) / static_cast<float>(minorSegments);
            const float b = w * 2.0f * kPi;
            // ring and the y axis are perpendicular unit vectors, so n already has length 1 and
            // serves both as the normal and as the offset from the tube's centre line.
            const Vector3 n = ring * std::cos(b) + Vector3{0, std::sin(b), 0};
            v.push_back(ring * R + n * r);
            nrm.push_back(n);
            uv.push_back({u, w});
        }
    }
    const int stride = minorSegments + 1;
    for (int i = 0; i < majorSegments; ++i)
        for (int k = 0; k < minorSegments; ++k) {
            const int a = i * stride + k, b = a + stride, c = b + 1, d = a + 1;
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    // Each triangle faces away from the centre line of the tube nearest to it.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 p = (v[static_cast<std::size_t>(idx[t])] + v[static_cast<std::size_t>(idx[t + 1])] +
                           v[static_cast<std::size_t>(idx[t + 2])]) / 3.0f;
        // One inner point can't serve the whole ring: seen from the origin, the wall facing the
        // hole would be flipped the wrong way. Each triangle is tested against the nearest point
        // of the centre line instead.
        const Vector3 flat = Vector3{p.x, 0, p.z}.Normalized() * R;
        // OrientAwayFrom takes one inner point per call, so the three indices are copied out,
        // turned and written back.
        std::vector<int> tri(idx.begin() + static_cast<long>(t), idx.begin() + static_cast<long>(t) + 3);
        OrientAwayFrom(v, tri, flat);
        std::copy(tri.begin(), tri.end(), idx.begin() + static_cast<long>(t));
    }
    auto mesh = std::make_shared<Mesh>("Ring");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

std::shared_ptr<Mesh> MakeTableMesh(float radius, float thickness, int segments) {
    segments = std::max(8, segments);
    std::vector<Vector3> v, nrm;
    std::vector<Vector2> uv;
    std::vector<int> idx;
    // Top disc.
    v.push_back({0, 0, 0});
    nrm.push_back(Vector3::up());
    uv.push_back({0.0f, 0.0f});
    // At most half the thickness, so the curve always ends above the bottom edge. Radius 2 and
    // thickness 0.1 give 0.05; thickness 1 gives 0.2, limited by the radius.
    const float edge = std::min(thickness * 0.5f, radius * 0.1f);  // rounding of the rim
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 dir{std::cos(a), 0, std::sin(a)};
        v.push_back(dir * (radius - edge));
        nrm.push_back(Vector3::up());
        // Scaled by distance rather than fitted to the disc, so the pattern keeps its size on a
        // table of any radius.
        uv.push_back({dir.x * (radius - edge) * kTableTexelsPerUnit, dir.z * (radius - edge) * kTableTexelsPerUnit});
    }
    for (int i = 0; i < segments; ++i) idx.insert(idx.end(), {0, 1 + i, 2 + i});
    // Done while idx holds the disc alone: a point below the centre suits a flat top but not the
    // rim, which is collected in its own list.
    OrientAwayFrom(v, idx, {0, -1, 0});
    // Rounded rim: a quarter circle then a straight side, smooth normals.
    const int rimSteps = 6;
    // Rim vertices start after the disc's centre and its segments + 1 edge points, at 66 for 64
    // segments.
    const int base = static_cast<int>(v.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 dir{std::cos(a), 0, std::sin(a)};
        for (int k = 0; k <= rimSteps + 1; ++k) {
            Vector3 p, n;
            if (k <= rimSteps) {
                // The angle goes from straight up at k = 0 to straight out at k = 6. The first
                // normal matches the disc's and the last matches the side below, so the shading
                // shows no crease.
                const float t = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(rimSteps);
                n = dir * std::sin(t) + Vector3{0, std::cos(t), 0};
                p = dir * (radius - edge) + n * edge + Vector3{0, -edge, 0};
            } else {
                n = dir;
                // The last vertex of each column drops straight down to the bottom edge, which
                // makes 8 vertices per column.
                p = dir * radius + Vector3{0, -thickness, 0};
            }
            v.push_back(p);
            nrm.push_back(n);
            uv.push_back({static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(k) / (rimSteps + 1)});
        }
    }
    const int stride = rimSteps + 2;
    std::vector<int> rim;
    for (int i = 0; i < segments; ++i)
        for (int k = 0; k < stride - 1; ++k) {
            const int a = base + i * stride + k, b = a + stride, c = b + 1, d = a + 1;
            rim.insert(rim.end(), {a, b, c, a, c, d});
        }
    // Rim triangles face away from the table's axis (slightly below the top).
    for (std::size_t t = 0; t + 2 < rim.size(); t += 3) {
        const Vector3 p = v[static_cast<std::size_t>(rim[t])];
        std::vector<int> tri(rim.begin() + static_cast<long>(t), rim.begin() + static_cast<long>(t) + 3);
        // The inner point moves down with the triangle, staying on the axis a little below its
        // first corner, so it is behind both the curved and the straight parts.
        OrientAwayFrom(v, tri, Vector3{0, p.y - edge, 0});
        std::copy(tri.begin(), tri.end(), rim.begin() + static_cast<long>(t));
    }
    idx.insert(idx.end(), rim.begin(), rim.end());
    auto mesh = std::make_shared<Mesh>("Table");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

std::shared_ptr<Mesh> MakeQuadMesh(float w, float h) {
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}});
    mesh->SetNormals({Vector3::back(), Vector3::back(), Vector3::back(), Vector3::back()});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Listed facing +z; the call below turns both triangles. For a 2 by 2 quad the first has the
    // normal (0, 0, 4), which points toward the inner point at z = 1, so 0, 1, 2 becomes 0, 2, 1
    // and agrees with the backward normals.
    std::vector<int> idx{0, 1, 2, 0, 2, 3};
    OrientAwayFrom(mesh->vertices(), idx, {0, 0, 1});
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

}  // namespace content
