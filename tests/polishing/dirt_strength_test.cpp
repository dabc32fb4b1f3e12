// The strength the polished stone draws its dirt with: what the player sees
// (the dirt left times its strength) follows the shine bar, and only the
// pixels the stone's texture layout shows count as dirt that can be seen.
#include "polishing/dirt_strength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

struct StrengthCase {
    float shine, leftShare, strength;
};

TEST(DirtStrength, MakesTheDirtSeenTheShineLeftToGo) {
    const StrengthCase cases[] = {
        {0.0f, 1.0f, 1.0f},     // untouched
        {0.5f, 0.6f, 0.5f / 0.6f},
        {0.93f, 0.18f, 0.07f / 0.18f},  // "93 %" with a fifth of the dirt still there
        {1.0f, 0.12f, 0.0f},    // a full bar: the rest fades out
        {0.2f, 0.5f, 1.0f},     // less dirt left than the bar says: drawn at full strength
        {0.5f, 0.0f, 0.0f},     // nothing left
        {1.5f, 0.3f, 0.0f},     // a bar past full counts as full
    };
    for (const StrengthCase& c : cases) {
        const float s = polishing::DirtStrength(c.shine, c.leftShare);
        EXPECT_NEAR(s, c.strength, 1e-5f) << "shine " << c.shine << ", left " << c.leftShare;
        if (c.strength < 1.0f && c.leftShare > 0) {
            EXPECT_NEAR(s * c.leftShare, 1 - std::min(c.shine, 1.0f), 1e-5f);
        }
    }
}

TEST(DirtStrength, StepsTowardItsTargetWithoutOvershooting) {
    EXPECT_FLOAT_EQ(polishing::StepToward(1.0f, 0.0f, 2.5f, 0.1f), 0.75f);
    EXPECT_FLOAT_EQ(polishing::StepToward(0.1f, 0.0f, 2.5f, 0.1f), 0.0f);
    EXPECT_FLOAT_EQ(polishing::StepToward(0.2f, 0.6f, 2.5f, 0.1f), 0.45f);
}

TEST(DirtStrength, CoverageIsWhereTheTrianglesLieInTextureSpace) {
    // One triangle over the lower right half of a 4 x 4 mask: (0,0), (1,0), (1,1).
    engine::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh.SetUVs({{0, 0}, {1, 0}, {1, 1}});
    mesh.SetTriangles({0, 2, 1});
    const std::vector<bool> covered = polishing::UvCoverage(&mesh, 4, 4);
    ASSERT_EQ(covered.size(), 16u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(covered[static_cast<std::size_t>(y * 4 + x)], x >= y) << x << "," << y;

    // Without a mesh every pixel counts.
    const std::vector<bool> all = polishing::UvCoverage(nullptr, 3, 2);
    EXPECT_EQ(all, std::vector<bool>(6, true));

    // Dirty pixels are counted inside the coverage only.
    std::vector<engine::Color32> pixels(16, engine::Color32{1, 1, 1, 255});
    pixels[0] = {};  // (0, 0): covered and clean
    EXPECT_EQ(polishing::CountDirtyIn(pixels, covered), 9);
    EXPECT_EQ(polishing::CountDirtyIn(pixels, {}), 15);
}

}  // namespace
