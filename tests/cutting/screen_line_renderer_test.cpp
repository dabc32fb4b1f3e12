// The cut-line input played like a player: a real stone with its target
// shape on "StoneCutCollider", the cut step's camera (orthographic, pitched
// so that the stone plane seen through it is the pointer's world line
// lowered by 1.55), a UI canvas with a blocking control, and the pointer
// driven through engine.input() one frame at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cutting/cut_receiver.h"
#include "cutting/screen_line_renderer.h"
#include "cutting/sharp_collisions.h"
#include "cutting/testing/stone_mesh.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/trail.h"
#include "platform/ui.h"

namespace {

using namespace engine;
using cutting::ScreenLineRenderer;

// The cut step's controller as the cut-line input sees it.
class CutProbe : public ComponentOf<CutProbe>, public cutting::ICutReceiver {
public:
    struct Line {
        Vector3 anchor, normal;
    };
    std::vector<Line> lines;
    int referenceCollisions = 0;
    Ref<GameObject> stone, stoneReference;

    void Awake() override { Register(*this, *this); }
    void OnLineDrawn(Vector3 anchorPoint, Vector3 normalDirection) override {
        lines.push_back({anchorPoint, normalDirection});
    }
    void OnReferenceCollision() override { ++referenceCollisions; }
    GameObject* GetStone() const override { return stone.get(); }
    GameObject* GetStoneReference() const override { return stoneReference.get(); }
};

std::shared_ptr<Mesh> Cube(float size) {
    const float h = size * 0.5f;
    std::vector<Vector3> v;
    std::vector<int> t;
    struct Face {
        Vector3 n, u, w;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const Face& f : faces) {
        const int base = static_cast<int>(v.size());
        for (Vector2 c : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}})
            v.push_back((f.n + f.u * c.x + f.w * c.y) * h);
        for (int i : {0, 1, 2, 0, 2, 3}) t.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>("Cube");
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    return mesh;
}

class CutLineTest : public ::testing::Test {
protected:
    // Pixels: the stone's centre is under (360, 640); 100 px per world unit.
    static constexpr float kPitch = 8.8107f;  // degrees; tan = 0.155: the camera's centre ray meets z = 0 at y = -1.55

    void SetUp() override {
        ProcessState::ResetAll();
        Logger::ClearRecords();
        engine.screen().width = 720;
        engine.screen().height = 1280;
        engine.SetRenderHook([this] { Camera::RaisePostRenderAll(engine); });
        auto scope = engine.BeginBuild();

        GameObject& camObject = engine.CreateObject("Main Camera");
        camObject.tag = Camera::MainCameraTag;
        camObject.transform().localPosition = {0, 0, -10};
        camObject.transform().SetLocalEulerAngles({kPitch, 0, 0});
        camera = &camObject.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6.4f;

        // The stone: a real stone mesh (radius 1.1 to 1.9 at this scale), its
        // reference and, as its second child, the target shape's collider (a
        // 0.6 cube at its centre).
        cutting::testing::StoneOptions options;
        options.gridSize = 8;
        auto stoneMesh = cutting::testing::MakeStone(options);
        stone = &engine.CreateObject("Stone");
        stone->tag = "DirtyStone";
        stone->transform().localPosition = {0, -1.55f, 0};
        stone->transform().localScale = {1.5f, 1.5f, 1.5f};
        stone->AddComponent<MeshFilter>(stoneMesh);
        stone->AddComponent<MeshCollider>(stoneMesh, true);
        GameObject& reference = engine.CreateObject("Reference", &stone->transform());
        reference.AddComponent<MeshFilter>(Cube(0.4f));
        GameObject& cutCollider = engine.CreateObject("CutCollider", &stone->transform());
        cutCollider.layer = LayerMask::Register("StoneCutCollider");
        cutCollider.AddComponent<MeshCollider>(Cube(0.4f), false);

        // The interface: a canvas at the reference resolution, a blocking
        // control over the left of the stone, an untagged one over its right,
        // and the line image.
        GameObject& canvasObject = engine.CreateObject("Canvas");
        canvasObject.AddComponent<ui::RectTransform>();
        canvasObject.AddComponent<ui::Canvas>();
        scaler = &canvasObject.AddComponent<ui::CanvasScaler>();
        scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {720, 1280};
        auto& raycaster = canvasObject.AddComponent<ui::GraphicRaycaster>();

        GameObject& blocker = engine.CreateObject("Blocker", &canvasObject.transform());
        blocker.tag = "StopsWorldInteractions";
        blocker.AddComponent<ui::RectTransform>().Place({0, 0}, {200, 200}, {0, 620}, {0, 0});
        blocker.AddComponent<ui::Image>();
        GameObject& plain = engine.CreateObject("Plain", &canvasObject.transform());
        plain.AddComponent<ui::RectTransform>().Place({0, 0}, {200, 200}, {520, 620}, {0, 0});
        plain.AddComponent<ui::Image>();

        GameObject& lineObject = engine.CreateObject("Line", &canvasObject.transform());
        auto& lineRect = lineObject.AddComponent<ui::RectTransform>();
        lineRect.Place({0, 0}, {10, 8});
        auto& lineImage = lineObject.AddComponent<ui::Image>();
        lineImage.raycastTarget = false;
        lineObject.SetActive(false);

        GameObject& trailObject = engine.CreateObject("Trail");
        trail = &trailObject.AddComponent<TrailRenderer>();

        GameObject& cutStep = engine.CreateObject("CutStep");
        probe = &cutStep.AddComponent<CutProbe>();
        probe->stone = stone;
        probe->stoneReference = &reference;
        line = &cutStep.AddComponent<ScreenLineRenderer>();
        line->graphicRaycaster = &raycaster;
        line->imageRectTransform = &lineRect;
        line->canvasScaler = scaler;
        line->mouseTrail = trail;
    }
    void TearDown() override { ProcessState::ResetAll(); }

    void Press(Vector2 at) {
        engine.input().SetPointer(at, true);
        engine.Step(kFrame);
    }
    void Move(Vector2 to) {
        engine.input().SetPointer(to, true);
        engine.Step(kFrame);
    }
    void Release(Vector2 at) {
        engine.input().SetPointer(at, false);
        engine.Step(kFrame);
    }
    // Press, move in even steps, release: a player's drag.
    void Drag(Vector2 from, Vector2 to, int moves = 6) {
        Press(from);
        for (int i = 1; i <= moves; ++i) Move(Vector2::Lerp(from, to, static_cast<float>(i) / moves));
        Release(to);
    }
    ui::RectTransform& lineRect() { return *line->imageRectTransform; }
    Color lineColour() { return line->lineImage->color; }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    Camera* camera = nullptr;
    GameObject* stone = nullptr;
    ui::CanvasScaler* scaler = nullptr;
    TrailRenderer* trail = nullptr;
    CutProbe* probe = nullptr;
    ScreenLineRenderer* line = nullptr;
};

TEST_F(CutLineTest, CleanDragAcrossTheStoneIsOneCutThroughTheDrawnLine) {
    Drag({250, 720}, {470, 720});
    ASSERT_EQ(probe->lines.size(), 1u);
    const CutProbe::Line& cut = probe->lines.front();
    EXPECT_FLOAT_EQ(cut.anchor.z, 0.0f);
    EXPECT_NEAR(cut.anchor.x, 0.0f, 1e-3f) << "midway along the drawn line";
    EXPECT_NEAR(cut.normal.Magnitude(), 1.0f, 1e-4f);
    const Vector3 drawn = (camera->ScreenToWorldPoint({470, 720, 0}) - camera->ScreenToWorldPoint({250, 720, 0})).Normalized();
    EXPECT_NEAR(Vector3::Dot(cut.normal, drawn), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(cut.normal, camera->transform().forward()), 0.0f, 1e-4f);
    EXPECT_FALSE(ScreenLineRenderer::Cutting);
}

TEST_F(CutLineTest, DiagonalDragNormalIsPerpendicularToLineAndView) {
    Drag({260, 640}, {460, 840});
    ASSERT_EQ(probe->lines.size(), 1u);
    const CutProbe::Line& cut = probe->lines.front();
    EXPECT_FLOAT_EQ(cut.anchor.z, 0.0f);
    Vector3 drawn = camera->ScreenToWorldPoint({460, 840, 0}) - camera->ScreenToWorldPoint({260, 640, 0});
    drawn.z = 0;
    EXPECT_NEAR(Vector3::Dot(cut.normal, drawn.Normalized()), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(cut.normal, camera->transform().forward()), 0.0f, 1e-4f);
}

struct DroppedCase {
    std::string name;
    Vector2 from, to;
};

class DroppedLines : public CutLineTest, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedLines, ProduceNoCut) {
    Drag(GetParam().from, GetParam().to);
    EXPECT_TRUE(probe->lines.empty());
    EXPECT_FALSE(ScreenLineRenderer::Cutting);
}

INSTANTIATE_TEST_SUITE_P(
    CutLine, DroppedLines,
    ::testing::Values(
        // 10 px of 720: 0.014 viewport units.
        DroppedCase{"TapShorterThanMinimum", {250, 720}, {260, 720}},
        DroppedCase{"TapInPlace", {300, 720}, {300, 720}},
        // Crosses the stone, but starts on the blocking control.
        DroppedCase{"StartsOnStopsWorldInteractions", {100, 720}, {470, 720}},
        // Three units above the stone: the thin box meets no collider.
        DroppedCase{"BesideTheStone", {250, 1000}, {470, 1000}},
        // A short stroke over the stone above the target shape; its straight
        // extension runs down through the shape.
        DroppedCase{"ExtensionCrossesTargetShape", {360, 770}, {360, 710}},
        // Ends over the target shape.
        DroppedCase{"EndsOnTargetShape", {250, 720}, {360, 640}},
        // Crosses the target shape between its ends.
        DroppedCase{"CrossesTargetShape", {250, 640}, {470, 640}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CutLineTest, OnlyTaggedControlsBlockALine) {
    Drag({600, 700}, {250, 700}, 8);  // starts on the untagged control
    EXPECT_EQ(probe->lines.size(), 1u);
    Drag({50, 690}, {470, 690}, 8);   // starts on the tagged one
    EXPECT_EQ(probe->lines.size(), 1u);
    Drag({210, 690}, {470, 690}, 8);  // the same line, started right of it
    EXPECT_EQ(probe->lines.size(), 2u);
}

TEST_F(CutLineTest, WarningColourTurnsRedOverTheTargetShape) {
    Press({360, 720});
    Move({420, 720});
    EXPECT_EQ(lineColour(), Color::white());
    Move({360, 640});  // the end point is over the target shape
    EXPECT_EQ(lineColour(), Color::red());
    Move({420, 760});
    EXPECT_EQ(lineColour(), Color::white());
    Release({420, 760});

    // Both ends clear of the shape, the drawn segment across it.
    Press({250, 640});
    Move({300, 640});
    EXPECT_EQ(lineColour(), Color::white());
    Move({470, 640});
    EXPECT_EQ(lineColour(), Color::red());
    Release({470, 640});
    EXPECT_EQ(probe->lines.size(), 1u) << "the first line stayed clear of the shape, the second crossed it";
}

TEST_F(CutLineTest, ExtensionAcrossTheShapeStaysWhiteButIsDropped) {
    Press({360, 770});
    Move({360, 740});
    Move({360, 710});
    EXPECT_EQ(lineColour(), Color::white()) << "the warning covers only the drawn segment";
    Release({360, 710});
    EXPECT_TRUE(probe->lines.empty());
}

TEST_F(CutLineTest, LineImageAndTrailFollowTheDrag) {
    GameObject& image = lineRect().gameObject();
    EXPECT_FALSE(trail->enabled());
    Press({250, 720});
    EXPECT_TRUE(ScreenLineRenderer::Cutting);
    EXPECT_FALSE(trail->enabled()) << "the trail shows one frame after the press";
    Move({350, 720});
    EXPECT_TRUE(trail->enabled());
    Move({330, 780});
    EXPECT_TRUE(image.activeSelf());
    const Vector2 screen = lineRect().screenPosition();
    EXPECT_NEAR(screen.x, 250, 0.5f);
    EXPECT_NEAR(screen.y, 720, 0.5f);
    EXPECT_NEAR(lineRect().transform().eulerAngles().z, std::atan2(60.0f, 80.0f) * Rad2Deg, 0.01f);
    EXPECT_EQ(lineRect().pivot, (Vector2{0, 0.5f}));
    EXPECT_FLOAT_EQ(lineRect().sizeDelta.y, 8.0f) << "the image keeps its height";
    Release({330, 780});
    EXPECT_FALSE(image.activeSelf()) << "hidden in the release frame";
    EXPECT_FALSE(trail->enabled());
    EXPECT_FALSE(ScreenLineRenderer::Cutting);
}

TEST_F(CutLineTest, ShortTapHidesTheImageInTheSameFrame) {
    GameObject& image = lineRect().gameObject();
    Press({250, 720});
    Move({252, 720});
    EXPECT_TRUE(image.activeSelf());
    Release({252, 720});
    EXPECT_FALSE(image.activeSelf());
    EXPECT_FALSE(trail->enabled());
}

TEST_F(CutLineTest, DrawnLengthScalesWithTheReferenceHeight) {
    struct Row {
        Vector2 reference;
        float expectedWidth;  // canvas units for a 100 px drag
    };
    for (Row row : {Row{{400, 720}, 60.0f}, Row{{720, 1280}, 100 * 0.6f / (720.0f / 1280.0f)}}) {
        scaler->referenceResolution = row.reference;
        line->xScale = 0;  // taken again on the next frame
        Press({250, 720});
        Move({350, 720});
        EXPECT_NEAR(lineRect().sizeDelta.x, row.expectedWidth, 1e-3f) << row.reference.y;
        Release({250, 720});
    }
}

// ---- the grinder's contacts ----

TEST_F(CutLineTest, GrinderContactsFollowTheStoneAndTheReference) {
    using cutting::SharpCollisions;
    GameObject& grinder = engine.CreateObject("Grinder");
    grinder.transform().localPosition = {10, 0, 0};
    grinder.AddComponent<BoxCollider>().isTrigger = true;
    SharpCollisions::HasCollision = true;
    grinder.AddComponent<SharpCollisions>();
    EXPECT_FALSE(SharpCollisions::HasCollision) << "cleared when the watcher is created";
    stone->AddComponent<Rigidbody>().isKinematic = true;
    GameObject& reference = *probe->stoneReference;
    reference.AddComponent<BoxCollider>(Vector3{}, Vector3{0.4f, 0.4f, 0.4f});
    reference.transform().localPosition = {0, 0, 5};  // away from the stone's shell for now
    engine.Step(kFrame);
    EXPECT_FALSE(SharpCollisions::HasCollision);

    stone->transform().localPosition = {10, 1.5f, 0};  // the shell's edge reaches the grinder
    engine.Step(0.05f);
    EXPECT_TRUE(SharpCollisions::HasCollision);
    EXPECT_EQ(probe->referenceCollisions, 0);

    stone->transform().localPosition = {10, 0, -7.5f};  // only the reference touches now
    engine.Step(0.05f);
    EXPECT_EQ(probe->referenceCollisions, 1);
    EXPECT_FALSE(SharpCollisions::HasCollision);

    stone->transform().localPosition = {30, 0, 0};
    engine.Step(0.05f);
    EXPECT_FALSE(SharpCollisions::HasCollision);
}

}  // namespace
