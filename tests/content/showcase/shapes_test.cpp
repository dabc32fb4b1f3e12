// The showcase's procedural meshes are closed where they should be and
// face outward (the renderer culls back faces).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "content/showcase/shapes.h"

namespace {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

// The mesh stores triangles as indices into its vertices. This gives the position of the i-th
// triangle corner, not of the i-th vertex.
Vector3 Corner(const Mesh& m, const std::vector<int>& idx, std::size_t i) {
    return m.vertices()[static_cast<std::size_t>(idx[i])];
}

// Every edge (by position) is used once in each direction: a closed,
// consistently wound surface.
bool ClosedAndConsistent(const Mesh& m) {
    using Key = std::tuple<long, long, long>;
    // Rounds a position to a grid of 1e-4, so vertices doubled for normals or a seam count as one
    // point: x = 0.80001 and x = 0.8 both give 8000.
    auto key = [](Vector3 p) {
        return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    const auto& idx = m.GetTriangles(0);
    // Counts directed edges. The modulo closes the triangle, giving corners 0-1, 1-2 and 2-0.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k) ++edges[{key(Corner(m, idx, t + k)), key(Corner(m, idx, t + (k + 1) % 3))}];
    // A hole leaves an edge without its reverse, and a triangle wound the wrong way repeats a
    // direction its neighbour already used, giving a count of 2. A mesh without triangles passes,
    // so the gem test first asserts that there are vertices.
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// Sums the signed volumes of the tetrahedra spanned by the origin and each triangle. For a closed
// surface the sum does not depend on where the origin lies, and its sign follows the winding, so
// it means something only together with ClosedAndConsistent.
float SignedVolume(const Mesh& m) {
    const auto& idx = m.GetTriangles(0);
    float v = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        v += Vector3::Dot(Corner(m, idx, t), Vector3::Cross(Corner(m, idx, t + 1), Corner(m, idx, t + 2))) / 6.0f;
    return v;
}

TEST(GemMesh, IsAClosedOutwardFacingSolidForAnyContour) {
    struct Case {
        const char* name;
        std::vector<Vector2> contour;
    };
    const Case cases[] = {
        {"round", content::RoundContour(16, 0.8f)},
        {"square", content::RoundContour(4, 1.0f)},
        {"oval", {{1.2f, 0}, {0.8f, 0.5f}, {0, 0.7f}, {-0.8f, 0.5f}, {-1.2f, 0}, {-0.8f, -0.5f}, {0, -0.7f}, {0.8f, -0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gem = content::MakeGemMesh(c.contour);
        ASSERT_GT(gem->vertexCount(), 0);
        EXPECT_TRUE(ClosedAndConsistent(*gem));
        // Faces whose cross(b - a, c - a) points outward enclose a positive volume.
        EXPECT_GT(SignedVolume(*gem), 0.0f);
        // Flat shaded: each corner carries its facet's normal, pointing outward.
        const auto& idx = gem->GetTriangles(0);
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3 a = Corner(*gem, idx, t), b = Corner(*gem, idx, t + 1), cc = Corner(*gem, idx, t + 2);
            const Vector3 face = Vector3::Cross(b - a, cc - a).Normalized();
            // For unit normals a dot product within 1e-3 of 1 allows about 2.6 degrees between
            // them.
            EXPECT_NEAR(Vector3::Dot(face, gem->normals()[static_cast<std::size_t>(idx[t])]), 1.0f, 1e-3f);
        }
        // Widest at the girdle, table on top, culet below.
        const engine::Bounds b = gem->bounds();
        // MakeGemMesh was given only a contour, so its heights are compared with a default GemCut.
        // They are measured from y = 0 in the middle of the girdle, hence the half girdle height
        // on both sides.
        const content::GemCut cut;
        EXPECT_NEAR(b.max().y, cut.girdleHeight * 0.5f + cut.crownHeight, 1e-4f);
        EXPECT_NEAR(b.min().y, -cut.girdleHeight * 0.5f - cut.pavilionDepth, 1e-4f);
    }
}

TEST(RingMesh, TorusFacesAwayFromItsTube) {
    const float R = 0.5f, r = 0.1f;
    auto ring = content::MakeTorusMesh(R, r, 32, 12);
    EXPECT_TRUE(ClosedAndConsistent(*ring));  // the seam's vertices are doubled but meet by position
    const auto& idx = ring->GetTriangles(0);
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 a = Corner(*ring, idx, t), b = Corner(*ring, idx, t + 1), c = Corner(*ring, idx, t + 2);
        const Vector3 centre = (a + b + c) / 3.0f;
        // The nearest point on the tube's centre circle: the centroid is dropped to y = 0 and
        // pushed out to radius R. A centroid near (0.6, 0, 0) gives (0.5, 0, 0), so centre - tube
        // points outward along x.
        const Vector3 tube = Vector3{centre.x, 0, centre.z}.Normalized() * R;
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), centre - tube), 0.0f);
    }
    EXPECT_NEAR(ring->bounds().extents.x, R + r, 1e-3f);
    EXPECT_NEAR(ring->bounds().extents.y, r, 1e-3f);
}

TEST(TableMesh, TopFacesUpAndQuadFacesTheCamera) {
    auto table = content::MakeTableMesh(2.0f, 0.2f);
    const auto& idx = table->GetTriangles(0);
    int up = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 a = Corner(*table, idx, t), b = Corner(*table, idx, t + 1), c = Corner(*table, idx, t + 2);
        // The top lies exactly at y = 0; triangles with a corner elsewhere are skipped. The count
        // checked after the loop keeps the test from passing when no triangle matched.
        if (a.y == 0 && b.y == 0 && c.y == 0) {
            EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
            ++up;
        }
    }
    EXPECT_GT(up, 0);
    auto quad = content::MakeQuadMesh(2, 1);
    const auto& q = quad->GetTriangles(0);
    // A negative z means the quad's first triangle faces -z, towards a camera that looks along +z.
    EXPECT_LT(Vector3::Cross(Corner(*quad, q, 1) - Corner(*quad, q, 0), Corner(*quad, q, 2) - Corner(*quad, q, 0)).z, 0.0f);
}

}  // namespace
