// The tools picker on the shipped game screen at 720 x 1280: it comes with
// the polish step, keeps clear of the stone and the shine bar, takes taps
// without rubbing, and goes at the first rub.
#include <algorithm>
#include <string>

#include "platform/mesh_renderer.h"
#include "platform/ui_rect_transform.h"
#include "polishing/polish_machine.h"
#include "polishing/tools_picker_widget.h"
#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::Rect ScreenRectOf(const engine::Component& c) {
    const auto* rt = c.gameObject().GetComponent<ui::RectTransform>();
    return rt ? rt->screenRect() : engine::Rect{};
}

// The screen box of the polished stone.
engine::Rect StoneRect(engine::Engine& e, const engine::GameObject& stone) {
    const auto* renderer = stone.GetComponent<engine::MeshRenderer>();
    const engine::Camera* cam = engine::Camera::main(e);
    if (!renderer || !cam) return {};
    const engine::Bounds b = renderer->bounds();
    engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner{b.center.x + (i & 1 ? b.extents.x : -b.extents.x),
                                     b.center.y + (i & 2 ? b.extents.y : -b.extents.y),
                                     b.center.z + (i & 4 ? b.extents.z : -b.extents.z)};
        const engine::Vector3 s = cam->WorldToScreenPoint(corner);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_F(ReleaseGameTest, ToolsPickerComesWithThePolishStepAndGoesAtTheFirstRub) {
    LoadToCut();
    gc().InitPolishStep();
    Step(2);
    auto* picker = E().FindObjectOfType<ToolsPickerWidget>(true);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->gameObject().activeInHierarchy());
    ASSERT_TRUE(gc().chooseToolTutor->activeInHierarchy());

    // A new player: the felt pad, then three tools behind ads, each with its
    // catalogue icon.
    const PolishMachineLogic& tools = *picker->toolsConfig;
    for (int item = 0; item < ToolsPickerWidget::ItemCount; ++item) {
        SCOPED_TRACE("item " + std::to_string(item + 1));
        const int tool = picker->itemTool(item);
        ASSERT_GE(tool, 0);
        EXPECT_EQ(picker->items[item].icon->sprite, tools.GetToolSprite(tool));
        EXPECT_EQ(picker->items[item].adsIcon->activeSelf(), item > 0);
    }

    // Clear of the stone and the shine bar.
    const engine::Rect row = ScreenRectOf(*picker);
    ASSERT_GT(row.height, 0);
    ASSERT_GT(StoneRect(E(), *gc().stoneReference).height, 0);
    EXPECT_FALSE(Overlap(row, StoneRect(E(), *gc().stoneReference)));
    EXPECT_FALSE(Overlap(row, ScreenRectOf(*PolishMachine::Instance->progressSlider)));
    EXPECT_FALSE(Overlap(ScreenRectOf(*gc().chooseToolTutor->GetComponent<ui::RectTransform>()),
                         StoneRect(E(), *gc().stoneReference)));

    // A tap on the first item takes the tool; it does not rub the stone.
    engine::Vector2 at;
    ASSERT_TRUE(ui::ScreenCenterOf(E(), "GameUI/PolishUI/ToolsPicker/Item1", at));
    Tap(at);
    EXPECT_EQ(picker->selectedItem(), 0);
    EXPECT_FALSE(gc().chooseToolTutor->activeSelf());
    EXPECT_EQ(PolishMachine::Instance->pixelsCleaned, 0);
    EXPECT_TRUE(picker->gameObject().activeSelf());

    // Rubbing the stone hides the row.
    const engine::Rect stone = StoneRect(E(), *gc().stoneReference);
    Press({stone.x + stone.width / 2, stone.y + stone.height / 2});
    Step(5);
    Release();
    EXPECT_GT(PolishMachine::Instance->pixelsCleaned, 0);
    EXPECT_FALSE(picker->gameObject().activeSelf());
}

}  // namespace
}  // namespace release_game_test
