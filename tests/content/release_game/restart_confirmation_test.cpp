// The restart button asks before it throws an order under way away: the
// question stops the game under it, "keep going" leaves the order as it was,
// "restart" starts it again. Before the order is taken it restarts at once.
#include <gtest/gtest.h>

#include <string>

#include "flow/restart_confirmation.h"
#include "platform/ui.h"
#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

class RestartTest : public ReleaseGameTest {
protected:
    // An object of the current screen: gone once the screen reloads.
    void MarkScreen() { E().CreateObject("ScreenMarker"); }
    bool Reloaded() { return E().Find("ScreenMarker") == nullptr; }
    void Press(const std::string& path) {
        engine::GameObject* o = E().Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->GetComponent<ui::Button>()->Press()) << path;
        Step(2);
    }
    bool Asking() { return gc().restartConfirmation && gc().restartConfirmation->asking(); }
};

TEST_F(RestartTest, AnOrderUnderWayIsOnlyRestartedWhenThePlayerConfirms) {
    LoadToCut();
    ASSERT_EQ(gc().currentStep(), GameController::Steps::Sharp);
    MarkScreen();

    Press("GameUI/TopBar/RestartButton");
    EXPECT_FALSE(Reloaded());
    EXPECT_TRUE(Asking());
    EXPECT_TRUE(E().Find("GameUI/RestartConfirm/Window")->activeInHierarchy());

    // While it asks, a line across the stone cuts nothing.
    const auto* filter = gc().stone->GetComponent<engine::MeshFilter>();
    const auto meshBefore = filter->mesh;
    Drag(PixelOf({-1.0f, 3.0f}), PixelOf({-1.0f, 0.5f}));
    EXPECT_EQ(gc().stone->GetComponent<engine::MeshFilter>()->mesh, meshBefore) << "the stone was cut under the question";

    Press("GameUI/RestartConfirm/Window/Panel/CancelButton");
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(Reloaded());
    EXPECT_EQ(gc().currentStep(), GameController::Steps::Sharp);
    // The same line cuts once the question is gone.
    Drag(PixelOf({-1.0f, 3.0f}), PixelOf({-1.0f, 0.5f}));
    EXPECT_NE(gc().stone->GetComponent<engine::MeshFilter>()->mesh, meshBefore);

    Press("GameUI/TopBar/RestartButton");
    ASSERT_TRUE(Asking());
    Press("GameUI/RestartConfirm/Window/Panel/ConfirmButton");
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(gc().currentStep(), GameController::Steps::CharacterOrder);
}

TEST_F(RestartTest, BeforeTheOrderIsTakenRestartIsAtOnce) {
    Load();
    ASSERT_EQ(gc().currentStep(), GameController::Steps::CharacterOrder);
    MarkScreen();
    Press("GameUI/TopBar/RestartButton");
    EXPECT_TRUE(Reloaded());
    EXPECT_FALSE(Asking());
}

}  // namespace
}  // namespace release_game_test
