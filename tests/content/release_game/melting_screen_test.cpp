// The melting screen of the shipped game screen, entered from a fresh level:
// what the player sees of the ring and the metal picker.
#include <cmath>
#include <string>

#include "melting/materials_manager.h"
#include "melting/melting_screen_controller.h"
#include "melting/metall_picker_widget.h"
#include "platform/mesh_renderer.h"
#include "platform/texture.h"
#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

using Steps = MeltingScreenController::Steps;

class MeltingScreenTest : public ReleaseGameTest {
protected:
    MeltingScreenController& EnterMelting() {
        LoadToCut();  // the order builds the stone and its ring
        EXPECT_NE(gc().GetRingRenderer(), nullptr);
        gc().InvokeMeltingStep();
        const bool started = StepUntil(
            [] {
                const MeltingScreenController* m = MeltingScreenController::Instance.get();
                return m && m->gameObject().activeInHierarchy() && m->ringInBowl();
            },
            5.0f);
        EXPECT_TRUE(started) << "the melting screen never started";
        Step();
        return *MeltingScreenController::Instance;
    }
};

// Face-on, the setting above the band reads as a second ring: the mold shows
// the band alone, and the game's ring stays hidden until the insert step.
TEST_F(MeltingScreenTest, OneRingShowsFromTheMoldToTheCastRing) {
    MeltingScreenController& melting = EnterMelting();
    engine::GameObject* cast = melting.ringInBowl();
    ASSERT_NE(cast, nullptr);
    auto expectOneRing = [&](const char* moment) {
        EXPECT_TRUE(cast->activeInHierarchy()) << moment;
        int shown = 0;
        for (engine::Renderer* r : E().FindObjectsOfType<engine::Renderer>(false))
            if (r->gameObject().activeInHierarchy() && r->transform().IsChildOf(cast->transform())) ++shown;
        EXPECT_EQ(shown, 1) << moment << ": the band only";
        const engine::Renderer* gameRing = gc().GetRingRenderer();
        ASSERT_NE(gameRing, nullptr);
        EXPECT_FALSE(gameRing->gameObject().activeInHierarchy()) << moment;
    };
    expectOneRing("choosing a metal");
    melting.OnBarsMelted();
    StepSeconds(MeltingScreenController::FillingDelay + 0.1f);
    ASSERT_EQ(melting.currentStep(), Steps::Filling);
    expectOneRing("pouring");
    melting.OnFillingFinished();
    StepSeconds(MeltingScreenController::ShowRingDelay + 0.3f);
    ASSERT_EQ(melting.currentStep(), Steps::ShowRing);
    expectOneRing("the cast ring rising");
}

// Item i shows sprite i whatever metal it carries, so the table is ordered
// for the ring's own gold of the first orders (white): there every icon has
// the colour of the metal its item gives; a yellow-gold ring swaps the first
// two items' metals but not their icons.
TEST_F(MeltingScreenTest, OnAWhiteGoldRingEveryIconShowsItsMetal) {
    EnterMelting();
    ASSERT_FALSE(MeltingScreenController::IsGoldStandard(&gc())) << "the first order's ring is white gold";
    const MetallPickerWidget* picker = MetallPickerWidget::Instance.get();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const engine::MaterialPtr metal = MaterialsManager::GetMetallMaterial(static_cast<int>(picker->itemMetal(i)));
        ASSERT_TRUE(metal && picker->items[i].metallIcon && picker->items[i].metallIcon->sprite) << i;
        const engine::Sprite& icon = *picker->items[i].metallIcon->sprite;
        ASSERT_TRUE(icon.texture) << i;
        // The middle of the icon is the ingot's top face, in the metal's colour.
        const engine::Color c = icon.texture->GetPixel(icon.texture->width() / 2, icon.texture->height() / 2);
        const float distance = std::fabs(c.r - metal->color.r) + std::fabs(c.g - metal->color.g) +
                               std::fabs(c.b - metal->color.b);
        EXPECT_LT(distance, 0.08f) << "item " << i << " gives " << metal->name;
    }
}

TEST_F(MeltingScreenTest, TheMoldFillsWithThePickedMetal) {
    MeltingScreenController& melting = EnterMelting();
    ASSERT_TRUE(melting.moldFill);
    EXPECT_EQ(melting.moldFill->sharedMaterial()->name, "Lava_Gold_White");
    MetallPickerWidget* picker = MetallPickerWidget::Instance.get();
    ASSERT_NE(picker, nullptr);
    picker->OnItemClicked(1);
    EXPECT_EQ(melting.moldFill->sharedMaterial()->name, "Lava_Gold_Standard");
}

}  // namespace
}  // namespace release_game_test
