// The cut step: cuts and progress, the polish button threshold, praise, the
// falling piece, contour changes and the first-run hints.
#include <gtest/gtest.h>

#include <cmath>

#include "analytics/statistic_jewelry.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "player/user_data.h"
#include "tests/flow/game_screen_fixture.h"

namespace flow_test {
namespace {

using SJ = StatisticJewelry;
using engine::Vector3;

// A cut at x = 0.5 leaves the box [-1, 0.5] x [-1, 1] x [-1, 1] of the 2-unit
// shell: size measure 1.5^2 + 2^2 + 2^2.
constexpr float kCutX = 0.5f;
// 2.25 + 4 + 4 = 10.25, against 4 + 4 + 4 = 12 for the uncut stone.
constexpr float kMeasureAfterCut = 1.5f * 1.5f + 4 + 4;

class CutStepTest : public GameScreenTest {
protected:
    // The squared diagonal of the mesh's bounding box, not a volume. A cut lowers it only if it
    // makes the box smaller.
    float StoneMeasure() {
        const auto& mesh = *gc().stone->GetComponent<engine::MeshFilter>()->mesh;
        return mesh.bounds().size().SqrMagnitude();
    }
};

// The bar shows R divided by the measure, and the coins follow it at 20 for a full bar. A quarter
// of 10.25 gives 0.25 and 5 coins; twice 10.25 would give 2 but stops at 1 and 20 coins.
TEST_F(CutStepTest, ProgressIsTheReferenceOverTheMeasureWithTheBarCapped) {
    struct Row {
        float reference;     // R
        float bar;           // the cut progress bar afterwards
        int stepCoins;       // coins of the step at multiplier 1
    };
    for (const Row row : {Row{kMeasureAfterCut / 4, 0.25f, 5}, Row{kMeasureAfterCut / 2, 0.5f, 10},
                          Row{kMeasureAfterCut, 1.0f, 20}, Row{kMeasureAfterCut * 2, 1.0f, 20}}) {
        // Every row needs an uncut stone and a fresh step, so the fixture is set up again and the
        // options are filled in before the screen loads.
        SetUp();
        options.stones[0].referenceVolume = row.reference;
        LoadToSharp();
        CutAtX(kCutX);
        EXPECT_NEAR(StoneMeasure(), kMeasureAfterCut, 1e-4f);
        EXPECT_NEAR(gc().cutProgressBar->value(), row.bar, 1e-5f) << "R = " << row.reference;
        EXPECT_EQ(MoneyProgress::Instance->moneyEarnedOnStep(), row.stepCoins) << "R = " << row.reference;
    }
}

TEST_F(CutStepTest, PolishButtonShowsAtOrBelowTheThresholdOnly) {
    struct Row {
        float threshold;  // N
        bool shown;
    };
    for (const Row row : {Row{kMeasureAfterCut + 0.01f, true}, Row{kMeasureAfterCut, true},
                          Row{kMeasureAfterCut - 0.01f, false}}) {
        SetUp();
        options.stones[0].nextButtonVolume = row.threshold;
        // A known colour lets the test tell the active outline from the inactive one below.
        options.tune = [](GameController& g) { g.buttonActiveOutline = engine::Color{1, 0.8f, 0, 1}; };
        LoadToSharp();
        CutAtX(kCutX);
        EXPECT_EQ(ActiveSelf("PolishButton"), row.shown) << "N = " << row.threshold;
        // The two buttons trade places, so exactly one of them is active after a cut.
        EXPECT_EQ(ActiveSelf("GrindButton"), !row.shown);
        auto* outline = Find("SharpUI")->transform().Find("PolishButton/Text");
        ASSERT_NE(outline, nullptr);
        const engine::Color color = outline->gameObject().GetComponent<ui::Outline>()->effectColor;
        EXPECT_EQ(color == (engine::Color{1, 0.8f, 0, 1}), row.shown);
        EXPECT_EQ(gc().cameraAnimator->GetBool("Hold"), row.shown);
        if (row.shown) {
            EXPECT_TRUE(gc().polishButton->GetComponent<engine::Animator>()->GetBool("Pulse"));
        }
    }
}

// The second cut leaves x from -1 to 0, a measure of 1 + 4 + 4 = 9, which is still under the
// threshold of 10.25.
TEST_F(CutStepTest, LaterCutsBelowTheThresholdKeepTheButtonPulsing) {
    options.stones[0].nextButtonVolume = kMeasureAfterCut;
    LoadToSharp();
    CutAtX(kCutX);
    // Without these frames the trigger of the first cut could still be set, and the last check
    // would pass even if the second cut did not pulse the button.
    harness->Step(2);  // the animator consumes the trigger
    CutAtX(0.0f);
    EXPECT_TRUE(ActiveSelf("PolishButton"));
    EXPECT_TRUE(gc().polishButton->GetComponent<engine::Animator>()->GetBool("Pulse"));
}

TEST_F(CutStepTest, FirstSuccessfulCutReportsTheStartOnce) {
    LoadToSharp();
    // Drops the reports made while loading, so the counts below belong to the cuts alone.
    recorder->Clear();
    // The stone ends at x = 1, so a line at x = 5 splits nothing and the measure stays 12. Such a
    // miss must not use up the one-time start report.
    CutAtX(5.0f);  // misses the stone: nothing happens
    EXPECT_FALSE(gc().sharpStarted());
    EXPECT_EQ(ReportCount(SJ::CuttingStarted), 0);
    EXPECT_NEAR(StoneMeasure(), 12.0f, 1e-4f);

    CutAtX(kCutX);
    // This one does cut the stone, yet each start report below must still be counted once.
    CutAtX(0.0f);
    EXPECT_TRUE(gc().sharpStarted());
    EXPECT_EQ(ReportCount(Flat(SJ::GroupCutting, SJ::CuttingStarted)), 1);
    EXPECT_EQ(ReportCount("{\"main\":{\"cut_start\":1}}"), 1);
    EXPECT_EQ(ReportCount("{\"New_progress\":{\"Level_1\":\"2_cut_start\"}}"), 1);
}

TEST_F(CutStepTest, EachCutRebuildsTheConvexColliderFromTheNewMesh) {
    LoadToSharp();
    CutAtX(kCutX);
    // The colliders are counted a frame later. Finding one shows that the old collider was
    // replaced and not kept beside the new one.
    harness->Step();
    auto colliders = gc().stone->GetComponents<engine::MeshCollider>();
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_TRUE(colliders[0]->convex);
    EXPECT_EQ(colliders[0]->sharedMesh, gc().stone->GetComponent<engine::MeshFilter>()->mesh);
    EXPECT_NEAR(colliders[0]->bounds().max().x, kCutX, 0.1f);
}

TEST_F(CutStepTest, TheCutOffPieceFallsAndIsGoneAfterOneSecond) {
    LoadToSharp();
    CutAtX(kCutX);
    engine::GameObject* piece = Find("CutPart");
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(ActiveSelf("RockPartsPS"));
    const float startY = piece->transform().position().y;
    harness->StepSeconds(0.5f);
    // The piece is looked up by name again after each wait, because the earlier pointer would
    // dangle once the piece is destroyed.
    ASSERT_NE(Find("CutPart"), nullptr);
    EXPECT_LT(Find("CutPart")->transform().position().y, startY);
    // Brings the total to 1.05 s, just past the one second the piece lives.
    harness->StepSeconds(0.55f);
    EXPECT_EQ(Find("CutPart"), nullptr);
}

// Entering the polish step and running a frame is enough to close the stone to cuts: no start is
// recorded and no piece is split off.
TEST_F(CutStepTest, LinesAreIgnoredOnceThePolishSpinRuns) {
    LoadToSharp();
    gc().InitPolishStep();
    harness->Step();
    CutAtX(kCutX);
    EXPECT_FALSE(gc().sharpStarted());
    EXPECT_EQ(Find("CutPart"), nullptr);
}

TEST_F(CutStepTest, PraiseAlwaysShowsWhenAskedToIgnoreTheChance) {
    LoadToSharp();
    for (int i = 0; i < 20; ++i) {
        // Hidden again each round, so a visible image must come from the call that follows. If the
        // one-in-three skip still applied, twenty rounds would all pass with a chance of about
        // 0.0003.
        gc().greatTextImage->SetActive(false);
        gc().ShowGreatText(true);
        EXPECT_TRUE(ActiveSelf("GreatTextImage"));
        const std::string text = TextOf("GreatText");
        EXPECT_TRUE(text == "Wow" || text == "Great" || text == "Super" || text == "Cool") << text;
    }
    EXPECT_TRUE(gc().greatTextAC->GetBool("ShowText"));
}

TEST_F(CutStepTest, PraiseIsSkippedWhenTheFirstDrawIsTwo) {
    LoadToSharp();
    // Find seeds whose first draw from 0..2 is 2, and one whose is not.
    std::uint32_t skipSeed = 0, showSeed = 0;
    // Zero stands for "not found yet", which is why the seeds start at 1. The upper bound of Range
    // is exclusive, so the draw is 0, 1 or 2.
    for (std::uint32_t seed = 1; seed < 200 && (!skipSeed || !showSeed); ++seed) {
        engine::Random probe(seed);
        (probe.Range(0, 3) == 2 ? skipSeed : showSeed) = seed;
    }
    ASSERT_NE(skipSeed, 0u);
    // Seeded right before the call, so that the first draw inside ShowGreatText is the one the
    // probe saw.
    engine::Random::Shared().Seed(skipSeed);
    gc().ShowGreatText(false);
    EXPECT_FALSE(ActiveSelf("GreatTextImage"));
    engine::Random::Shared().Seed(showSeed);
    gc().ShowGreatText(false);
    EXPECT_TRUE(ActiveSelf("GreatTextImage"));
}

TEST_F(CutStepTest, ContourChangeSwapsTheShapeAndTheRing) {
    LoadToSharp();
    struct Row {
        int stoneId;
        float rotationX;
    };
    // The rows share one screen and no frame runs between them, so each change has to replace the
    // shape and ring of the row before at once.
    for (const Row row : {Row{3, 90}, Row{1, 0}, Row{2, 0}}) {
        gc().OnContourChanged(row.stoneId);
        const std::string basic = "Basic_" + std::to_string(row.stoneId);
        engine::Transform& reference = gc().stoneReference->transform();
        EXPECT_EQ(gc().stoneReference->GetComponent<engine::MeshFilter>()->mesh->name, basic);
        EXPECT_EQ(gc().stoneReference->GetComponent<engine::MeshCollider>()->sharedMesh->name, basic);
        EXPECT_EQ(gc().GetStoneReferenceClean()->GetComponent<engine::MeshFilter>()->mesh->name, basic);
        EXPECT_EQ(gc()._cutCollider->sharedMesh->name, basic);
        // Laid out in the stone's holder as the catalogue says, whatever turn
        // the stone has while it is cut.
        const engine::Transform& holder = *gc().stone->transform().parent();
        const engine::Quaternion shown = holder.rotation().Inverse() * reference.rotation();
        const engine::Quaternion want = engine::Quaternion::Euler(row.rotationX, 0, 0);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1 instead of the components.
        EXPECT_NEAR(std::fabs(shown.x * want.x + shown.y * want.y + shown.z * want.z + shown.w * want.w), 1, 1e-4f);
        EXPECT_NEAR(holder.InverseTransformPoint(reference.position()).z,
                    options.stones[static_cast<std::size_t>(row.stoneId)].zPosition, 1e-5f);
        EXPECT_EQ(TextOf("OuterFigureName"), "Round " + std::to_string(row.stoneId));
        EXPECT_EQ(reference.localScale, (engine::Vector3{1, 1, 1}));
        EXPECT_EQ(gc().stoneContour->sprite->name, "Contour_" + std::to_string(row.stoneId));
        EXPECT_EQ(GameController::GemIndexToCheck, row.stoneId);
        EXPECT_EQ(GameController::CurGemIndex, 0);  // the order keeps its own stone
        // A single child means the ring of the previous contour has already left the holder.
        ASSERT_EQ(gc().ringSpawn->childCount(), 1);
        EXPECT_EQ(gc().ringSpawn->GetChild(0).gameObject().name, "Ring_" + std::to_string(row.stoneId) + "(Clone)");
        EXPECT_EQ(gc()._ring.get(), &gc().ringSpawn->GetChild(0).gameObject());
        // The new ring stays hidden while the stone is cut; entering the insert step shows it.
        EXPECT_FALSE(gc()._ring->activeSelf());
    }
}

// The order's own stone 0 has R = 10.25 and would fill the bar, so 0.25 can only come from contour
// 2.
TEST_F(CutStepTest, ProgressFollowsTheChosenContour) {
    options.stones[2].referenceVolume = kMeasureAfterCut / 4;
    options.stones[0].referenceVolume = kMeasureAfterCut;
    LoadToSharp();
    gc().OnContourChanged(2);
    CutAtX(kCutX);
    EXPECT_NEAR(gc().cutProgressBar->value(), 0.25f, 1e-5f);
}

TEST_F(CutStepTest, FirstRunShowsTheSwipeHintLaterRunsTheShapeTooltip) {
    LoadToSharp();
    EXPECT_TRUE(ActiveSelf("SwipeToPlayHint"));
    EXPECT_FALSE(ActiveSelf("ChooseFormTooltip"));
    // The tutorial flag is already off once the hint has been shown, and this is what makes the
    // next order choose the tooltip.
    EXPECT_FALSE(UserData::Instance().IsCutTutorialActive());

    // Restart is called from within a frame, as game code would call it, and the step after it
    // lets the new order begin before the cut step is entered.
    DuringFrame([&] { gc().Restart(); });
    harness->Step();  // the new order starts
    gc().InitSharpStep();
    EXPECT_FALSE(ActiveSelf("SwipeToPlayHint"));
    EXPECT_TRUE(ActiveSelf("ChooseFormTooltip"));
    // The first press of the cut step hides the tooltip.
    harness->Press({100, 100});
    EXPECT_FALSE(ActiveSelf("ChooseFormTooltip"));
    harness->Release();
}

}  // namespace
}  // namespace flow_test
