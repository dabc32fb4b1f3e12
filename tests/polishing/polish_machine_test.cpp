#include "polish_fixture.h"

#include "player/storage.h"
#include "polishing/key_hit_listener.h"

namespace polish_test {
namespace {

// ---- the next button ----

struct NextCase {
    const char* name;
    float referenceCleanPercent;
    int nextPercent;
    int pixelsToShow;  // of a 10 x 10 mask: the pixel whose erase shows the button
};

class NextButton : public PolishStep, public ::testing::WithParamInterface<NextCase> {};

// The button stays hidden until the frame in which the slider reaches
// nextPercent, or a full bar when nextPercent cannot be reached.
TEST_P(NextButton, ShowsInTheFrameTheThresholdIsReached) {
    const NextCase c = GetParam();
    Build({.referenceCleanPercent = c.referenceCleanPercent, .nextPercent = c.nextPercent});
    Begin();
    ASSERT_FALSE(NextShown());
    for (int i = 0; i < c.pixelsToShow - 1; ++i) ErasePixel(i % 10, i / 10);
    EXPECT_FALSE(NextShown()) << "slider " << machine->progressValue();
    ErasePixel((c.pixelsToShow - 1) % 10, (c.pixelsToShow - 1) / 10);
    EXPECT_TRUE(NextShown()) << "slider " << machine->progressValue();
    // The money bar follows the slider.
    EXPECT_FLOAT_EQ(MoneyProgress::GetBarValue(), machine->progressValue());
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, NextButton,
    ::testing::Values(NextCase{"seventy_of_eighty", 80, 70, 56},    // 56 / 80 = 0.70
                      NextCase{"seventy_of_hundred", 100, 70, 70},  // 0.70
                      NextCase{"full_bar_unreachable_percent", 80, 150, 80},  // only 1.0 shows it
                      NextCase{"full_bar_at_hundred", 50, 100, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolishStep, SliderIsThePercentOverTheReferenceAndClampsAtFull) {
    Build({.referenceCleanPercent = 80});
    Begin();
    for (int i = 0; i < 40; ++i) ErasePixel(i % 10, i / 10);
    EXPECT_EQ(machine->pixelsCleaned, 40);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    for (int i = 40; i < 100; ++i) ErasePixel(i % 10, i / 10);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(machine->progressValue(), 1.0f);
}

// ---- what the first erase does ----

TEST_F(PolishStep, FirstStrokeStartsPolishingOnceAndOnlyDirtPixelsHideTheToolsPicker) {
    Build({.eraserRadius = 1});
    // Pixels around (5, 5) are already clean.
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x) machine->maskTexture->SetPixel32(x, y, {});
    Begin();

    ErasePixel(5, 5);
    EXPECT_TRUE(machine->polishStarted());
    EXPECT_EQ(Reports("ap_polish_Started"), 1);
    EXPECT_EQ(Reports("\"polish_start\""), 1);
    EXPECT_EQ(Reports("4_polish_start"), 1);
    EXPECT_TRUE(toolsPicker->gameObject().activeSelf());
    EXPECT_EQ(machine->pixelsCleaned, 0);

    ErasePixel(1, 1);
    EXPECT_FALSE(toolsPicker->gameObject().activeSelf());
    EXPECT_EQ(Reports("ap_polish_Started"), 1);
    EXPECT_GT(machine->pixelsCleaned, 0);
}

TEST_F(PolishStep, WithoutAStoneErasingCountsNothing) {
    Build({.gemIndex = -1});
    Begin();
    for (int i = 0; i < 100; ++i) ErasePixel(i % 10, i / 10);
    EXPECT_EQ(machine->alphaTexture()->GetPixel32(3, 3), engine::Color32{});
    EXPECT_EQ(machine->pixelsCleaned, 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(toolsPicker->gameObject().activeSelf());
}

TEST_F(PolishStep, TransparentMaskNeverMakesProgress) {
    Build({.eraserRadius = 20});
    machine->maskTexture = Mask(10, 10, {});
    Begin();
    ErasePixel(5, 5);
    EXPECT_EQ(machine->pixelsCleaned, 0);
    EXPECT_FALSE(NextShown());
}

// The stone shows the untouched mask until the first stroke, then the live
// copy; the mask texture itself is never written.
TEST_F(PolishStep, StoneShowsTheMaskThenTheLiveCopy) {
    Build({.eraserRadius = 2});
    Begin();
    ASSERT_TRUE(machine->alphaMaterial());
    EXPECT_EQ(machine->alphaMaterial()->GetTexture(engine::MaterialProperty::SplashTex), machine->maskTexture);
    EXPECT_EQ(progressText->text, "0");

    ErasePixel(5, 5);
    EXPECT_EQ(machine->alphaMaterial()->GetTexture(engine::MaterialProperty::SplashTex), machine->alphaTexture());
    EXPECT_EQ(machine->alphaTexture()->GetPixel32(5, 5), engine::Color32{});
    EXPECT_NE(machine->maskTexture->GetPixel32(5, 5), engine::Color32{});
    // The stone's renderer draws that material.
    auto* renderer = stone->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->materials().front()->GetTexture(engine::MaterialProperty::SplashTex),
              machine->alphaTexture());
}

// ---- finishing ----

TEST_F(PolishStep, NextButtonEndsTheStepOnce) {
    Build();
    Begin();
    for (int i = 0; i < 60; ++i) ErasePixel(i % 10, i / 10);
    ASSERT_TRUE(NextShown());

    EXPECT_TRUE(sellButton->Press());
    EXPECT_FALSE(sellButton->interactable());
    EXPECT_FALSE(sellButton->Press());
    EXPECT_TRUE(finishPS->activeSelf());
    EXPECT_EQ(Reports("ap_polish_Finished"), 1);
    EXPECT_EQ(Reports("5_polish_finish"), 1);
    // The game controller took over: the insert step removed the stone's
    // dirty renderer.
    Frame();
    EXPECT_EQ(stone->GetComponent<engine::MeshRenderer>(), nullptr);
}

// ---- the tool model ----

TEST_F(PolishStep, ModelOfTheCurrentToolIsPlacedUnderTheMachine) {
    Build();
    PolishMachineLogic::ActiveToolId = 3;
    Begin();
    ASSERT_TRUE(machine->CurrentMachineGO);
    EXPECT_EQ(machine->CurrentMachineGO->transform().parent(), &machine->transform());
    EXPECT_EQ(machine->CurrentMachineGO->name, "Tool3(Clone)");
    EXPECT_FLOAT_EQ(machine->CurrentMachineGO->transform().localPosition.y, 1.5f);
    EXPECT_TRUE(machine->isHorizontalMachine());

    // An id outside the catalogue falls back to the first tool; the old model goes.
    engine::Ref<engine::GameObject> old = machine->CurrentMachineGO;
    PolishMachineLogic::ActiveToolId = 42;
    machine->InitModel();
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(machine->CurrentMachineGO->name, "Tool0(Clone)");
    EXPECT_FALSE(machine->isHorizontalMachine());

    machine->GetCurMachineFromEditor = true;
    machine->CurrentMachine = 1;
    machine->InitModel();
    EXPECT_EQ(machine->CurrentMachineGO->name, "Tool1(Clone)");
}

// ---- the dirt seen follows the bar ----

TEST_F(PolishStep, DirtLeftIsDrawnSoTheStoneLooksAsCleanAsTheBarAndFadesAtAFullBar) {
    Build({.referenceCleanPercent = 80});
    Begin();
    const auto strength = [&] { return machine->alphaMaterial()->GetFloat(engine::MaterialProperty::DirtStrength, -1); };
    EXPECT_FLOAT_EQ(strength(), 1.0f);
    // Half the bar: 40 of 100 pixels rubbed, 60 % of the dirt left.
    for (int i = 0; i < 40; ++i) ErasePixel(i % 10, i / 10);
    EXPECT_NEAR(machine->dirtStrengthTarget() * 0.6f, 0.5f, 1e-4f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(strength() * 0.6f, 0.5f, 1e-4f);
    // A full bar at 80 pixels: the fifth still dirty fades out within a second.
    for (int i = 40; i < 80; ++i) ErasePixel(i % 10, i / 10);
    EXPECT_FLOAT_EQ(machine->progressValue(), 1.0f);
    EXPECT_GT(strength(), 0.5f);
    Frame();
    EXPECT_GT(strength(), 0.0f) << "it fades, it does not jump";
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(strength(), 0.0f);
}

// ---- the rubbing hint ----

TEST_F(PolishStep, HintShowsAtTheStartUntilTheFirstStrokeAndAgainAfterIdling) {
    Build({.referenceCleanPercent = 80});
    tutorial->SetActive(false);  // a press in an earlier step hid it
    machine->hintIdleSeconds = 2;
    Begin();
    EXPECT_TRUE(tutorial->activeSelf());
    // The finger rubs the stone: the hint goes.
    const engine::Vector3 centre = engine::Camera::main(*e)->WorldToScreenPoint({0, 0, 0});
    e->input().SetPointer({centre.x, centre.y}, true);
    Frame();
    EXPECT_FALSE(tutorial->activeSelf());
    e->input().SetPointer({centre.x, centre.y}, false);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(tutorial->activeSelf()) << "one second is not idle yet";
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_TRUE(tutorial->activeSelf()) << "shown again after the idle time";

    // Once the bar is full it is not shown any more.
    e->input().SetPointer({centre.x, centre.y}, true);
    Frame();
    e->input().SetPointer({centre.x, centre.y}, false);
    for (int i = 0; i < 100; ++i) ErasePixel(i % 10, i / 10);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FALSE(tutorial->activeSelf());
}

// ---- strokes through the pointer ----

class Strokes : public PolishStep {
protected:
    // The screen point of world point `p` through the main camera.
    engine::Vector2 ScreenOf(engine::Vector3 p) {
        const engine::Vector3 s = engine::Camera::main(*e)->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
};

TEST_F(Strokes, RubbingTheStoneErasesUnderTheFingerAndTheToolFollows) {
    Build({.maskWidth = 20, .maskHeight = 20, .eraserRadius = 2});
    Begin();
    // The point (0.5, -0.5) of the quad has texture coordinate (0.75, 0.25).
    e->input().SetPointer(ScreenOf({0.5f, -0.5f, 0}), true);
    Frame();
    EXPECT_EQ(machine->alphaTexture()->GetPixel32(15, 5), engine::Color32{});
    EXPECT_NE(machine->alphaTexture()->GetPixel32(5, 15), engine::Color32{});
    EXPECT_GT(machine->pixelsCleaned, 0);
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_EQ(Storage::GetInt(PolishMachine::PolishTutorialKey), 1);
    // The tool follows the finger on the machine's depth plane (z = -2, where
    // the camera at z = -10 sees the stone's (0.5, -0.5) at (0.4, -0.4)),
    // offset as set.
    const engine::Vector3 at = machine->transform().localPosition;
    EXPECT_NEAR(at.x, 0.4f + machine->mouseOffsetX, 1e-3f);
    EXPECT_NEAR(at.y, -0.4f + machine->mouseOffsetY, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, -2.0f);
    // A vertical tool turns its down axis onto the surface normal (toward the camera).
    const engine::Vector3 down = machine->transform().localRotation * engine::Vector3{0, -1, 0};
    EXPECT_NEAR(down.z, -1.0f, 1e-4f);

    e->input().SetPointer(ScreenOf({0.5f, -0.5f, 0}), false);
    Frame();
    EXPECT_EQ(machine->transform().localPosition, machine->_defaultPosition);
}

TEST_F(Strokes, StrokeBesideTheStoneErasesNothing) {
    Build({.eraserRadius = 3});
    Begin();
    e->input().SetPointer(ScreenOf({3.0f, 3.0f, 0}), true);
    Frame();
    EXPECT_FALSE(machine->polishStarted());
    EXPECT_TRUE(tutorial->activeSelf());
    EXPECT_EQ(machine->alphaTexture()->GetPixel32(9, 9), machine->maskTexture->GetPixel32(9, 9));
}

struct KeyProbe : engine::ComponentOf<KeyProbe>, KeyHitListener {
    int hits = 0;
    void OnPlayerHittedKey() override { ++hits; }
};

TEST_F(Strokes, HittingAKeyTellsItsControllerAndErasesNothing) {
    Build({.eraserRadius = 3});
    KeyProbe* probe = nullptr;
    {
        auto scope = e->BeginBuild();
        auto& key = e->CreateObject("Key");
        key.tag = CustomTags::Key;
        key.transform().localPosition = {0, 0, -1};
        key.AddComponent<engine::BoxCollider>(engine::Vector3{}, engine::Vector3{0.5f, 0.5f, 0.1f});
        probe = &key.AddComponent<KeyProbe>();
    }
    Begin();
    e->input().SetPointer(ScreenOf({0, 0, -1}), true);
    Frame();
    EXPECT_EQ(probe->hits, 1);
    EXPECT_FALSE(machine->polishStarted());
}

}  // namespace
}  // namespace polish_test
