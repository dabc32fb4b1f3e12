// The contour catalogue of the game screen: ten contours whose stones have
// the structure the cut step expects, and whose tuning values fit the meshes:
// the polish button can be reached by cutting just outside the ordered shape
// and not before cutting, fully cut means cut down to the shape, and the
// clean percentage leaves room for the mask's clean pixels.
#include <algorithm>
#include <cmath>

#include "content/release_game/contour_shapes.h"
#include "content/release_game/stone_meshes.h"
#include "cutting/contour_picker_widget.h"
#include "cutting/mesh_cut.h"
#include "cutting/stones_configs.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "polishing/dirt_mask.h"
#include "polishing/polish_machine.h"
#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

using cutting::StonesConfigs;
using engine::Vector3;

constexpr int kContours = 10;

// The world box of a mesh object's mesh.
engine::Bounds WorldBox(const engine::GameObject& o) {
    const auto* renderer = o.GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->bounds() : engine::Bounds{};
}

// The xy box of the target shape of a stone as it is shown (the reference).
void ShapeBox(const engine::GameObject& stone, engine::Vector2& min, engine::Vector2& max) {
    const engine::Transform& shape = stone.transform().GetChild(0);
    const auto* filter = shape.gameObject().GetComponent<engine::MeshFilter>();
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    for (Vector3 v : filter->mesh->vertices()) {
        const Vector3 w = shape.TransformPoint(v);
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
}

// Cuts the stone's shell along the four sides of the shape's box pushed out
// by `margin`: the pieces a player removes when cutting tight around it (the
// cut collider, a little smaller than the shape, lets these lines through).
float MeasureAfterBoxCuts(engine::GameObject& stone, float margin) {
    engine::Vector2 min, max;
    ShapeBox(stone, min, max);
    const Vector3 c = stone.transform().position();
    cutting::MeshCut::Cut(stone, {min.x - margin, c.y, 0}, {1, 0, 0}, false, false);
    cutting::MeshCut::Cut(stone, {max.x + margin, c.y, 0}, {-1, 0, 0}, false, false);
    cutting::MeshCut::Cut(stone, {c.x, min.y - margin, 0}, {0, 1, 0}, false, false);
    cutting::MeshCut::Cut(stone, {c.x, max.y + margin, 0}, {0, -1, 0}, false, false);
    return content::release_game::SizeMeasure(*stone.GetComponent<engine::MeshFilter>()->mesh);
}

TEST_F(ReleaseGameTest, CatalogueHasTenContoursWithStonesTheCutStepCanUse) {
    Load();
    ASSERT_TRUE(StonesConfigs::Instance);
    ASSERT_EQ(StonesConfigs::GetAllIds().size(), static_cast<std::size_t>(kContours));
    EXPECT_EQ(StonesConfigs::GetLastId(), kContours - 1);
    const int cutLayer = engine::LayerMask::Register("StoneCutCollider");
    for (int id = 0; id < kContours; ++id) {
        SCOPED_TRACE(id);
        const StonesConfigs::StoneConfig c = StonesConfigs::GetConfig(id);
        ASSERT_TRUE(c.stonePrefab && c.ringPrefab && c.basicMesh);
        EXPECT_TRUE(c.contour && c.contourSmall && c.contourShop);
        EXPECT_FALSE(c.outerFigureName.empty());
        EXPECT_NE(StonesConfigs::GetOrderPreviewSprite(id), nullptr);
        EXPECT_NE(c.ringPrefab->GetComponent<engine::MeshRenderer>(), nullptr) << "the ring's renderer is on its root";

        const engine::GameObject& stone = *c.stonePrefab;
        EXPECT_NE(stone.GetComponent<engine::MeshCollider>(), nullptr);
        ASSERT_EQ(stone.GetComponent<engine::MeshRenderer>()->sharedMaterials.size(), 2u) << "a second material for cut faces";
        ASSERT_GE(stone.transform().childCount(), 2);
        const engine::GameObject& reference = stone.transform().GetChild(0).gameObject();
        EXPECT_EQ(reference.tag, "Player");
        EXPECT_FALSE(reference.activeSelf()) << "hidden under the shell until polishing";
        ASSERT_GE(reference.transform().childCount(), 1);
        EXPECT_NE(reference.transform().GetChild(0).gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
        const engine::GameObject& cut = stone.transform().GetChild(1).gameObject();
        EXPECT_EQ(cut.layer, cutLayer);
        ASSERT_NE(cut.GetComponent<engine::MeshCollider>(), nullptr);
        EXPECT_EQ(cut.GetComponent<engine::MeshCollider>()->sharedMesh, c.basicMesh);

        // The reference shape fits in the shell with room to cut.
        const engine::Bounds shell = stone.GetComponent<engine::MeshFilter>()->mesh->bounds();
        const engine::Bounds shape = c.basicMesh->bounds();
        for (int axis = 0; axis < 3; ++axis) {
            const float s = axis == 0 ? shell.extents.x : axis == 1 ? shell.extents.y : shell.extents.z;
            const float t = axis == 0 ? shape.extents.x : axis == 1 ? shape.extents.y : shape.extents.z;
            EXPECT_LT(t, s) << "axis " << axis;
        }
    }
}

TEST_F(ReleaseGameTest, CutThresholdsFitTheMeshesOfEveryContour) {
    Load();
    for (int id = 0; id < kContours; ++id) {
        SCOPED_TRACE(id);
        const StonesConfigs::StoneConfig c = StonesConfigs::GetConfig(id);
        const float reference = StonesConfigs::GetReferenceCutVolume(id);
        const float next = StonesConfigs::GetCutNextButtonVolume(id);
        engine::GameObject& stone = E().Instantiate(*c.stonePrefab);
        stone.transform().localPosition = {0, 10, 0};
        const float whole = content::release_game::SizeMeasure(*stone.GetComponent<engine::MeshFilter>()->mesh);
        EXPECT_LT(reference, next);
        EXPECT_GT(whole, next) << "the polish button must not show before the first cuts";
        // Cutting 0.08 outside the shape on every side (a careful player, or
        // the autoplay bot) reaches the button.
        EXPECT_LE(MeasureAfterBoxCuts(stone, 0.08f), next);
        // Cutting right along the shape's box is "fully cut": progress 1.
        engine::GameObject& tight = E().Instantiate(*c.stonePrefab);
        tight.transform().localPosition = {0, 10, 0};
        EXPECT_NEAR(MeasureAfterBoxCuts(tight, 0.0f), reference, reference * 0.03f);
    }
}

TEST_F(ReleaseGameTest, CleanPercentLeavesRoomForTheMasksCleanPixels) {
    Load();
    const PolishMachine* machine = E().FindObjectOfType<PolishMachine>(true);
    ASSERT_TRUE(machine && machine->maskTexture);
    const auto& pixels = machine->maskTexture->GetPixels32();
    const long long dirty = std::count_if(pixels.begin(), pixels.end(), polishing::IsDirty);
    ASSERT_LT(dirty, static_cast<long long>(pixels.size())) << "the mask has clean pixels";
    const float dirtyPercent = 100.0f * static_cast<float>(dirty) / static_cast<float>(pixels.size());
    for (int id = 0; id < kContours; ++id) {
        const float clean = StonesConfigs::GetPolishCleanPercent(id);
        EXPECT_GT(clean, 10.0f) << id;
        EXPECT_LT(clean, dirtyPercent) << id;
    }
}

// The cut step turns contour 3's reference a quarter about x; the shape is
// made to look the same after it, so the cut collider (not turned) still
// covers what the player sees.
TEST_F(ReleaseGameTest, QuarterTurnedContourKeepsItsOutline) {
    const auto& shape = content::release_game::Contours()[content::release_game::kQuarterTurnContour];
    const auto mesh = content::release_game::MakeGemMesh(shape);
    const engine::Quaternion turn = engine::Quaternion::Euler(90, 0, 0);
    for (Vector3 v : mesh->vertices()) {
        const Vector3 t = turn * v;
        float nearest = 1e9f;
        for (Vector3 w : mesh->vertices()) nearest = std::min(nearest, Vector3::Distance(t, w));
        ASSERT_LT(nearest, 1e-4f) << "a turned corner that is no corner of the shape";
    }

    // In the game: picking it in the contour picker turns the reference.
    LoadToCut();
    ContourPickerWidget::Instance->OnItemClicked(1);
    ASSERT_EQ(GameController::GemIndexToCheck, content::release_game::kQuarterTurnContour);
    // Turned in the stone's holder, whatever turn the stone has while it is cut.
    const engine::Transform& holder = *gc().stone->transform().parent();
    const engine::Quaternion turned = holder.rotation().Inverse() * gc().stoneReference->transform().rotation();
    const engine::Quaternion want = engine::Quaternion::Euler(90, 0, 0);
    EXPECT_NEAR(std::fabs(turned.x * want.x + turned.y * want.y + turned.z * want.z + turned.w * want.w), 1, 1e-4f);
    // The collider may be a little smaller than what it protects, never larger.
    const engine::Bounds collider = gc()._cutCollider->bounds();
    gc().stoneReference->SetActive(true);
    const engine::Bounds shown = WorldBox(*gc().stoneReference);
    EXPECT_LE(collider.extents.x, shown.extents.x);
    EXPECT_LE(collider.extents.y, shown.extents.y);
    EXPECT_GT(collider.extents.x, shown.extents.x * 0.95f);
    EXPECT_GT(collider.extents.y, shown.extents.y * 0.95f);
}

}  // namespace
}  // namespace release_game_test
