// [SECTION] canvas, top bar, header, step bar, money bar
// [SECTION] order and cut steps (contour picker)
// [SECTION] polish, insert, sell and final steps
// [SECTION] praise badge and cut line
#include "content/release_game/ui_layout.h"

#include <string>

#include "content/release_game/animations.h"
#include "content/release_game/behaviours.h"
#include "content/release_game/painter.h"
#include "flow/ads_seam.h"
#include "flow/animation_events.h"
#include "flow/user_money_controller.h"

namespace content::release_game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using namespace palette;

namespace {

// Dereferences the lookup unchecked, so the element must already carry a RectTransform; the
// overloads below exist because graphics and buttons or sliders have different base types.
ui::RectTransform& Rt(ui::Graphic& g) { return *g.GetComponent<ui::RectTransform>(); }
ui::RectTransform& Rt(ui::Selectable& s) { return *s.GetComponent<ui::RectTransform>(); }
Transform& T(ui::Graphic& g) { return g.transform(); }

// A hint: a pointing hand that moves with `hand` and a caption on a soft panel.
GameObject& Hint(UiKit& kit, engine::Engine& e, const char* name, Transform& parent, const std::string& text,
                 const std::string& key, Vector2 captionAt, ControllerPtr hand, bool active) {
    // The root takes the `active` flag and both caption and hand hang under it, so one SetActive
    // on the returned object switches the whole hint.
    ui::RectTransform& root = kit.Group(name, parent, active);
    ui::Image& panel = kit.Panel("Caption", root.transform(), Color{1, 1, 1, 0.88f}, false);
    // `captionAt` is an offset from the bottom centre of the parent, while the hand starts from
    // the centre of the screen-sized group.
    Rt(panel).Place({0.5f, 0.0f}, {560, 84}, captionAt);
    ui::Text& label = kit.Label("Text", T(panel), text, 30, kInk, true, key);
    Rt(label).Stretch();
    ui::Image& icon = kit.Image("Hand", root.transform(), kit.icons().hand, Color::white());
    Rt(icon).Place({0.5f, 0.5f}, {110, 110});
    // The Animator sits on the hand rather than on the root, so the caption stays still while the
    // hand moves.
    icon.gameObject().AddComponent<engine::Animator>().controller = std::move(hand);
    (void)e;
    return root.gameObject();
}

// ---- [SECTION] canvas, top bar, header, step bar, money bar ----

void BuildTopBar(UiKit& kit, engine::Engine& e, Transform& canvas, GameUi& ui) {
    ui::RectTransform& bar = kit.Group("TopBar", canvas);
    ui.restartButton = &kit.IconButton("RestartButton", bar.transform(), kit.icons().restart, kBlue);
    Rt(*ui.restartButton).Place({0, 1}, {84, 84}, {64, -64});
    ui.vibroButton = &kit.IconButton("VibroButton", bar.transform(), kit.icons().vibroOn, kPink);
    Rt(*ui.vibroButton).Place({1, 1}, {84, 84}, {-64, -64});
    // Relies on IconButton naming its child "Icon"; the result of Find is used at once, so the two
    // names have to change together.
    ui.vibroImage = ui.vibroButton->transform().Find("Icon")->gameObject().GetComponent<ui::Image>();

    // The player's coins.
    ui::Image& coins = kit.Panel("Coins", bar.transform(), Color{1, 1, 1, 0.92f}, false);
    // With middle pivots the 230-wide panel holds the coin from x 9 to 67 and the amount from 66
    // to 216, so widening either one needs a wider panel.
    Rt(coins).Place({0.5f, 1}, {230, 70}, {0, -64});
    ui::Image& coin = kit.Image("Coin", T(coins), kit.icons().coin, Color::white());
    Rt(coin).Place({0, 0.5f}, {58, 58}, {38, 0});
    ui::Text& amount = kit.Label("Amount", T(coins), "0", 38, kInk, true);
    Rt(amount).Place({0.5f, 0.5f}, {150, 60}, {26, 0});
    // The controller gets the label by pointer; the "0" above is only the text shown until
    // something writes a balance there.
    coins.gameObject().AddComponent<UserMoneyController>().moneyText = &amount;

    // Kept out of sight: a replay for a failed order (no order fails yet) and
    // a progress reset for testers.
    ui.failReplayButton = &kit.Button("FailReplayButton", bar.transform(), "Replay", kBlue, 36, "replay");
    // TopBar is a full-size group, so the {0.5, 0.5} anchor means the middle of the screen and not
    // the middle of a strip at the top.
    Rt(*ui.failReplayButton).Place({0.5f, 0.5f}, {260, 90});
    ui.failReplayButton->gameObject().SetActive(false);
    ui.resetButton = &kit.Button("ResetButton", bar.transform(), "Reset", kInkSoft, 30, "reset_progress");
    // Sits 120 below the replay button: with middle pivots that one ends at y -45 and this one
    // starts at -80, so they stay apart if both are switched on.
    Rt(*ui.resetButton).Place({0.5f, 0.5f}, {220, 80}, {0, -120});
    ui.resetButton->gameObject().SetActive(false);
    (void)e;
}

void BuildStepBar(UiKit& kit, engine::Engine& e, Transform& canvas, GameUi& ui) {
    // Fixed at 520 wide; the dots and slots below are anchored as fractions of this width, so
    // resizing the root respaces them without touching the loop.
    ui::RectTransform& root = kit.Node("StepProgress", canvas, {0.5f, 1}, {520, 60}, {0, -228});
    auto& progress = root.gameObject().AddComponent<ProgressbarController>();
    ui::Slider& bar = kit.Bar("Slider", root.transform(), kGreen);
    // The track is 10 units shorter than the root at each end, which leaves its ends underneath
    // the first and last dots, whose radius is 25.
    Rt(bar).Place({0.5f, 0.5f}, {500, 16});
    progress.slider = &bar;
    // Dots and slots live in separate full-size groups, so marks put into the slots never become
    // children of a dot or its icon.
    ui::RectTransform& dots = kit.Group("Dots", root.transform());
    ui::RectTransform& slots = kit.Group("Slots", root.transform());
    for (int i = 0; i < 5; ++i) {
        // Spreads five steps evenly over the width: i = 0 gives 0, i = 1 gives 0.25 (x 130 of 520)
        // and i = 4 gives 1. Another number of steps needs a new divisor, loop bound and icon set.
        const Vector2 at{static_cast<float>(i) / 4.0f, 0.5f};
        ui::Image& dot = kit.Image("Dot" + std::to_string(i), dots.transform(), kit.icons().disc, kTrack);
        Rt(dot).Place(at, {50, 50});
        // Indexes stepIcons by step, so the icon set must hold at least five sprites, in step
        // order.
        ui::Image& icon = kit.Image("Icon", T(dot), kit.icons().stepIcons[i], kInkSoft);
        Rt(icon).Place({0.5f, 0.5f}, {34, 34});
        ui::RectTransform& slot = kit.Node("Slot" + std::to_string(i), slots.transform(), at, {50, 50});
        // The slots are appended in step order, so index i in stepIcons is the place of step i and
        // matches Dot i beneath it.
        progress.stepIcons.emplace_back(&slot.transform());
    }
    // The marks the bar copies into its slots.
    GameObject& done = e.CreateTemplate("CompletedStepMark");
    // The marks are templates without a canvas parent, so their components are added by hand
    // instead of through the kit's builders, which all need a parent.
    done.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {50, 50});
    done.AddComponent<ui::Image>().sprite = kit.icons().disc;
    done.GetComponent<ui::Image>()->color = kGreen;
    // Marks are decoration; without this a copy lying over the bar could catch presses.
    done.GetComponent<ui::Image>()->raycastTarget = false;
    ui::Image& check = kit.Image("Check", done.transform(), kit.icons().check, Color::white());
    Rt(check).Place({0.5f, 0.5f}, {34, 34});
    GameObject& current = e.CreateTemplate("CurrentStepMark");
    // The ring is 64 wide against the 50 of a dot, so it stands out by 7 units all round and
    // leaves the step's icon visible.
    current.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {64, 64});
    current.AddComponent<ui::Image>().sprite = kit.icons().ring;
    current.GetComponent<ui::Image>()->color = kPink;
    current.GetComponent<ui::Image>()->raycastTarget = false;
    current.AddComponent<engine::Animator>().controller = BreatheController(0.12f, 1.2f);
    // The controller keeps plain pointers to the templates, so both must live as long as the bar
    // that copies them.
    progress.completedStepPrefab = &done;
    progress.currentStepPrefab = &current;
    ui.stepBar = &progress;
}

void BuildMoneyBar(UiKit& kit, Transform& canvas, GameUi& ui) {
    ui::Image& panel = kit.Panel("MoneyBar", canvas, Color{1, 1, 1, 0.9f}, false);
    // With middle pivots the 400-wide row reads coin 9 to 59, slider 73 to 303, amount 314 to 394.
    // The slider's -12 offset is what makes room for the amount on the right.
    Rt(panel).Place({0.5f, 1}, {400, 62}, {0, -292});
    auto& money = panel.gameObject().AddComponent<MoneyProgress>();
    ui::Image& coin = kit.Image("Coin", T(panel), kit.icons().coin, Color::white());
    Rt(coin).Place({0, 0.5f}, {50, 50}, {34, 0});
    ui::Slider& bar = kit.Bar("Slider", T(panel), kGold);
    Rt(bar).Place({0.5f, 0.5f}, {230, 20}, {-12, 0});
    ui::Text& step = kit.Label("StepMoney", T(panel), "0", 34, kInk, true);
    Rt(step).Place({1, 0.5f}, {80, 50}, {-46, 0});
    // Shares the x anchor and offset of the step amount but sits 36 higher, so the "+ N" gain
    // appears right above the number it adds to.
    ui::RectTransform& popup = kit.Node("NewMoney", T(panel), {1, 0.5f}, {120, 50}, {-46, 36});
    popup.gameObject().AddComponent<ui::CanvasGroup>();
    ui::Text& gain = kit.Label("Text", popup.transform(), "+ 0", 36, Color{0.1f, 0.62f, 0.3f, 1}, true);
    Rt(gain).Stretch();
    auto& animator = popup.gameObject().AddComponent<engine::Animator>();
    animator.controller = NewMoneyController();
    // MoneyProgress finds nothing by name here: each part it drives is handed over as a pointer,
    // so a new part needs both a field and a line in this block.
    money.slider = &bar;
    money.stepMoney = &step;
    money.newMoney = &popup.gameObject();
    money.newMoneyText = &gain;
    money.animator = &animator;
    ui.moneyBar = &money;
}

// ---- [SECTION] order and cut steps (contour picker) ----

void BuildOrderUi(UiKit& kit, engine::Engine& e, Transform& canvas, GameUi& ui) {
    // Starts hidden, like the other step groups; ui.orderUi is the handle for switching it on.
    ui::RectTransform& group = kit.Group("OrderUI", canvas, false);
    // Not blocking, so a tap that lands on the panel still reaches the world instead of being
    // swallowed by the invitation to tap.
    ui::Image& panel = kit.Panel("TapPanel", group.transform(), kPanel, false);
    Rt(panel).Place({0.5f, 0}, {600, 150}, {0, 120});
    ui.orderNumber = &kit.Label("OrderNumber", T(panel), "Order", 44, kInk, true);
    Rt(*ui.orderNumber).Place({0.5f, 1}, {560, 60}, {0, -42});
    ui::Text& tap = kit.Label("TapToStart", T(panel), "Tap to take the order", 32, kInkSoft, false, "tap_to_start");
    Rt(tap).Place({0.5f, 0}, {560, 50}, {0, 40});
    ui::Image& hand = kit.Image("Hand", group.transform(), kit.icons().hand, Color::white());
    Rt(hand).Place({0.5f, 0}, {100, 100}, {230, 150});
    hand.gameObject().AddComponent<engine::Animator>().controller = BreatheController(0.12f, 0.9f);
    ui.orderUi = &group.gameObject();
    (void)e;
}

void BuildContourPicker(UiKit& kit, Transform& parent, GameUi& ui) {
    // Blocking, unlike the hint panels: a press in the gap between two slots must not go through
    // to the stone behind.
    ui::Image& panel = kit.Panel("ContourPicker", parent, kPanel, true);
    Rt(panel).Place({0.5f, 0}, {660, 190}, {0, 104});
    auto& picker = panel.gameObject().AddComponent<ContourPickerWidget>();
    // One entry per slot. The same value feeds the tag on the button and the item's
    // moneyMultiplier, so the promise shown and the number stored cannot drift apart.
    const int multipliers[4] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        ContourPickerWidget::ItemData item;
        // Names count from 1: i = 0 builds "Slot1" with the placement "Rewarded_cut_shape_1".
        // Changing the numbering also changes the placement names.
        const std::string n = std::to_string(i + 1);
        ui::Button& button = kit.Button("Slot" + n, T(panel), "", Color::white());
        // Puts the centres at x -240, -80, 80 and 240. Buttons 140 wide leave gaps of 20, and the
        // 156-wide borders still clear each other by 4 and stay inside the 660 panel.
        Rt(button).Place({0.5f, 0.5f}, {140, 150}, {-240.0f + 160.0f * static_cast<float>(i), 0});
        // Depends on the kit's Button having added a Shadow; it is tinted here because the buttons
        // themselves are white.
        button.GetComponent<ui::Shadow>()->effectColor = {0.75f, 0.65f, 0.75f, 1};
        button.gameObject().AddComponent<AdsModule::AdPlacementHolder>().placementName = "Rewarded_cut_shape_" + n;
        // Has no sprite yet; the picker gets the image through item.contour and can give it the
        // outline of the offered shape.
        ui::Image& contour = kit.Image("Contour", button.transform(), nullptr, Color::white());
        Rt(contour).Place({0.5f, 0.5f}, {96, 96}, {0, 6});
        ui::Image& border = kit.Image("Border", button.transform(), kit.icons().frame, kPink, true);
        Rt(border).Place({0.5f, 0.5f}, {156, 166});
        // Slots 1 and 2 pay the plain price and get no tag, slot 3 shows "x2" and slot 4 "x3".
        if (multipliers[i] > 1) {
            ui::Image& tag = kit.Image("Multiplier", button.transform(), kit.icons().pill, kGold, true);
            Rt(tag).Place({0.5f, 0}, {64, 34}, {0, 4});
            ui::Text& text = kit.Label("Text", T(tag), "x" + std::to_string(multipliers[i]), 26, Color::white(), true);
            Rt(text).Stretch();
        }
        ui::Image& ad = kit.Image("AdBadge", button.transform(), kit.icons().video, Color::white());
        Rt(ad).Place({1, 1}, {64, 38}, {-10, -12});
        // Hidden by default; item.adsIcon lets the picker show the badge on a slot.
        ad.gameObject().SetActive(false);
        item.itemButton = &button;
        item.border = &border.gameObject();
        item.contour = &contour;
        item.moneyMultiplier = multipliers[i];
        item.adsIcon = &ad.gameObject();
        // The item is copied, which is harmless because it holds a number and pointers to objects
        // that stay in the scene after this local goes.
        picker.items.push_back(item);
    }
    ui.contourPicker = &picker;

    // "Choose a shape" over the picker (from the second order on).
    ui::Image& tip = kit.Panel("ChooseFormTooltip", parent, kPink, false);
    // With middle pivots it covers y 201 to 263, just clear of the picker, which ends at 199; a
    // taller picker has to push it up.
    Rt(tip).Place({0.5f, 0}, {380, 62}, {0, 232});
    ui::Text& text = kit.Label("Text", T(tip), "Or choose another shape", 30, Color::white(), true, "choose_form");
    Rt(text).Stretch();
    tip.gameObject().AddComponent<engine::Animator>().controller = BreatheController(0.04f, 1.4f);
    ui.chooseFormTooltip = &tip.gameObject();
}

void BuildSharpUi(UiKit& kit, engine::Engine& e, Transform& canvas, GameUi& ui) {
    ui::RectTransform& group = kit.Group("SharpUI", canvas, false);
    ui.sharpUi = &group.gameObject();
    ui.outerFigureName = &kit.Label("OuterFigureName", group.transform(), "", 40, kInk, true);
    Rt(*ui.outerFigureName).Place({0.5f, 1}, {400, 56}, {-100, -372});
    ui.cutProgressBar = &kit.Bar("CutProgressBar", group.transform(), kBlue);
    Rt(*ui.cutProgressBar).Place({0.5f, 1}, {300, 24}, {-130, -424});
    ui.cutProgressText = &kit.Label("CutProgressText", group.transform(), "0", 30, kInkSoft, true);
    Rt(*ui.cutProgressText).Place({0.5f, 1}, {90, 40}, {70, -424});
    // Ties the slider to the label next to it, so code that moves the cut progress need not write
    // the number itself.
    auto& percent = group.gameObject().AddComponent<SliderPercentLabel>();
    percent.slider = ui.cutProgressBar;
    percent.label = ui.cutProgressText;

    // Parented to this group, so the picker and its tooltip vanish with the cut step; the call
    // also fills ui.contourPicker and ui.chooseFormTooltip.
    BuildContourPicker(kit, group.transform(), ui);

    // "Cut around the outline": stands where the polish button comes.
    ui::Image& chip = kit.Panel("GrindButton", group.transform(), Color{1, 1, 1, 0.85f}, false);
    Rt(chip).Place({0.5f, 0}, {520, 64}, {0, 318});
    ui::Text& chipText = kit.Label("Text", T(chip), "Cut along the white outline", 30, kInk, false, "cut_hint");
    Rt(chipText).Stretch();
    // This field holds the chip's object, a non-blocking panel with no Button on it, so there is
    // no click to subscribe to.
    ui.grindButton = &chip.gameObject();

    ui.polishButton = &kit.Button("PolishButton", group.transform(), "POLISH", kGreen, 48, "polish_button");
    // Takes the same strip at the bottom as the contour picker (y 70 to 190 against 9 to 199 with
    // middle pivots), hence it starts inactive and leaves the strip to the picker.
    Rt(*ui.polishButton).Place({0.5f, 0}, {380, 120}, {0, 130});
    ui.polishButton->gameObject().AddComponent<engine::Animator>().controller = PulseController();
    ui.polishButton->gameObject().SetActive(false);

    // Below the outline chip, so the first-run hint and the chip can both be read.
    ui.swipeToPlayHint = &Hint(kit, e, "SwipeToPlayHint", group.transform(), "Swipe across the stone to cut it", "swipe_to_cut",
                               {0, 226}, HandSwipeController({-230, -40}, {230, 60}, 1.6f), false);
}

// ---- [SECTION] polish, insert, sell and final steps ----

void BuildPolishUi(UiKit& kit, engine::Engine& e, Transform& canvas, GameUi& ui) {
    ui::RectTransform& group = kit.Group("PolishUI", canvas, false);
    ui.polishUi = &group.gameObject();
    ui::Text& title = kit.Label("Title", group.transform(), "Shine", 34, kInkSoft, true, "shine");
    Rt(title).Place({0.5f, 1}, {200, 44}, {-230, -372});
    ui.polishProgress = &kit.Bar("PolishProgress", group.transform(), kPink);
    Rt(*ui.polishProgress).Place({0.5f, 1}, {330, 26}, {20, -372});
    ui.polishProgressText = &kit.Label("PolishProgressText", group.transform(), "0", 30, kInkSoft, true);
    Rt(*ui.polishProgressText).Place({0.5f, 1}, {100, 40}, {240, -372});
    auto& percent = group.gameObject().AddComponent<SliderPercentLabel>();
    percent.slider = ui.polishProgress;
    percent.label = ui.polishProgressText;

    // The one hint created active: it appears together with the group, with no separate call, and
    // has to be switched off explicitly.
    ui.polishTutorial = &Hint(kit, e, "PolishTutorial", group.transform(), "Rub the stone until it shines", "rub_to_polish",
                              {0, 140}, HandRubController({0, -40}, 120, 1.6f), true);
    ui.polishNextButton = &kit.Button("NextButton", group.transform(), "NEXT", kGreen, 48, "next");
    Rt(*ui.polishNextButton).Place({0.5f, 0}, {380, 120}, {0, 130});
    ui.polishNextButton->gameObject().AddComponent<engine::Animator>().controller = BreatheController(0.05f, 0.9f);
    // Stays off at first because it would cover the tutorial's caption: y 70 to 190 against 98 to
    // 182, with middle pivots.
    ui.polishNextButton->gameObject().SetActive(false);
}

void BuildInsertUi(UiKit& kit, engine::Engine& e, Transform& canvas, GameUi& ui) {
    ui::RectTransform& group = kit.Group("InsertUI", canvas, false);
    ui.insertUi = &group.gameObject();
    GameObject& hint = Hint(kit, e, "SwipeToInsertHint", group.transform(), "Swipe down to set the stone", "swipe_to_insert",
                            {0, 140}, HandSwipeController({150, 200}, {150, -60}, 1.4f), false);
    // Added under the hint's root, so it shows and hides with the caption and the hand. It stands
    // at x -150, mirroring the hand's path at x 150.
    ui::Image& arrow = kit.Image("Arrow", hint.transform(), kit.icons().arrowDown, WithAlpha(kPink, 0.9f));
    Rt(arrow).Place({0.5f, 0.5f}, {64, 96}, {-150, 60});
    ui.swipeToInsertHint = &hint;
    // Left active inside the hidden group, unlike the polish step's NEXT, so it comes up with the
    // group unless something turns it off separately.
    ui.doneButton = &kit.Button("DoneButton", group.transform(), "DONE", kGreen, 48, "done");
    Rt(*ui.doneButton).Place({0.5f, 0}, {380, 120}, {0, 110});
    ui.doneButton->gameObject().AddComponent<engine::Animator>().controller = BreatheController(0.05f, 0.9f);
}

// Lays out one row of caption, bar and value. `y` is measured from the top of the parent and so is
// negative; just the slider is returned, and the value label is reached as its child "Money".
ui::Slider& QualityRow(UiKit& kit, Transform& parent, const char* name, const std::string& caption, const std::string& key,
                       float y, Color fill) {
    ui::Text& label = kit.Label(std::string(name) + "Label", parent, caption, 32, kInk, true, key);
    // With middle pivots the row fills a 620-wide panel as caption 30 to 230, bar 240 to 500 and
    // value 511 to 601. The value is anchored to the bar's right end and follows it.
    Rt(label).Place({0, 1}, {200, 44}, {130, y});
    // Captions differ in length; aligning them left gives all rows a common edge.
    label.alignment = ui::TextAnchor::MiddleLeft;
    ui::Slider& slider = kit.Bar(name, parent, fill);
    Rt(slider).Place({0, 1}, {260, 26}, {370, y});
    ui::Text& money = kit.Label("Money", slider.transform(), "0%", 28, kInkSoft, true);
    Rt(money).Place({1, 0.5f}, {90, 40}, {56, 0});
    return slider;
}

void BuildSellUi(UiKit& kit, Transform& canvas, GameUi& ui) {
    ui::RectTransform& group = kit.Group("SellUI", canvas, false);
    ui.sellUi = &group.gameObject();
    ui::Image& panel = kit.Panel("QualityPanel", group.transform(), kPanel, true);
    Rt(panel).Place({0.5f, 0}, {620, 420}, {0, 80});
    // Rows step down by 60 with captions 44 high, leaving 16 between them; a fourth row at -240
    // would run into the coin line at -250.
    ui.colorQuality = &QualityRow(kit, T(panel), "ColorQuality", "Colour", "quality_color", -60, kGold);
    ui.cutQuality = &QualityRow(kit, T(panel), "CutQuality", "Cut", "quality_cut", -120, kBlue);
    ui.purityQuality = &QualityRow(kit, T(panel), "PurityQuality", "Purity", "quality_purity", -180, kPink);
    ui::Image& coin = kit.Image("Coin", T(panel), kit.icons().coin, Color::white());
    Rt(coin).Place({0.5f, 1}, {56, 56}, {-90, -250});
    ui.moneyText = &kit.Label("MoneyText", T(panel), "0", 40, kInk, true);
    Rt(*ui.moneyText).Place({0.5f, 1}, {200, 56}, {30, -250});
    // Gets no localization key, because its caption is an amount of money that a LocalizedText
    // would overwrite.
    ui.takeCashButton = &kit.Button("TakeCashButton", T(panel), "", kGreen, 44);
    Rt(*ui.takeCashButton).Place({0.5f, 0}, {360, 100}, {0, 40});
    // Finds the caption through the child name "Text" that the kit's Button promises, and keeps it
    // so the amount can be set without searching again.
    ui.buttonMoneyValue = ui.takeCashButton->transform().Find("Text")->gameObject().GetComponent<ui::Text>();
    ui.buttonMoneyValue->text = "0";
}

void BuildFinalUi(UiKit& kit, Transform& canvas, GameUi& ui) {
    ui::RectTransform& group = kit.Group("FinalUI", canvas, false);
    ui.finalUi = &group.gameObject();
    ui::Image& panel = kit.Panel("ResultPanel", group.transform(), kPanel, true);
    Rt(panel).Place({0.5f, 0}, {620, 300}, {0, 180});
    ui::Text& finalText = kit.Label("FinalText", T(panel), "", 52, kPink, true);
    Rt(finalText).Place({0.5f, 1}, {580, 70}, {0, -50});
    // The final phrase varies in length, so the font shrinks from 52 down to 28 at the least to
    // keep it within the 580 x 70 box.
    finalText.resizeTextForBestFit = true;
    finalText.resizeTextMinSize = 28;
    finalText.resizeTextMaxSize = 52;
    ui::Image& coin = kit.Image("Coin", T(panel), kit.icons().coin, Color::white());
    Rt(coin).Place({0.5f, 1}, {64, 64}, {-70, -124});
    ui::Text& money = kit.Label("MoneyValue", T(panel), "+0", 52, kInk, true);
    Rt(money).Place({0.5f, 1}, {200, 70}, {40, -124});
    ui::Button& next = kit.Button("ContinueButton", T(panel), "CONTINUE", kGreen, 46, "continue");
    Rt(next).Place({0.5f, 0}, {400, 110}, {0, 30});
    // Tripling the payout needs the rewarded-video button of the ads module;
    // until it is on the screen the claim button stays hidden.
    ui::Button& claim = kit.Button("ClaimButton", T(panel), "x3", kGold, 44, "claim_x3");
    Rt(claim).Place({1, 0}, {130, 110}, {-80, 36});
    claim.gameObject().SetActive(false);

    // The controller sits on the group itself and gets its parts by pointer, which is why it is
    // added after the buttons and labels exist.
    auto& screen = group.gameObject().AddComponent<FinalScreenController>();
    screen.continueButton = &next;
    screen.claimButton = &claim;
    screen.moneyValue = &money;
    screen.finalText = &finalText;
    ui.finalScreen = &screen;
}

// ---- [SECTION] praise badge and cut line ----

void BuildPraise(UiKit& kit, Transform& canvas, GameUi& ui) {
    // A child of the canvas and not of a step group, so praise can be shown whichever step is
    // open.
    ui::Image& badge = kit.Image("GreatTextImage", canvas, kit.icons().star, Color::white());
    Rt(badge).Place({0.5f, 1}, {280, 175}, {0, -540});
    // Lets presses pass through the badge and its text, so praise popping up in mid-play does not
    // interrupt a swipe or a rub.
    badge.gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
    ui::Text& text = kit.Label("GreatText", T(badge), "Great!", 50, Color::white(), true);
    Rt(text).Stretch();
    auto& outline = text.gameObject().AddComponent<ui::Outline>();
    outline.effectColor = {0.75f, 0.35f, 0.1f, 0.9f};
    outline.effectDistance = {2, 2};
    auto& animator = badge.gameObject().AddComponent<engine::Animator>();
    animator.controller = GreatTextController();
    // Stays on the same object as the Animator, which is where animation events are delivered in
    // Unity's model.
    badge.gameObject().AddComponent<GreatTextEvents>();
    badge.gameObject().SetActive(false);
    ui.greatTextImage = &badge.gameObject();
    ui.greatText = &text;
    ui.greatTextAC = &animator;
}

void BuildCutLine(UiKit& kit, Transform& canvas, GameUi& ui) {
    ui::Image& line = kit.Image("CutLine", canvas, kit.icons().pill, Color::white(), true);
    // The pivot is the middle of the left end, so the position marks where the cut starts, and
    // changing width or rotation swings the far end only. The bottom-left anchor makes positions
    // count from the canvas corner; 100 is just a starting length.
    Rt(line).Place({0, 0}, {100, 12}, {}, {0, 0.5f});
    auto& shadow = line.gameObject().AddComponent<ui::Shadow>();
    shadow.effectColor = {0.2f, 0.1f, 0.25f, 0.35f};
    shadow.effectDistance = {0, -3};
    line.gameObject().SetActive(false);
    ui.cutLine = &Rt(line);
}

}  // namespace

// Creates the canvas first, since every builder parents to it, then lets each builder fill its
// share of GameUi. The struct is returned by value but owns nothing: its pointers are good only
// while the canvas objects live.
GameUi BuildGameUi(engine::Engine& e, UiKit& kit) {
    GameUi ui;
    GameObject& canvasObject = e.CreateObject("GameUI");
    canvasObject.layer = 5;
    canvasObject.AddComponent<ui::RectTransform>();
    canvasObject.AddComponent<ui::Canvas>();
    auto& scaler = canvasObject.AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    // Weighs width and height equally. By Unity's formula a 1440 x 1280 window, twice as wide but
    // equally high, scales by the square root of 2, about 1.41.
    scaler.matchWidthOrHeight = 0.5f;
    ui.raycaster = &canvasObject.AddComponent<ui::GraphicRaycaster>();
    ui.canvas = &canvasObject;
    ui.scaler = &scaler;
    Transform& canvas = canvasObject.transform();

    // Where later siblings draw on top, as in Unity, this order matters: step groups lie lowest,
    // then the shared bars, then the praise badge, with the cut line above all.
    BuildOrderUi(kit, e, canvas, ui);
    BuildSharpUi(kit, e, canvas, ui);
    BuildPolishUi(kit, e, canvas, ui);
    BuildInsertUi(kit, e, canvas, ui);
    BuildSellUi(kit, canvas, ui);
    BuildFinalUi(kit, canvas, ui);
    BuildTopBar(kit, e, canvas, ui);
    ui.headerText = &kit.Label("Header", canvas, "", 56, kInk, true);
    // The top of the screen is a tight stack: with middle pivots coins end at y -99, the header
    // spans -114 to -190, the step bar -198 to -258 and the money bar -261 to -323. Making one
    // taller means moving those below.
    Rt(*ui.headerText).Place({0.5f, 1}, {620, 76}, {0, -152});
    auto& headerGlow = ui.headerText->gameObject().AddComponent<ui::Outline>();
    headerGlow.effectColor = {1, 1, 1, 0.8f};
    headerGlow.effectDistance = {2, 2};
    BuildStepBar(kit, e, canvas, ui);
    BuildMoneyBar(kit, canvas, ui);
    BuildPraise(kit, canvas, ui);
    BuildCutLine(kit, canvas, ui);
    return ui;
}

}  // namespace content::release_game
