#include "cutting/mesh_slicer.h"

#include <gtest/gtest.h>

#include <random>

#include "cutting/object_utils.h"
#include "cutting/testing/stone_mesh.h"
#include "mesh_checks.h"
#include "platform/log.h"

namespace cutting {
namespace {

using engine::Plane;
using engine::Vector2;
using engine::Vector3;
using test::CheckClosed;
using test::MakeBox;
using test::MakeTriangle;

struct Pieces {
    MeshSlicer::Status status;
    std::shared_ptr<engine::Mesh> left, right;
};

Pieces Cut(MeshSlicer& slicer, const engine::Mesh& mesh, const Plane& blade) {
    Pieces p;
    p.status = slicer.Slice(MeshView::Of(mesh), blade);
    p.left = slicer.left().ToMesh("Split Mesh Left");
    p.right = slicer.right().ToMesh("Split Mesh Right");
    return p;
}

void ExpectClosed(const engine::Mesh& mesh, const std::string& what) {
    const test::ClosedReport r = CheckClosed(mesh);
    EXPECT_GT(r.edges, 0u) << what;
    EXPECT_EQ(r.badEdges, 0u) << what << ": edges not shared by exactly two triangles";
    EXPECT_EQ(r.misoriented, 0u) << what << ": edges used twice in the same direction";
}

float Volume(const engine::Mesh& m) { return ObjectUtils::GetVolumeOfMesh(m); }

// Corners of submesh 1 that lie on the plane (cap corners of this cut).
std::vector<std::size_t> CapCorners(const engine::Mesh& m, const Plane& blade) {
    std::vector<std::size_t> out;
    for (int i : m.GetTriangles(1)) {
        if (std::fabs(blade.GetDistanceToPoint(m.vertices()[i])) < 1e-5f) out.push_back(static_cast<std::size_t>(i));
    }
    return out;
}

TEST(MeshSlicer, CubeThroughTheMiddleGivesTwoCappedHalves) {
    const auto cube = MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    const Vector3 n = Vector3{1, 0, 0};
    MeshSlicer slicer;
    const Pieces p = Cut(slicer, *cube, Plane(n, Vector3::zero()));
    ASSERT_EQ(p.status, MeshSlicer::Status::Cut);
    EXPECT_TRUE(slicer.capError().empty());

    for (const auto& [piece, capNormal, side] :
         {std::tuple{p.left, -n, 1.0f}, std::tuple{p.right, n, -1.0f}}) {
        SCOPED_TRACE(piece->name);
        ExpectClosed(*piece, piece->name);
        EXPECT_NEAR(Volume(*piece), 0.5f, 1e-5f);
        // The cap fills the unit square cross-section.
        EXPECT_NEAR(test::Area(*piece, 1), 1.0f, 1e-5f);
        // Every vertex lies on its own side (or on the plane).
        for (const Vector3& v : piece->vertices()) EXPECT_GE(v.x * side, -1e-6f);

        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        bool sawCentre = false;
        for (int i : piece->GetTriangles(1)) {
            EXPECT_EQ(piece->normals()[i], capNormal);
            const Vector2 uv = piece->uv()[i];
            lo = {std::min(lo.x, uv.x), std::min(lo.y, uv.y)};
            hi = {std::max(hi.x, uv.x), std::max(hi.y, uv.y)};
            sawCentre |= uv == Vector2{0.5f, 0.5f};
        }
        EXPECT_TRUE(sawCentre);
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0.5f, 1e-5f);
        EXPECT_NEAR((lo.y + hi.y) * 0.5f, 0.5f, 1e-5f);
        // Cap faces are wound to face along their normals.
        const auto& t = piece->GetTriangles(1);
        const auto& v = piece->vertices();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3 facing = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            EXPECT_GE(Vector3::Dot(facing, capNormal), -1e-7f);
        }
    }
}

TEST(MeshSlicer, PlaneThatMissesLeavesOneSideEmpty) {
    const auto cube = MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    MeshSlicer slicer;
    // Normal +x at x = 2: the whole cube lies on the right side.
    Pieces p = Cut(slicer, *cube, Plane(Vector3{1, 0, 0}, Vector3{2, 0, 0}));
    EXPECT_EQ(p.status, MeshSlicer::Status::Missed);
    EXPECT_EQ(slicer.left().vertices.size(), 0u);
    EXPECT_EQ(slicer.right().triangleCount(), 12u);
    EXPECT_TRUE(slicer.createdVertexPoints().empty());
    // And the other way round.
    p = Cut(slicer, *cube, Plane(Vector3{-1, 0, 0}, Vector3{2, 0, 0}));
    EXPECT_EQ(p.status, MeshSlicer::Status::Missed);
    EXPECT_EQ(slicer.left().triangleCount(), 12u);
    EXPECT_EQ(slicer.right().vertices.size(), 0u);
}

TEST(MeshSlicer, OneCornerLeftTwoRightGivesTwoTrianglesPerSide) {
    const Vector3 up{0, 0, -1};
    // Cases: the single left corner first, in the middle and last; and the
    // mirror (two left, one right).
    struct Case {
        Vector3 a, b, c;
        std::size_t leftDegenerate, rightDegenerate;
    };
    const Case cases[] = {
        {{1, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, 1, 0},
        {{-1, 0, 0}, {1, 0, 0}, {-1, 1, 0}, 1, 0},
        {{-1, 0, 0}, {-1, 1, 0}, {1, 0, 0}, 1, 0},
        {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, 0, 1},
    };
    MeshSlicer slicer;
    for (const Case& c : cases) {
        const auto tri = MakeTriangle(c.a, c.b, c.c, up);
        const Pieces p = Cut(slicer, *tri, Plane(Vector3{1, 0, 0}, Vector3{0.25f, 0, 0}));
        ASSERT_EQ(p.status, MeshSlicer::Status::Cut);
        ASSERT_EQ(p.left->GetTriangles(0).size(), 6u);
        ASSERT_EQ(p.right->GetTriangles(0).size(), 6u);
        EXPECT_EQ(slicer.createdVertexPoints().size(), 2u);
        for (const auto& [piece, degenerate] :
             {std::pair{p.left, c.leftDegenerate}, std::pair{p.right, c.rightDegenerate}}) {
            const auto& t = piece->GetTriangles(0);
            const auto& v = piece->vertices();
            std::size_t flat = 0;
            for (std::size_t i = 0; i < 6; i += 3) {
                if (v[t[i]] == v[t[i + 1]] || v[t[i + 1]] == v[t[i + 2]] || v[t[i]] == v[t[i + 2]]) ++flat;
                // Wound like the surface: facing along the vertex normal.
                const Vector3 facing = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                EXPECT_GE(Vector3::Dot(facing, up), 0.0f);
            }
            EXPECT_EQ(flat, degenerate);
        }
        // The pieces together cover the triangle.
        const float whole = test::Area(*tri);
        EXPECT_NEAR(test::Area(*p.left, 0) + test::Area(*p.right, 0), whole, 1e-5f);
    }
}

TEST(MeshSlicer, CornerAtTheOriginIsARealCorner) {
    // Left corners (0,0,0) and (0,1,0); right corner (-1,0,0). A zero-vector
    // test for "empty slot" would drop the corner at the origin.
    const auto tri = MakeTriangle({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    MeshSlicer slicer;
    const Pieces p = Cut(slicer, *tri, Plane(Vector3{1, 0, 0}, Vector3{-0.5f, 0, 0}));
    ASSERT_EQ(p.status, MeshSlicer::Status::Cut);
    // Left part: the trapezoid between x = -0.5 and x = 0, area 0.375.
    EXPECT_NEAR(test::Area(*p.left, 0), 0.375f, 1e-6f);
    EXPECT_NEAR(test::Area(*p.right, 0), 0.125f, 1e-6f);
    bool hasOrigin = false;
    for (const Vector3& v : p.left->vertices()) hasOrigin |= v == Vector3::zero();
    EXPECT_TRUE(hasOrigin);

    // A closed box with a corner at the origin, cut through it.
    const auto box = MakeBox({0, 0, 0}, {1, 1, 1});
    for (const Vector3 n : {Vector3{1, 1, 0}, Vector3{1, 0.3f, 0.2f}, Vector3{-1, 0.5f, 2}}) {
        const Pieces q = Cut(slicer, *box, Plane(n, Vector3{0.5f, 0.5f, 0.5f}));
        ASSERT_EQ(q.status, MeshSlicer::Status::Cut);
        ExpectClosed(*q.left, "left");
        ExpectClosed(*q.right, "right");
        EXPECT_NEAR(Volume(*q.left) + Volume(*q.right), 1.0f, 1e-5f);
    }
}

TEST(MeshSlicer, PointsOnThePlaneCountAsRight) {
    MeshSlicer slicer;
    // A triangle lying in the plane is wholly right.
    auto flat = MakeTriangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    Pieces p = Cut(slicer, *flat, Plane(Vector3{1, 0, 0}, 0.0f));
    EXPECT_EQ(p.status, MeshSlicer::Status::Missed);
    EXPECT_EQ(slicer.right().triangleCount(), 1u);

    // Two corners on the plane, one left: split, and the crossings are the
    // two corners on the plane.
    auto touching = MakeTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1});
    p = Cut(slicer, *touching, Plane(Vector3{1, 0, 0}, 0.0f));
    ASSERT_EQ(p.status, MeshSlicer::Status::Cut);
    const auto created = slicer.createdVertexPoints();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0], (Vector3{0, 1, 0}));
    EXPECT_EQ(created[1], (Vector3{0, 0, 1}));
    EXPECT_NEAR(test::Area(*p.left, 0), test::Area(*touching), 1e-6f);
    EXPECT_NEAR(test::Area(*p.right, 0), 0.0f, 1e-6f);
}

TEST(MeshSlicer, EarlierCapsStayInSubmeshOne) {
    const auto cube = MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    MeshSlicer slicer;
    const Plane first(Vector3{1, 0.2f, 0}, Vector3{0.1f, 0, 0});
    const Pieces once = Cut(slicer, *cube, first);
    ASSERT_EQ(once.status, MeshSlicer::Status::Cut);
    const std::size_t firstCap = CapCorners(*once.right, first).size();
    ASSERT_GT(firstCap, 0u);

    // The second plane crosses the first cap.
    const Plane second(Vector3{0, 1, 0.3f}, Vector3{0, 0.05f, 0});
    const Pieces twice = Cut(slicer, *once.right, second);
    ASSERT_EQ(twice.status, MeshSlicer::Status::Cut);
    for (const auto& piece : {twice.left, twice.right}) {
        SCOPED_TRACE(piece->name);
        // Every corner on the first plane (remains of the first cap) is in
        // submesh 1; submesh 0 has none away from the cube's faces.
        const auto& v = piece->vertices();
        for (int i : piece->GetTriangles(0)) {
            const bool onFirst = std::fabs(first.GetDistanceToPoint(v[i])) < 1e-5f;
            const bool onBoxFace = std::fabs(std::fabs(v[i].x) - 0.5f) < 1e-5f ||
                                   std::fabs(std::fabs(v[i].y) - 0.5f) < 1e-5f ||
                                   std::fabs(std::fabs(v[i].z) - 0.5f) < 1e-5f;
            EXPECT_TRUE(!onFirst || onBoxFace);
        }
        EXPECT_FALSE(CapCorners(*piece, first).empty());
        EXPECT_FALSE(CapCorners(*piece, second).empty());
        ExpectClosed(*piece, piece->name);
    }
    EXPECT_NEAR(Volume(*twice.left) + Volume(*twice.right), Volume(*once.right), 1e-5f);
}

TEST(MeshSlicer, OutputLayoutFollowsRegions) {
    // Whole triangles of submesh 0 come first, and indices count through the
    // vertices of each region.
    const auto stone = testing::MakeStone({.gridSize = 6, .seed = 3});
    MeshSlicer slicer;
    const Plane blade(Vector3{0.3f, 1, 0.1f}, Vector3{0, 0.1f, 0});
    ASSERT_EQ(slicer.Slice(MeshView::Of(*stone), blade), MeshSlicer::Status::Cut);
    for (const MeshPiece* piece : {&slicer.left(), &slicer.right()}) {
        std::vector<int> all(piece->subIndices[0].begin(), piece->subIndices[0].end());
        all.insert(all.end(), piece->subIndices[1].begin(), piece->subIndices[1].end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), piece->vertices.size());
        for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<int>(i));
        EXPECT_EQ(piece->normals.size(), piece->vertices.size());
        EXPECT_EQ(piece->uvs.size(), piece->vertices.size());
    }
}

TEST(MeshSlicer, RandomPlanesThroughAStoneGiveClosedPiecesOfTheWholeVolume) {
    MeshSlicer slicer;  // reused across cuts, as in the game
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const auto stone = testing::MakeStone({.gridSize = 14, .seed = seed, .bumpAmplitude = 0.08f});
        ExpectClosed(*stone, "stone");
        const float volume = Volume(*stone);
        for (int k = 0; k < 6; ++k) {
            const Vector3 n = Vector3{unit(rng), unit(rng), unit(rng)}.Normalized();
            const Vector3 anchor = Vector3{unit(rng), unit(rng), unit(rng)} * 0.4f;
            SCOPED_TRACE("seed " + std::to_string(seed) + " plane " + std::to_string(k));
            const Pieces p = Cut(slicer, *stone, Plane(n, anchor));
            ASSERT_EQ(p.status, MeshSlicer::Status::Cut);
            EXPECT_TRUE(slicer.capError().empty());
            ExpectClosed(*p.left, "left");
            ExpectClosed(*p.right, "right");
            EXPECT_NEAR(Volume(*p.left) + Volume(*p.right), volume, volume * 1e-4f);
            // Each piece lies on its side of the plane.
            for (const Vector3& v : p.left->vertices()) ASSERT_GE(Plane(n, anchor).GetDistanceToPoint(v), -1e-5f);
            for (const Vector3& v : p.right->vertices()) ASSERT_LE(Plane(n, anchor).GetDistanceToPoint(v), 1e-5f);

            // Cutting a piece again keeps it closed.
            const Plane again(Vector3{unit(rng), unit(rng), unit(rng)}, p.right->bounds().center);
            const Pieces q = Cut(slicer, *p.right, again);
            if (q.status == MeshSlicer::Status::Cut) {
                ExpectClosed(*q.left, "second left");
                ExpectClosed(*q.right, "second right");
                EXPECT_NEAR(Volume(*q.left) + Volume(*q.right), Volume(*p.right), volume * 1e-4f);
            }
        }
    }
}

TEST(MeshSlicer, RefusesMeshesWithoutPerVertexAttributes) {
    auto tri = MakeTriangle({1, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, {0, 0, 1});
    tri->SetUVs({});
    MeshSlicer slicer;
    engine::Logger::ClearRecords();
    EXPECT_EQ(slicer.Slice(MeshView::Of(*tri), Plane(Vector3{1, 0, 0}, 0.0f)), MeshSlicer::Status::InvalidMesh);
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "texture coordinate"));

    // Indices outside the vertex list, as a hand-made view could carry.
    const std::vector<Vector3> v{{1, 0, 0}, {-1, 0, 0}, {-1, 1, 0}};
    const std::vector<Vector3> n(3, Vector3{0, 0, 1});
    const std::vector<Vector2> uv(3);
    const std::vector<int> bad{0, 1, 5};
    MeshView view{v, n, uv, bad, {}};
    EXPECT_EQ(slicer.Slice(view, Plane(Vector3{1, 0, 0}, 0.0f)), MeshSlicer::Status::InvalidMesh);
    view = MeshView{v, n, uv, {}, bad};
    EXPECT_EQ(slicer.Slice(view, Plane(Vector3{1, 0, 0}, 0.0f)), MeshSlicer::Status::InvalidMesh);
}

TEST(MeshSlicer, SubmeshOfATriangleFollowsItsFirstCorner) {
    // Shared-vertex mesh: submesh 1 uses vertex 0, so a submesh-0 triangle
    // starting at vertex 0 is treated as a cut face, one starting elsewhere
    // is not.
    const std::vector<Vector3> v{{1, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, {1, 1, 0}};
    const std::vector<Vector3> n(4, Vector3{0, 0, 1});
    const std::vector<Vector2> uv(4);
    const std::vector<int> sub0{0, 1, 2, 3, 0, 2};
    const std::vector<int> sub1{2, 0, 1};
    MeshSlicer slicer;
    ASSERT_EQ(slicer.Slice(MeshView{v, n, uv, sub0, sub1}, Plane(Vector3{1, 0, 0}, 0.0f)),
              MeshSlicer::Status::Cut);
    // Triangle 0 (starts at 0) -> submesh 1; triangle 1 (starts at 3) -> 0;
    // triangle 2 (starts at 2, used by submesh 1) -> 1. Each split gives two
    // triangles per side.
    EXPECT_EQ(slicer.left().subIndices[0].size(), 6u);
    EXPECT_EQ(slicer.right().subIndices[0].size(), 6u);
    EXPECT_GE(slicer.left().subIndices[1].size(), 12u);
}

}  // namespace
}  // namespace cutting
