/*
 * Checks the mesh volume helpers against shapes whose volume is easy to work out by hand. The
 * tests go from the signed volume of one triangle, taken with the origin as fourth corner, to
 * closed boxes and then to a box lacking a face, where the origin starts to matter.
 */
#include "cutting/object_utils.h"

#include <gtest/gtest.h>

#include "mesh_checks.h"

namespace cutting {
namespace {

using engine::Vector3;

TEST(ObjectUtils, SignedVolumeOfTriangleIsTheTetrahedronVolume) {
    EXPECT_FLOAT_EQ(ObjectUtils::SignedVolumeOfTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(ObjectUtils::SignedVolumeOfTriangle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -1.0f / 6.0f);
    // Three edges at right angles from the origin: 2 * 3 * 1 / 6 = 1.
    EXPECT_FLOAT_EQ(MeshExtensions::SignedVolumeOfTriangle({2, 0, 0}, {0, 3, 0}, {0, 0, 1}), 1.0f);
}

TEST(ObjectUtils, ClosedMeshVolumeDoesNotDependOnWindingOrPosition) {
    for (const Vector3 lo : {Vector3{0, 0, 0}, Vector3{-0.5f, -0.5f, -0.5f}, Vector3{3, -2, 7}}) {
        const auto cube = test::MakeBox(lo, lo + Vector3::one());
        EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(*cube), 1.0f, 1e-5f);
        EXPECT_NEAR(MeshExtensions::GetVolumeOfMesh(*cube), 1.0f, 1e-5f);
        std::vector<int> reversed = cube->GetTriangles(0);
        // Exchanging the first and third corner flips each triangle, which negates every signed
        // term. The expected volume stays +1, so the sum's sign must be dropped.
        for (std::size_t i = 0; i < reversed.size(); i += 3) std::swap(reversed[i], reversed[i + 2]);
        cube->SetTriangles(reversed, 0);
        EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(*cube), 1.0f, 1e-5f);
    }
    // Every submesh counts.
    const auto box = test::MakeBox({0, 0, 0}, {1, 2, 3});
    std::vector<int> all = box->GetTriangles(0);
    box->SetSubMeshCount(2);
    // The 36 indices are split into six triangles per submesh; reading only submesh 0 would miss
    // part of the 1 * 2 * 3 = 6.
    box->SetTriangles(std::vector<int>(all.begin(), all.begin() + 18), 0);
    box->SetTriangles(std::vector<int>(all.begin() + 18, all.end()), 1);
    EXPECT_NEAR(ObjectUtils::GetVolumeOfMesh(*box), 6.0f, 1e-5f);
}

TEST(ObjectUtils, OpenMeshVolumeDependsOnTheOrigin) {
    auto volumeWithoutLastFace = [](Vector3 lo) {
        auto cube = test::MakeBox(lo, lo + Vector3::one());
        std::vector<int> t = cube->GetTriangles(0);
        t.resize(t.size() - 6);  // drop the last face (+z)
        cube->SetTriangles(t, 0);
        return ObjectUtils::GetVolumeOfMesh(*cube);
    };
    // The missing face would have added a third of its area times its
    // distance from the origin: with the origin in its plane the open box
    // still reports 1.
    EXPECT_NEAR(volumeWithoutLastFace({-0.5f, -0.5f, -1.0f}), 1.0f, 1e-5f);
    // The missing face lies at z = 1 here, so 1 - 1/3 = 2/3 remains. On the next line it lies at z
    // = 3 and takes away 3/3, leaving 0.
    EXPECT_NEAR(volumeWithoutLastFace({-0.5f, -0.5f, 0.0f}), 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(volumeWithoutLastFace({-0.5f, -0.5f, 2.0f}), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace cutting
