// The popups after an order on a bare screen: the order-completed popup's
// bars and where its continue leads, the new-item popups' get (a rewarded
// ad), lose and close, and the reload that ends the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ads/rewarded_video_button.h"
#include "orders/decors_progress_logic.h"
#include "orders/new_decor_popup.h"
#include "orders/new_tool_popup.h"
#include "orders/order_completed_popup.h"
#include "orders/popups_manager.h"
#include "orders/tools_progress_logic.h"
#include "orders/user_decors.h"
#include "player/storage.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/scripted_ads.h"

namespace orders_test {
namespace {

using AdsModule::AdStatus;
using Type = PopupsManager::PopupType;

// Plays the chain that follows an order: Build makes a player with a given history and an inactive
// popup of each kind, OpenChain shows the first, and presses lead on to a tool, a decoration or
// the next load. The first tool bar fills in two orders and the first decoration bar in three, so
// the number of orders picks the popups that follow. Presses on continue, lose and close are
// queued in inFrame and run at the start of a frame, while an item is asked for through
// GetWithAnswer. The popups are held by Refs, which turn empty when a load destroys them.
class Popups : public OrdersTest {
protected:
    // A player who finished `orders` orders (the tool stretch ended after
    // the second when `toolStretchEnded`), owning `ownedTools` of four tools
    // and the decorations listed, with the popups on the screen.
    void Build(int orders, int ownedTools = 1, const char* ownedDecors = "", bool toolStretchEnded = false) {
        SetUp();
        loads = 0;
        E().RegisterScreen(PopupsManager::GameScreen, [this](engine::Engine&) { ++loads; });
        // A press made during a frame, as a player's is: a screen load it
        // asks for waits for the frame's end.
        E().AddPhaseHook(engine::FramePhase::FrameStart, [this] {
            // The press is moved out and inFrame cleared before it runs, so it happens once
            // although the hook is called again in later frames, and a press that queued another
            // would not have it wiped.
            if (!inFrame) return;
            auto press = std::move(inFrame);
            inFrame = nullptr;
            press();
        });
        AdsModule::AdsManagerLink::Register(ads, E().CreateObject("AdsManager"));
        tools = &MakeTools(4);
        for (int id = 0; id < 4; ++id) {
            tools->toolsSprites.push_back(Sprite("tool_" + std::to_string(id)));
            tools->toolsSihlouettes.push_back(Sprite("silhouette_" + std::to_string(id)));
        }
        // Starts at 1 because tool 0 is owned already. With ownedTools 3 this adds tools 1 and 2
        // and leaves tool 3, the last, which is not offered: the popup then shows its placeholder.
        for (int id = 1; id < ownedTools; ++id) PolishMachineLogic::AddMachineIdToUserOpened(id);
        MakeDecors(5);
        Store().SetString(UserDecors::UserDecorsKey, ownedDecors);
        // Both bars count the same orders, so to part them the tool stretch is ended midway. For 3
        // orders, 2 are finished, the tool stretch restarts and 1 more follows: the tool bar has
        // one order of its new stretch while the decoration bar has its three. With
        // toolStretchEnded, orders must be at least 2, or the remainder would be negative.
        FinishOrders(toolStretchEnded ? 2 : orders);
        if (toolStretchEnded) {
            ToolsProgressLogic::Instance().IncreaseIndices();
            FinishOrders(orders - 2);
        }
        // Components wake when Build returns, by which time the popups have their buttons and
        // images and the manager has its list.
        auto scope = E().BeginBuild();
        engine::GameObject& root = E().CreateObject("Popups");
        root.AddComponent<ui::RectTransform>();
        done = engine::Ref<OrderCompletedPopup>(&MakeOrderCompleted(root));
        tool = engine::Ref<NewToolPopup>(&MakeItemPopup<NewToolPopup>(root, "NewToolPopup", "Rewarded_new_tool"));
        tool->PolishMachineLogic = tools;
        tool->toolImage = &Child(tool->gameObject(), "Item").AddComponent<ui::Image>();
        decor = engine::Ref<NewDecorPopup>(&MakeItemPopup<NewDecorPopup>(root, "NewDecorPopup", "Rewarded_new_decoration"));
        decor->decorImage = &Child(decor->gameObject(), "Item").AddComponent<ui::Image>();
        auto& manager = root.AddComponent<PopupsManager>();
        manager.popups = {{Type::OrderCompleted, &done->gameObject()},
                          {Type::NewTool, &tool->gameObject()},
                          {Type::NewDecor, &decor->gameObject()}};
    }

    static std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        return sprite;
    }

    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& child = E().CreateObject(name, &parent.transform());
        child.AddComponent<ui::RectTransform>();
        return child;
    }

    ui::Button& MakeButton(engine::GameObject& parent, const std::string& name) {
        return Child(parent, name).AddComponent<ui::Button>();
    }

    OrderCompletedPopup& MakeOrderCompleted(engine::GameObject& root) {
        engine::GameObject& object = Child(root, "OrderCompletedPopup");
        // Hidden before the component is added, so the popup does not start until the chain shows
        // it.
        object.SetActive(false);
        auto& popup = object.AddComponent<OrderCompletedPopup>();
        popup.PolishMachineL = tools;
        popup.nextButton = &MakeButton(object, "NextButton");
        popup.toolDummyStub = &Child(object, "ToolDummyStub");
        popup.toolDummyStub->SetActive(false);
        popup.toolSihloetteSlider = &Child(object, "ToolBar").AddComponent<ui::Slider>();
        popup.toolSihloetteSlider->GetComponent<ui::RectTransform>()->anchoredPosition = {-110, 90};
        popup.toolProgressText = &Child(popup.toolSihloetteSlider->gameObject(), "Percent").AddComponent<ui::Text>();
        popup.toolProgressFillImage = &Child(popup.toolSihloetteSlider->gameObject(), "Fill").AddComponent<ui::Image>();
        popup.toolProgressFillImage->type = ui::Image::Type::Filled;
        popup.newToolCloud = &Child(object, "NewToolCloud");
        popup.newToolCloud->GetComponent<ui::RectTransform>()->anchoredPosition = {52, 285};
        popup.decorProgressSliderContent = &Child(object, "DecorBlock");
        popup.decorProgressSlider = &Child(*popup.decorProgressSliderContent, "DecorBar").AddComponent<ui::Slider>();
        engine::GameObject& lines = Child(popup.decorProgressSlider->gameObject(), "Lines");
        popup.decorLinesContainer = &lines.transform();
        // The template hangs in the same container as the dividers made from it, so it must stay
        // hidden and out of the list of lines. Its height of 7 is what the dividers are checked
        // for.
        popup.decorLinePrefab = &Child(lines, "LinePrefab");
        popup.decorLinePrefab->GetComponent<ui::RectTransform>()->anchoredPosition = {0, 7};
        popup.decorLinePrefab->SetActive(false);
        return popup;
    }

    template <class Popup>
    Popup& MakeItemPopup(engine::GameObject& root, const std::string& name, const std::string& placement) {
        engine::GameObject& object = Child(root, name);
        object.SetActive(false);
        auto& popup = object.AddComponent<Popup>();
        ui::Button& get = MakeButton(object, "GetButton");
        get.gameObject().AddComponent<AdsModule::AdPlacementHolder>().placementName = placement;
        get.gameObject().AddComponent<AdsModule::RewardedVideoButton>();
        popup.getButton = &get;
        popup.looseButton = &MakeButton(object, "LooseButton");
        popup.closeButton = &MakeButton(object, "CloseButton");
        popup.shine = &Child(object, "Shine").transform();
        return popup;
    }

    // Opens the chain as the final screen does, and lets the popup start.
    void OpenChain() {
        ASSERT_TRUE(PopupsManager::Show(Type::OrderCompleted));
        harness->Step();
    }

    // Presses `button` in the next frame, then steps one more.
    void PressInFrame(ui::Button& button) {
        // The press runs in a later frame, so the button is held by a Ref: one destroyed meanwhile
        // gives a clear failure instead of a dangling reference. The first step runs the press,
        // the second lets a popup it opened start.
        engine::Ref<ui::Button> target(&button);
        inFrame = [target] {
            ASSERT_TRUE(target) << "the button is gone";
            EXPECT_TRUE(target->Press());
        };
        harness->Step(2);
    }

    // The player asks for the item; the ad's answer comes back.
    void GetWithAnswer(ui::Button& get, AdStatus answer) {
        // Pressed outside a frame, since the popup closes later, once the ad has answered. Exactly
        // one request must be waiting; as one test calls this twice, an answered request has to
        // leave the list.
        ASSERT_TRUE(get.Press());
        ASSERT_EQ(ads.requests.size(), 1u);
        ads.Answer(answer);
        harness->Step(3);  // the popup closes a moment after the answer
    }

    // A destroyed popup counts as not shown, so a check that it is hidden also holds after the
    // reload. Without the test of the Ref the call would go through an empty one.
    template <class T>
    static bool Shown(const engine::Ref<T>& popup) {
        return popup && popup->gameObject().activeSelf();
    }
    static bool Shown(const engine::GameObject* object) { return object->activeSelf(); }
    static engine::Vector2 Anchored(const engine::GameObject& object) {
        return object.GetComponent<ui::RectTransform>()->anchoredPosition;
    }
    // Opened tools are bits of one number, with 1 (tool 0) as the fallback. With tools 0 and 1
    // owned the number is 3, and 3 >> 1 & 1 gives 1; the shift binds tighter than the &.
    static bool OwnsTool(int id) { return (Storage::GetInt(PolishMachineLogic::OpenedMachinesIdsKey, 1) >> id & 1) != 0; }
    static bool OwnsDecor(int id) {
        for (int owned : UserDecors::Instance().GetUnlockedDecors())
            if (owned == id) return true;
        return false;
    }

    // Stays alive for as long as the engine it is registered in: TearDown ends the harness before
    // the fixture's members are destroyed.
    test_support::ScriptedAds ads;
    PolishMachineLogic* tools = nullptr;
    // Refs: the reload that ends a chain destroys the popups.
    engine::Ref<OrderCompletedPopup> done;
    engine::Ref<NewToolPopup> tool;
    engine::Ref<NewDecorPopup> decor;
    std::function<void()> inFrame;
    int loads = 0;
};

// ---- the order-completed popup and where it leads ----

TEST_F(Popups, BothBarsFullOfferTheToolThenTheDecorationThenTheNextOrder) {
    // Three orders fill both bars: the tool stretch needs two and its progress stops at 100, the
    // decoration stretch needs the three.
    Build(3);
    OpenChain();
    EXPECT_EQ(done->toolId(), 1);
    EXPECT_EQ(done->toolProgress(), 100);
    EXPECT_FLOAT_EQ(done->decorProgress(), 100);
    EXPECT_EQ(done->toolProgressFillImage->sprite->name, "silhouette_1");
    harness->StepSeconds(5);
    EXPECT_EQ(done->toolProgressText->text, "100%");
    EXPECT_NEAR(done->toolProgressFillImage->fillAmount, 1, 0.01);
    EXPECT_NEAR(done->decorProgressSlider->value(), 1, 0.01);

    PressInFrame(*done->nextButton);
    EXPECT_FALSE(Shown(done));
    ASSERT_TRUE(Shown(tool));
    EXPECT_FALSE(Shown(decor));
    EXPECT_EQ(tool->toolId(), 1);
    EXPECT_EQ(tool->toolImage->sprite->name, "tool_1");
    // Read while the tool popup is still open: the stretch restarts on opening, not on the answer,
    // so turning the tool down later does not bring the full bar back.
    EXPECT_LT(ToolsProgressLogic::Instance().GetProgress(), 100) << "opening the popup starts the next stretch";

    GetWithAnswer(*tool->getButton, AdStatus::Ok);
    EXPECT_EQ(ads.answered, 1);
    EXPECT_TRUE(OwnsTool(1));
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 1);
    EXPECT_FALSE(Shown(tool));
    ASSERT_TRUE(Shown(decor)) << "the decoration bar was full too";
    EXPECT_EQ(loads, 0);

    GetWithAnswer(*decor->getButton, AdStatus::Ok);
    EXPECT_TRUE(OwnsDecor(0));
    EXPECT_FALSE(DecorsProgressLogic::Instance().IsFull());
    EXPECT_FALSE(Shown(decor));
    EXPECT_EQ(loads, 1) << "the chain ends in the next order";
}

TEST_F(Popups, TheBarsDecideThePopupThatFollows) {
    // Orders counted per bar, tool then decoration: the first row has 1 of 2 and 3 of 3, the
    // second 2 of 2 and 2 of 3, the last 1 of 2 and 1 of 3. In the third row enough orders are
    // finished for a tool, but none is left to offer, so the decoration comes first.
    const struct {
        const char* name;
        int orders;
        int ownedTools;
        const char* ownedDecors;
        bool toolStretchEnded;
        bool stub;        // the placeholder instead of the tool bar
        bool decorBlock;  // the decoration bar is shown
        Type next;        // the popup continue opens (OrderCompleted: none, the next order loads)
    } cases[] = {
        {"only the decoration bar full", 3, 1, "", true, false, true, Type::NewDecor},
        {"only the tool bar full", 2, 1, "", false, false, true, Type::NewTool},
        {"no tool left: the placeholder, never a new tool", 3, 3, "", false, true, true, Type::NewDecor},
        {"no decoration left: the tool bar alone", 2, 1, "0,1,2,3,4", false, false, false, Type::NewTool},
        {"neither bar full", 1, 1, "", false, false, true, Type::OrderCompleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.orders, c.ownedTools, c.ownedDecors, c.toolStretchEnded);
        OpenChain();
        EXPECT_EQ(Shown(done->toolDummyStub.get()), c.stub);
        EXPECT_EQ(Shown(&done->toolSihloetteSlider->gameObject()), !c.stub);
        EXPECT_EQ(Shown(done->newToolCloud.get()), !c.stub);
        EXPECT_EQ(Shown(done->decorProgressSliderContent.get()), c.decorBlock);
        if (!c.decorBlock) {
            // With the decoration block hidden the tool bar moves from (-110, 90) to (0, 0), a
            // shift of (110, -90), and the cloud keeps its distance from it: 52 + 110 = 162 and
            // 285 - 90 = 195.
            EXPECT_EQ(Anchored(done->toolSihloetteSlider->gameObject()), (engine::Vector2{0, 0}));
            EXPECT_EQ(Anchored(*done->newToolCloud), (engine::Vector2{162, 195}));
        } else {
            EXPECT_EQ(Anchored(done->toolSihloetteSlider->gameObject()), (engine::Vector2{-110, 90}));
        }
        PressInFrame(*done->nextButton);
        EXPECT_FALSE(Shown(done));
        EXPECT_EQ(Shown(tool), c.next == Type::NewTool);
        EXPECT_EQ(Shown(decor), c.next == Type::NewDecor);
        // A load means the chain has ended, so while an item popup is open the count must still be
        // 0.
        EXPECT_EQ(loads, c.next == Type::OrderCompleted ? 1 : 0);
    }
}

TEST_F(Popups, TheBarsGrowFromTheLastOrderAndAThreeOrderStretchDrawsTwoDividers) {
    // One order is 1 of 2 for the tool and 1 of 3 for the decoration, hence the 50% and the third
    // below. Both bars start from where the order before left them, here 0.
    Build(1);
    OpenChain();
    EXPECT_EQ(done->toolProgressText->text, "0%");
    EXPECT_FLOAT_EQ(done->decorProgressSlider->value(), 0);
    // One second falls within the decoration bar's growth and five more cover the rest, so a
    // change to the animations' length or order can break these waits.
    harness->StepSeconds(1);
    EXPECT_EQ(done->toolProgressText->text, "0%") << "the tool bar waits for the decoration bar";
    harness->StepSeconds(5);
    EXPECT_EQ(done->toolProgressText->text, "50%");
    EXPECT_NEAR(done->toolSihloetteSlider->value(), 0.5, 0.005);
    EXPECT_NEAR(done->decorProgressSlider->value(), 1.0 / 3, 0.005);
    ASSERT_EQ(done->decorLines().size(), 2u);
    // Two dividers cut a length of 476 into thirds: 476 / 3 = 158.67 and 2 * 476 / 3 = 317.33.
    const float expected[] = {158.67f, 317.33f};
    for (int i = 0; i < 2; ++i) {
        const engine::GameObject& line = *done->decorLines()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(line.activeSelf());
        EXPECT_EQ(&line.transform().parent()->gameObject(), &done->decorLinesContainer->gameObject());
        EXPECT_NEAR(Anchored(line).x, expected[i], 0.01);
        EXPECT_FLOAT_EQ(Anchored(line).y, 7) << "the template's height";
    }
    EXPECT_FALSE(done->decorLinePrefab->activeSelf());
}

// ---- the new-item popups ----

TEST_F(Popups, AnAdThatDoesNotFinishClosesThePopupAndGivesNothing) {
    for (AdStatus answer : {AdStatus::Closed, AdStatus::Failed, AdStatus::NoLoadedBlocks}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Two orders fill the tool bar alone, so closing the tool popup ends the chain and one
        // load follows, with no decoration offered in between.
        Build(2);
        OpenChain();
        PressInFrame(*done->nextButton);
        ASSERT_TRUE(Shown(tool));
        GetWithAnswer(*tool->getButton, answer);
        EXPECT_FALSE(Shown(tool));
        EXPECT_FALSE(OwnsTool(1));
        EXPECT_TRUE(PolishMachineLogic::GetReservedTools().empty()) << "nor is it reserved";
        EXPECT_LT(ToolsProgressLogic::Instance().GetProgress(), 100) << "the stretch has restarted";
        EXPECT_FALSE(Shown(decor));
        EXPECT_EQ(loads, 1);
    }
}

TEST_F(Popups, LoseReservesTheItemAndCloseOnlyCloses) {
    const struct {
        const char* name;
        bool lose;  // else the close button
    } cases[] = {{"lose", true}, {"close", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(3);
        OpenChain();
        PressInFrame(*done->nextButton);
        ASSERT_TRUE(Shown(tool));
        PressInFrame(c.lose ? *tool->looseButton : *tool->closeButton);
        EXPECT_FALSE(OwnsTool(1));
        // Lose puts the item's id on the reserved list and close leaves that list empty; neither
        // gives the item or asks for an ad. Three orders were built so that both item popups come
        // up in one run.
        EXPECT_EQ(PolishMachineLogic::GetReservedTools(), c.lose ? std::vector<int>{1} : std::vector<int>{});
        ASSERT_TRUE(Shown(decor));
        PressInFrame(c.lose ? *decor->looseButton : *decor->closeButton);
        EXPECT_FALSE(OwnsDecor(0));
        EXPECT_EQ(UserDecors::Instance().GetReservedDecors(), c.lose ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(ads.requests.empty());
    }
}

TEST_F(Popups, TheChainEndsInTheHandlerItWasOpenedWith) {
    Build(2);
    int ends = 0;
    // The handler given to Open takes the place of the reload, so it must run once while the load
    // count stays 0. The counter is captured by reference and has to outlive the chain.
    ASSERT_TRUE(PopupsManager::Open(Type::OrderCompleted, [&ends] { ++ends; }));
    harness->Step();
    PressInFrame(*done->nextButton);
    ASSERT_TRUE(Shown(tool));
    PressInFrame(*tool->closeButton);
    EXPECT_EQ(ends, 1) << "the final screen's handler (the rating popup, then the reload)";
    EXPECT_EQ(loads, 0);
}

TEST_F(Popups, WithoutAManagerNothingShows) {
    // Build is not called here, so the screen has no manager. Both calls answer false instead of
    // failing, which lets a caller choose another way on.
    EXPECT_FALSE(PopupsManager::Show(Type::OrderCompleted));
    EXPECT_FALSE(PopupsManager::Has(Type::NewTool));
}

}  // namespace
}  // namespace orders_test
