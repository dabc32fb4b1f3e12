/*
 * Builds the game screen's catalogue by walking the contours in id order and giving each a target
 * mesh, a stone template, a ring, pictures and tuning values. The target mesh is made first, since
 * the template's parts and the tuning all use it. The tuning also measures the shell, so it runs
 * after the template exists. One rotation per contour goes into the mesh, the reference object and
 * the tuning, and these three must agree.
 */
#include "content/release_game/contours_catalog.h"

#include <algorithm>
#include <cmath>

#include "content/release_game/contour_sprites.h"
#include "content/release_game/dirt_textures.h"
#include "content/release_game/painter.h"
#include "content/release_game/rings.h"
#include "content/release_game/stone_meshes.h"
#include "flow/custom_tags.h"
#include "platform/layers.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "polishing/dirt_mask.h"

namespace content::release_game {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Slightly under full size, so the clean gem lies just beneath the dirty surface instead of
// sharing its depth.
constexpr float kInsideScale = 0.98f;
constexpr float kCutColliderScale = 0.97f;

GameObject& StoneTemplate(engine::Engine& e, int id, const ContourShape& shape, const std::shared_ptr<engine::Mesh>& target,
                          const std::shared_ptr<engine::Texture2D>& frost) {
    GameObject& root = e.CreateTemplate("Stone_" + shape.key);
    root.tag = CustomTags::DirtyStone;
    // The number differs for each id (17, 48, 79 and so on up to 296) and is the same on every
    // run.
    auto shell = MakeShellMesh(static_cast<unsigned>(17 + id * 31));
    root.AddComponent<engine::MeshFilter>(shell);
    auto rough = engine::MakeDirtyGemMaterial("Rough_" + shape.key, Shift(shape.gemColor, -0.05f), frost);
    rough->SetColor(engine::MaterialProperty::DirtColor, Shift(engine::Color::Lerp(shape.gemColor, {0.85f, 0.85f, 0.9f, 1}, 0.65f), 0.1f));
    auto cutFace = engine::MakeGemMaterial("CutFace_" + shape.key, shape.gemColor);
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    // The order matters: the first slot is the frosted body, the second the faces opened by
    // cutting.
    renderer.sharedMaterials = std::vector<engine::MaterialPtr>{rough, cutFace};
    root.AddComponent<engine::MeshCollider>(shell, true);

    GameObject& reference = e.CreateObject("Reference", &root.transform());
    reference.SetActive(false);
    reference.tag = CustomTags::Player;
    // Inside is a child of this object and turns with it, while CutCollider hangs on the root and
    // does not. That suits contour 3 because its shape is the same after the quarter turn; a
    // turned contour without that symmetry would be cut against the wrong outline.
    reference.transform().localRotation = ShownRotation(id);
    reference.AddComponent<engine::MeshFilter>(target);
    auto dirty = engine::MakeDirtyGemMaterial("Dirty_" + shape.key, shape.gemColor, nullptr);
    // Grey-lilac grime over the stone, a little of its colour showing through.
    dirty->SetColor(engine::MaterialProperty::DirtColor, engine::Color::Lerp(Rgb(176, 166, 182), shape.gemColor, 0.2f));
    reference.AddComponent<engine::MeshRenderer>(dirty);
    reference.AddComponent<engine::MeshCollider>(target, true);

    GameObject& inside = e.CreateObject("Inside", &reference.transform());
    inside.transform().localScale = {kInsideScale, kInsideScale, kInsideScale};
    inside.AddComponent<engine::MeshFilter>(target);
    inside.AddComponent<engine::MeshRenderer>(engine::MakeGemMaterial("Gem_" + shape.key, shape.gemColor));

    GameObject& cut = e.CreateObject("CutCollider", &root.transform());
    cut.layer = engine::LayerMask::Register("StoneCutCollider");
    cut.transform().localScale = {kCutColliderScale, kCutColliderScale, kCutColliderScale};
    // A triangle mesh: exact for the cut-line input's long casts along a line.
    cut.AddComponent<engine::MeshCollider>(target, false);
    return root;
}

}  // namespace

// An id other than kQuarterTurnContour, even one outside the list, gives no rotation.
Quaternion ShownRotation(int id) { return id == kQuarterTurnContour ? Quaternion::Euler(90, 0, 0) : Quaternion::identity(); }

ContourTuning FitTuning(const engine::Mesh& target, Quaternion shown, const engine::Mesh& shell, const engine::Texture2D& mask) {
    engine::Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    for (Vector3 v : target.vertices()) {
        // The box is measured after the turn, as the player sees the shape, and its width and
        // height come from x and y alone.
        const Vector3 p = shown * v;
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Cut planes run along z, so the shell keeps its depth however it is cut.
    const float depth = shell.bounds().size().z;
    const float w = max.x - min.x, h = max.y - min.y;
    ContourTuning t;
    t.referenceVolume = SizeMeasure(Vector3{w, h, depth});
    // The margin counts on both sides. For a target 1.6 by 1.2 and a shell 1 deep, the reference
    // value is 2.56 + 1.44 + 1 = 5, and the button value is 2.04² + 1.64² + 1, about 7.85.
    t.nextButtonVolume = SizeMeasure(Vector3{w + 2 * kNextButtonMargin, h + 2 * kNextButtonMargin, depth});

    const int mw = mask.width(), mh = mask.height();
    const std::vector<bool> covered = VisibleCoverage(target, shown, mw, mh);
    const auto& pixels = mask.GetPixels32();
    long long reachable = 0;
    // A pixel counts when the stone can show it and it starts out dirty; the share below is still
    // taken of the whole mask.
    for (std::size_t i = 0; i < pixels.size() && i < covered.size(); ++i)
        if (covered[i] && polishing::IsDirty(pixels[i])) ++reachable;
    const float percent = pixels.empty() ? 0.0f : 100.0f * static_cast<float>(reachable) / static_cast<float>(pixels.size());
    // With 6200 reachable pixels out of 10000, 62 percent times 0.85 is 52.7, rounded down to 52.
    // The minimum of 1 keeps the goal above zero when hardly anything is reachable.
    t.cleanPercent = std::max(1.0f, std::floor(percent * kCleanShare));
    return t;
}

cutting::StonesConfigs& BuildStonesCatalogue(engine::Engine& e, GameObject& holder,
                                             const std::shared_ptr<engine::Texture2D>& mask, float cameraPitch,
                                             float stoneWorldY) {
    auto& catalogue = holder.AddComponent<cutting::StonesConfigs>();
    const auto frost = MakeFrostTexture();
    // The outline picture stands in front of the stone; a pitched camera sees
    // it lower than the stone's middle, so it is lifted by that much.
    const float lift = -kOutlineDepth * std::tan(cameraPitch * 3.14159265f / 180.0f);
    const std::vector<ContourShape>& shapes = Contours();
    for (int id = 0; id < static_cast<int>(shapes.size()); ++id) {
        const ContourShape& shape = shapes[static_cast<std::size_t>(id)];
        const Quaternion shown = ShownRotation(id);
        // This one mesh is handed to the reference, the inside gem, both of their colliders' users
        // and the config, so a change to its vertices would not stay in one place.
        auto target = MakeGemMesh(shape, shown);
        GameObject& stone = StoneTemplate(e, id, shape, target, frost);

        cutting::StonesConfigs::StoneConfig c;
        c.stonePrefab = &stone;
        c.ringPrefab = &MakeRingTemplate(e, shape);
        c.outerFigureName = shape.key;  // shown in the table of the system's language
        c.contour = MakeOutlineSprite(shape);
        c.contourSmall = MakeSmallContourSprite(shape);
        c.contourShop = MakeShopContourSprite(shape);
        c.contourY = stoneWorldY + lift;
        c.finalRotation = shape.finalRotation;
        // The shell is read back from the template's own mesh filter, so the tuning fits the very
        // mesh that will be cut. The mask is dereferenced here and must not be null.
        const ContourTuning tuning = FitTuning(*target, shown, *stone.GetComponent<engine::MeshFilter>()->mesh, *mask);
        c.referenceVolumePercent = tuning.referenceVolume;
        c.nextButtonVolumePercent = tuning.nextButtonVolume;
        c.referenceCleanPercent = tuning.cleanPercent;
        c.basicMesh = target;
        c.zPosition = 0;
        catalogue.stonesConfig.push_back(std::move(c));
        // Both lists grow once per pass, so the same contour id indexes the config and its order
        // preview.
        catalogue.orderPreviews.push_back(MakeOrderPreviewSprite(shape));
    }
    return catalogue;
}

}  // namespace content::release_game
