/*
 * Runs MeshCut::Cut on box-shaped stones whose piece volumes can be worked out by hand. The
 * fixture's hooks record each piece handed on to fall and count cap failures, so a test can check
 * three results together: the returned object, the mesh left on the stone, and the recorded parts.
 * The side the plane normal points to is the left piece, the other side the right.
 */
#include "cutting/mesh_cut.h"

#include <gtest/gtest.h>

#include "cutting/object_utils.h"
#include "mesh_checks.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"

namespace cutting {
namespace {

using engine::Vector3;

// What one createStoneCutPart call received; of the materials only the number is kept.
struct CutPartCall {
    std::shared_ptr<engine::Mesh> mesh;
    std::size_t materials = 0;
    Vector3 position, normal;
};

class MeshCutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are reached through a static call and outlive the fixture, while these lambdas
        // capture this. TearDown has to clear them, or a later cut would write into a destroyed
        // fixture.
        MeshCut::hooks().createStoneCutPart = [this](std::shared_ptr<engine::Mesh> mesh,
                                                     std::vector<engine::MaterialPtr> materials, Vector3 position,
                                                     Vector3 normal) {
            parts.push_back({std::move(mesh), materials.size(), position, normal});
        };
        MeshCut::hooks().capFailed = [this] { ++capFailures; };
    }
    void TearDown() override { MeshCut::hooks() = {}; }

    // A stone object: box mesh from lo to hi, two materials, at `position`.
    engine::GameObject& MakeStone(Vector3 lo, Vector3 hi, Vector3 position = {}) {
        engine::GameObject& go = engine.CreateObject("Stone");
        go.transform().SetPosition(position);
        go.AddComponent<engine::MeshFilter>(test::MakeBox(lo, hi));
        auto& renderer = go.AddComponent<engine::MeshRenderer>();
        // The box has one submesh but gets two materials, because a cut mesh has a second submesh
        // for the cap faces.
        renderer.sharedMaterials = {engine::MakeMaterial("Stone", engine::ShaderKind::Gem),
                                    engine::MakeMaterial("Cut", engine::ShaderKind::Gem)};
        return go;
    }
    static engine::Mesh& MeshOf(engine::GameObject& go) { return *go.GetComponent<engine::MeshFilter>()->mesh; }

    // The member has the same name as the namespace. Names before :: are looked up among
    // namespaces and types only, so engine::Mesh still works inside the class.
    engine::Engine engine;
    std::vector<CutPartCall> parts;
    int capFailures = 0;
};

TEST_F(MeshCutTest, LargerPieceStaysAndSmallerOneFalls) {
    engine::GameObject& stone = MakeStone({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {10, 0, 0});
    // Holding the shared pointer keeps the first mesh alive after the stone has been given
    // another, so it can be checked for changes below.
    const auto original = stone.GetComponent<engine::MeshFilter>()->mesh;
    // World plane x = 10.3 (local x = 0.3), normal +x: the left side is the small one.
    engine::GameObject* result = MeshCut::Cut(stone, {10.3f, 0, 0}, {1, 0, 0}, true, false);
    ASSERT_EQ(result, &stone);
    engine::Mesh& kept = MeshOf(stone);
    EXPECT_EQ(kept.name, MeshCut::kRightMeshName);
    EXPECT_EQ(kept.subMeshCount(), 2);
    // The unit box is split at local x = 0.3: the right piece spans -0.5 to 0.3, volume 0.8, and
    // the left one 0.3 to 0.5, volume 0.2.
    EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(kept), 0.8f, 1e-5f);
    EXPECT_EQ(stone.GetComponent<engine::MeshRenderer>()->sharedMaterials.size(), 2u);
    // The template mesh is left alone.
    EXPECT_EQ(original->subMeshCount(), 1);
    EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(*original), 1.0f, 1e-5f);

    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].mesh->name, MeshCut::kLeftMeshName);
    EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(*parts[0].mesh), 0.2f, 1e-5f);
    EXPECT_EQ(parts[0].materials, 2u);
    // The part receives the stone's own position, not the cut point at x = 10.3.
    EXPECT_EQ(parts[0].position, (Vector3{10, 0, 0}));
    EXPECT_EQ(parts[0].normal, (Vector3{1, 0, 0}));
    EXPECT_EQ(capFailures, 0);

    // The other way round the left piece is larger and stays.
    MeshCut::Cut(stone, {10.0f, 0, 0}, {-1, 0, 0}, false, false);
    // The stone now spans local x from -0.5 to 0.3. With the normal along -x, the left piece is
    // -0.5 to 0, volume 0.5, against 0.3 on the right.
    EXPECT_EQ(MeshOf(stone).name, MeshCut::kLeftMeshName);
    EXPECT_EQ(parts.size(), 1u) << "no falling piece without createCutPart";
}

TEST_F(MeshCutTest, WithEqualSizesTheRightPieceStays) {
    engine::GameObject& stone = MakeStone({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    ASSERT_NE(MeshCut::Cut(stone, {0, 0, 0}, {0, 1, 0}, true, false), nullptr);
    EXPECT_EQ(MeshOf(stone).name, MeshCut::kRightMeshName);
    // Left is the side of the +y normal, so the right piece that stays lies at or below y = 0.
    for (const Vector3& v : MeshOf(stone).vertices()) EXPECT_LE(v.y, 1e-6f);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].mesh->name, MeshCut::kLeftMeshName);
}

TEST_F(MeshCutTest, PlaneThatMissesReturnsNothingAndLeavesTwoSubmeshes) {
    engine::GameObject& stone = MakeStone({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    const std::size_t triangles = MeshOf(stone).indexCount() / 3;
    EXPECT_EQ(MeshCut::Cut(stone, {0, 3, 0}, {0, 1, 0}, true, false), nullptr);
    // A miss returns null but does not leave the mesh as it was: it gains a second submesh, while
    // its name and its 12 triangles stay.
    EXPECT_EQ(MeshOf(stone).subMeshCount(), 2);
    EXPECT_EQ(MeshOf(stone).indexCount() / 3, triangles);
    EXPECT_EQ(MeshOf(stone).name, "Box");
    EXPECT_TRUE(parts.empty());
}

TEST_F(MeshCutTest, NoRendererMeansNoCut) {
    engine::GameObject& bare = engine.CreateObject("Bare");
    bare.AddComponent<engine::MeshFilter>(test::MakeBox({0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(MeshCut::Cut(bare, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, true, false), nullptr);
    EXPECT_EQ(bare.GetComponent<engine::MeshFilter>()->mesh->name, "Box");
}

TEST_F(MeshCutTest, ReferenceModeOnlyTellsWhetherThePlaneLeavesTheObjectWhole) {
    engine::GameObject& stone = MakeStone({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    // The address identifies the mesh object, so replacing it with an identical one would also be
    // noticed.
    const engine::Mesh* before = &MeshOf(stone);
    // Crossing: nothing returned, the victim's mesh unchanged.
    EXPECT_EQ(MeshCut::Cut(stone, {0.2f, 0, 0}, {1, 0, 0}, false, true), nullptr);
    EXPECT_EQ(&MeshOf(stone), before);
    EXPECT_EQ(MeshOf(stone).name, "Box");
    // 12 triangles of three indices each, the same as the uncut box.
    EXPECT_EQ(MeshOf(stone).indexCount(), 36u);
    EXPECT_TRUE(parts.empty());
    // With createCutPart the piece is still handed on.
    EXPECT_EQ(MeshCut::Cut(stone, {0.2f, 0, 0}, {1, 0, 0}, true, true), nullptr);
    EXPECT_EQ(parts.size(), 1u);
    EXPECT_EQ(&MeshOf(stone), before);
    // Drops the part recorded by the crossing cut, so the check for an empty list below speaks
    // only of the miss.
    parts.clear();
    // Missing: the object stays whole and is returned, with its mesh rebuilt.
    EXPECT_EQ(MeshCut::Cut(stone, {0, 5, 0}, {0, 1, 0}, true, true), &stone);
    EXPECT_TRUE(parts.empty()) << "an empty piece does not fall";
    // The whole box lies below y = 5, on the side away from the normal, so all of it becomes the
    // right piece and the left one is empty. The return value is the reverse of normal mode, where
    // a miss gives null.
    EXPECT_EQ(MeshOf(stone).name, MeshCut::kRightMeshName);
    EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(MeshOf(stone)), 1.0f, 1e-5f);
}

TEST_F(MeshCutTest, PlaneIsTakenIntoTheObjectsSpace) {
    // Rotated by 90 degrees about z and scaled: a world plane y = 0.2 is
    // local x = 0.2 / scale.
    engine::GameObject& stone = MakeStone({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    stone.transform().SetRotation(engine::Quaternion::Euler(0, 0, 90));
    stone.transform().localScale = {2, 2, 2};
    // The rotation turns local +x into world +y, and the scale of 2 halves the distance: world y =
    // 0.4 is local x = 0.2. The larger piece, from -0.5 to 0.2, stays. Had the plane not been
    // converted, the box would have been cut across its local y instead.
    ASSERT_NE(MeshCut::Cut(stone, {0, 0.4f, 0}, {0, 1, 0}, true, false), nullptr);
    const engine::Bounds b = MeshOf(stone).bounds();
    EXPECT_NEAR(b.max().x, 0.2f, 1e-5f);
    EXPECT_NEAR(b.min().x, -0.5f, 1e-5f);
}

TEST_F(MeshCutTest, SecondCutKeepsEarlierCapsInSubmeshOne) {
    engine::GameObject& stone = MakeStone({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    // Keeps x from -0.5 to 0.2 and leaves a cap at x = 0.2, which the next plane, y = 0.2,
    // crosses.
    ASSERT_NE(MeshCut::Cut(stone, {0.2f, 0, 0}, {1, 0, 0}, false, false), nullptr);
    const std::size_t firstCaps = MeshOf(stone).GetTriangles(1).size();
    ASSERT_GT(firstCaps, 0u);
    ASSERT_NE(MeshCut::Cut(stone, {0, 0.2f, 0}, {0, 1, 0}, false, false), nullptr);
    // Every corner on the first cut plane away from the box faces is in submesh 1.
    const engine::Mesh& m = MeshOf(stone);
    for (int i : m.GetTriangles(0)) {
        const Vector3 v = m.vertices()[i];
        // Box faces also reach the plane x = 0.2, so a submesh 0 corner may lie there on an edge
        // of the old cap: at y or z = ±0.5, or at y = 0.2 where the second cut ends it. A corner
        // anywhere else on that plane would be a cap triangle sorted into the wrong submesh.
        if (std::fabs(v.x - 0.2f) < 1e-6f) {
            EXPECT_TRUE(std::fabs(std::fabs(v.y) - 0.5f) < 1e-5f || std::fabs(std::fabs(v.z) - 0.5f) < 1e-5f ||
                        std::fabs(v.y - 0.2f) < 1e-5f);
        }
    }
    // What remains is 0.7 by 0.7 by 1, a volume of 0.49.
    EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(m), 0.7f * 0.7f, 1e-5f);
    const test::ClosedReport r = test::CheckClosed(m);
    EXPECT_EQ(r.badEdges, 0u);
    EXPECT_EQ(r.misoriented, 0u);
}

TEST_F(MeshCutTest, ClearDestroysEveryChild) {
    engine::GameObject& parent = engine.CreateObject("Bar");
    for (int i = 0; i < 3; ++i) engine.CreateObject("Step", &parent.transform());
    ObjectUtils::Clear(parent.transform());
    // The children are counted after a step, so destruction that waits for the end of the frame is
    // accepted too.
    engine.Step(0.016f);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

}  // namespace
}  // namespace cutting
