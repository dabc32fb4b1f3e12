// The rough shell's frost: the texture tiles without a seam, and the shell's
// texture coordinates lay it on every facet at one density, so no facet
// stretches the texture across the stone (as a wrapped coordinate would).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/release_game/dirt_textures.h"
#include "content/release_game/stone_meshes.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace rg = content::release_game;

int Alpha(const engine::Texture2D& t, int x, int y) { return t.GetPixel32((x + t.width()) % t.width(), (y + t.height()) % t.height()).a; }

TEST(ShellFrost, TilesWithoutASeam) {
    const auto frost = rg::MakeFrostTexture();
    ASSERT_EQ(frost->width(), rg::kFrostSize);
    ASSERT_EQ(frost->wrapMode, engine::WrapMode::Repeat);
    // Across the wrap the texture changes no more than between any two
    // neighbouring texels inside it.
    int inside = 0, across = 0;
    for (int i = 0; i < frost->width(); ++i)
        for (int j = 1; j + 1 < frost->width(); ++j) {
            inside = std::max({inside, std::abs(Alpha(*frost, j, i) - Alpha(*frost, j + 1, i)),
                               std::abs(Alpha(*frost, i, j) - Alpha(*frost, i, j + 1))});
        }
    for (int i = 0; i < frost->width(); ++i)
        across = std::max({across, std::abs(Alpha(*frost, -1, i) - Alpha(*frost, 0, i)),
                           std::abs(Alpha(*frost, i, -1) - Alpha(*frost, i, 0))});
    EXPECT_LE(across, inside);
    EXPECT_GT(inside, 0) << "a flat texture";
}

TEST(ShellFrost, EveryFacetCarriesTheTextureAtOneDensity) {
    for (unsigned seed : {17u, 23u, 5u}) {
        const auto shell = rg::MakeShellMesh(seed);
        const auto& v = shell->vertices();
        const auto& uv = shell->uv();
        const std::vector<int> tris = shell->GetAllTriangles();
        ASSERT_FALSE(tris.empty());
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const auto a = static_cast<std::size_t>(tris[t + static_cast<std::size_t>(k)]);
                const auto b = static_cast<std::size_t>(tris[t + static_cast<std::size_t>((k + 1) % 3)]);
                const float world = Vector3::Distance(v[a], v[b]);
                const float tex = Vector2::Distance(uv[a], uv[b]);
                // A box projection shortens an edge by at most its tilt
                // (cos 55 degrees and more for the face's own plane).
                ASSERT_LE(tex, world * rg::kShellTextureTiles * 1.0001f) << "seed " << seed << ", triangle " << t / 3;
                ASSERT_GE(tex, world * rg::kShellTextureTiles * 0.5f) << "seed " << seed << ", triangle " << t / 3;
            }
    }
}

}  // namespace
