// Buttons, toggles, sliders, input fields and scroll views driven by the
// pointer, as a player would.
#include "tests/platform/ui/ui_fixture.h"

namespace uitest {
namespace {

// Drives the widgets through the same input path a player uses and checks their state, their
// callbacks and what they show. Widgets supplies a canvas before each test, and SliderTest and
// ScrollTest extend its SetUp with a ready-made slider or scroll view. Tests build their objects,
// step a frame so that the widgets start and are laid out, and then send pointer, key or text
// input. Fixed coordinates in the tests rely on a screen of 720 x 1280, where one canvas unit is
// one pixel.
class Widgets : public UiFixture {
protected:
    void SetUp() override { canvas = &MakeCanvas(); }

    ui::Button& MakeButton(GameObject& parent, std::string name, Vector2 anchor, int& clicks) {
        GameObject& o = MakeElement(parent, std::move(name), anchor, {160, 80});
        // The image is what the pointer's ray cast hits, and it also shows the button's tint.
        AddImage(o);
        auto& button = o.AddComponent<ui::Button>();
        // Without a fade the tint reaches its final colour at once, so tests can compare it after
        // a single frame.
        button.colors.fadeDuration = 0;
        // The counter is held by reference, so it must live for as long as clicks can reach the
        // button.
        button.onClick.Subscribe([&clicks] { ++clicks; });
        return button;
    }

    GameObject* canvas = nullptr;
};

TEST_F(Widgets, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    int okClicks = 0, otherClicks = 0;
    ui::Button& ok = MakeButton(*canvas, "Ok", {0.5f, 0.5f}, okClicks);
    MakeButton(*canvas, "Other", {0.5f, 0.2f}, otherClicks);
    Step();
    // The centres are 640 and 256 pixels up the screen, so the two buttons, 80 high, do not
    // overlap.
    const Vector2 okCentre = CenterOf(ok.gameObject()), otherCentre = CenterOf(*engine.Find("Other"));

    Click(okCentre);
    EXPECT_EQ(okClicks, 1);
    // Press on one, release on the other: neither clicks.
    MoveTo(okCentre);
    Press(okCentre);
    MoveTo(otherCentre);
    Release(otherCentre);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(otherClicks, 0);
    // A press beside every button clicks nothing.
    Click({20, 20});
    // The sum is still the 1 from the first click.
    EXPECT_EQ(okClicks + otherClicks, 1);
}

TEST_F(Widgets, PressedTintAndDisabledTintShowOnTheTargetGraphic) {
    int clicks = 0;
    ui::Button& b = MakeButton(*canvas, "Tinted", {0.5f, 0.5f}, clicks);
    Step();
    auto* image = b.GetComponent<ui::Image>();
    // tint() carries the state's colour, kept apart from the image's own color field.
    EXPECT_EQ(image->tint(), b.colors.normalColor);
    MoveTo(CenterOf(b.gameObject()));
    Press(CenterOf(b.gameObject()));
    EXPECT_EQ(image->tint(), b.colors.pressedColor);
    Release(CenterOf(b.gameObject()));
    b.SetInteractable(false);
    Step();
    EXPECT_EQ(image->tint(), b.colors.disabledColor);
    // The graphic's own colour is untouched (animations own it).
    EXPECT_EQ(image->color, engine::Color::white());
}

TEST_F(Widgets, NonInteractableButtonIgnoresClicks) {
    int clicks = 0;
    ui::Button& b = MakeButton(*canvas, "Locked", {0.5f, 0.5f}, clicks);
    b.SetInteractable(false);
    Step();
    Click(CenterOf(b.gameObject()));
    // The call by name obeys the same lock as the pointer and reports the refusal by returning
    // false.
    EXPECT_FALSE(ui::ClickButton(engine, "Locked"));
    EXPECT_EQ(clicks, 0);
    // A canvas group above that is not interactable has the same effect.
    b.SetInteractable(true);
    // The group sits on the canvas, above the button, whose own flag is on again; only the group
    // can block it now.
    auto& group = canvas->AddComponent<ui::CanvasGroup>();
    group.interactable = false;
    Click(CenterOf(b.gameObject()));
    EXPECT_FALSE(ui::ClickButton(engine, "Locked"));
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    Click(CenterOf(b.gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ClickButtonByName) {
    int clicks = 0;
    GameObject& panel = MakeStretched(*canvas, "Panel");
    MakeButton(panel, "Play", {0.5f, 0.5f}, clicks);
    Step();
    EXPECT_TRUE(ui::ClickButton(engine, "Play"));
    // A path with slashes, from the root down, finds the same button as the bare name.
    EXPECT_TRUE(ui::ClickButton(engine, "Canvas/Panel/Play"));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(ui::ClickButton(engine, "Missing"));
    EXPECT_FALSE(ui::ClickButton(engine, "Panel"));  // no Button on it
    // The button itself stays active; its inactive parent is enough to refuse the click.
    panel.SetActive(false);
    EXPECT_FALSE(ui::ClickButton(engine, "Play"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, ElementOnTopTakesTheClick) {
    int clicks = 0;
    ui::Button& b = MakeButton(*canvas, "Under", {0.5f, 0.5f}, clicks);
    // Created after the button under the same parent, so it is drawn above it, and at 400 x 400 it
    // covers all of the 160 x 80 button.
    GameObject& cover = MakeElement(*canvas, "Cover", {0.5f, 0.5f}, {400, 400});
    AddImage(cover);
    Step();
    Click(CenterOf(b.gameObject()));
    EXPECT_EQ(clicks, 0);
    // The cover is still there and still on top, but ray casts now pass through it to the button.
    cover.GetComponent<ui::Image>()->raycastTarget = false;
    Click(CenterOf(b.gameObject()));
    EXPECT_EQ(clicks, 1);
}

class SliderTest : public Widgets {
protected:
    void SetUp() override {
        // Must come first, since everything below is built on the canvas it makes.
        Widgets::SetUp();
        // 400 x 40 track at the centre, fill area and handle area inside it.
        GameObject& o = MakeElement(*canvas, "Slider", {0.5f, 0.5f}, {400, 40});
        AddImage(o);
        slider = &o.AddComponent<ui::Slider>();
        GameObject& fillArea = MakeStretched(o, "Fill Area");
        GameObject& fill = MakeStretched(fillArea, "Fill");
        AddImage(fill);
        GameObject& handleArea = MakeStretched(o, "Handle Slide Area");
        // Anchored at the left end of the area; the slider places it from its value.
        GameObject& handle = MakeElement(handleArea, "Handle", {0, 0.5f}, {20, 40});
        AddImage(handle);
        slider->fillRect = fill.GetComponent<ui::RectTransform>();
        slider->handleRect = handle.GetComponent<ui::RectTransform>();
        // Records every notified value in order, so tests can check both the values and how often
        // they came.
        slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
        Step();
    }
    // The track is 400 wide around x 360, so it starts at 160: a fraction of 0.75 gives x 460. The
    // height is the middle of the screen.
    Vector2 TrackPoint(float fraction) { return {160 + 400 * fraction, 640}; }
    ui::Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, DragMovesTheValueFillAndHandle) {
    Drag(TrackPoint(0.1f), TrackPoint(0.75f));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 0.75f, 1e-3f);
    // The fill stretches over the track, so its right anchor is the value as a fraction.
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.75f, 1e-3f);
    // Gives the layout another frame before the handle's position on screen is read.
    Step();
    EXPECT_NEAR(CenterOf(slider->handleRect->gameObject()).x, TrackPoint(0.75f).x, 0.5f);
    // Dragging past the end clamps.
    Drag(TrackPoint(0.5f), {2000, 640});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, WholeNumbersRangeAndNonInteractable) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // 0.33 of the range 0 to 10 is 3.3, which rounds to 3.
    Click(TrackPoint(0.33f));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetInteractable(false);
    // If the slider still reacted, this drag would leave it at 9.
    Drag(TrackPoint(0.33f), TrackPoint(0.9f));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // SetValue clamps and notifies once per change; without notify it is silent.
    changes.clear();
    slider->SetValue(42);
    slider->SetValue(42);
    slider->SetValueWithoutNotify(5);
    // The first call clamps 42 to 10 and notifies, the second finds 10 already set, and the silent
    // one adds nothing, so a single entry remains.
    EXPECT_EQ(changes, std::vector<float>{10.0f});
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    GameObject& row = MakeStretched(*canvas, "Row");
    auto& group = row.AddComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The anchors 0.2, 0.5 and 0.8 put the centres at x 144, 360 and 576, well apart for boxes
        // 60 wide.
        GameObject& o = MakeElement(row, "T" + std::to_string(i), {0.2f + 0.3f * i, 0.5f}, {60, 60});
        AddImage(o);
        GameObject& check = MakeElement(o, "Check", {0.5f, 0.5f}, {40, 40});
        auto& mark = AddImage(check);
        auto& t = o.AddComponent<ui::Toggle>();
        t.graphic = &mark;
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    Step();  // the group's Start turns the first on
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[0]->graphic->enabled());
    EXPECT_FALSE(toggles[1]->graphic->enabled());
    int changes = 0;
    toggles[0]->onValueChanged.Subscribe([&](bool) { ++changes; });
    Click(CenterOf(toggles[2]->gameObject()));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // Toggle 0 was never clicked here: its one change is the group turning it off when toggle 2
    // went on.
    EXPECT_EQ(changes, 1);
    // Clicking the one that is on does not switch the group off.
    Click(CenterOf(toggles[2]->gameObject()));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group.ActiveToggles().size(), 1u);
    // With this set, the same click that was refused above turns the last toggle off.
    group.allowSwitchOff = true;
    Click(CenterOf(toggles[2]->gameObject()));
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Widgets, InputFieldTakesTypedTextWhileSelected) {
    GameObject& o = MakeElement(*canvas, "Field", {0.5f, 0.5f}, {300, 60});
    AddImage(o);
    GameObject& textObject = MakeStretched(o, "Text");
    auto& label = textObject.AddComponent<ui::Text>();
    // Keeps the label out of ray casts, so a press lands on the field's own image.
    label.raycastTarget = false;
    GameObject& hint = MakeStretched(o, "Placeholder");
    auto& placeholder = hint.AddComponent<ui::Text>();
    placeholder.text = "Your mail";
    placeholder.raycastTarget = false;
    auto& field = o.AddComponent<ui::InputField>();
    field.textComponent = &label;
    field.placeholder = &placeholder;
    field.characterLimit = 8;
    std::vector<std::string> ended;
    field.onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
    Step();

    ui().FeedText("ignored");  // nothing selected yet
    Step();
    EXPECT_EQ(field.text(), "");
    Click(CenterOf(o));
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(ui().wantsTextInput());
    // This is 8 code points but 14 bytes. It fills the limit exactly, so the whole of the next
    // word is dropped; a limit in bytes would cut inside the Russian word.
    ui().FeedText("Привет, ");
    ui().FeedText("world");
    Step();
    EXPECT_EQ(field.text(), "Привет, ");  // 8 code points at most
    EXPECT_EQ(label.text, field.text());
    EXPECT_FALSE(placeholder.enabled());
    // Held for one frame and then let go, which erases one character: the trailing space.
    engine.input().SetKey(engine::KeyCode::Backspace, true);
    Step();
    engine.input().SetKey(engine::KeyCode::Backspace, false);
    Step();
    EXPECT_EQ(field.text(), "Привет,");
    // A press elsewhere ends the edit.
    Click({20, 20});
    EXPECT_FALSE(field.isFocused());
    // The callback came once, with the final text, and not for each typed piece.
    EXPECT_EQ(ended, std::vector<std::string>{"Привет,"});
}

TEST_F(Widgets, InputFieldContentTypesAndEscape) {
    GameObject& o = MakeElement(*canvas, "Field", {0.5f, 0.5f}, {300, 60});
    AddImage(o);
    auto& field = o.AddComponent<ui::InputField>();
    struct Row {
        ui::InputField::ContentType type;
        const char* typed;
        const char* expected;
    };
    const Row rows[] = {
        {ui::InputField::ContentType::Standard, "a1-b.", "a1-b."},
        {ui::InputField::ContentType::IntegerNumber, "-12-3a4", "-1234"},
        {ui::InputField::ContentType::DecimalNumber, "3.1.4,5", "3.145"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        field.contentType = r.type;
        // Each row starts from an empty field; otherwise the text of the row before would be part
        // of the result.
        field.SetTextWithoutNotify("");
        field.ActivateInputField();
        // Characters are filtered one by one, not the text as a whole. The integer field keeps the
        // leading minus and drops the later one and the letter; the decimal field keeps the first
        // point and drops the second and the comma.
        ui().FeedText(r.typed);
        Step();
        EXPECT_EQ(field.text(), r.expected);
        field.DeactivateInputField();
    }
    // Escape gives back the text the edit started with.
    field.contentType = ui::InputField::ContentType::Standard;
    // Set before the edit begins, because the text at activation is what Escape restores. The
    // typed part would otherwise leave "kept more".
    field.SetTextWithoutNotify("kept");
    field.ActivateInputField();
    ui().FeedText(" more");
    Step();
    engine.input().SetKey(engine::KeyCode::Escape, true);
    Step();
    engine.input().SetKey(engine::KeyCode::Escape, false);
    EXPECT_EQ(field.text(), "kept");
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(ui().wantsTextInput());
}

TEST_F(Widgets, ReturnEndsAOneLineEditAndStartsANewLineInAMultiLineOne) {
    GameObject& o = MakeElement(*canvas, "Review", {0.5f, 0.5f}, {400, 200});
    AddImage(o);
    auto& field = o.AddComponent<ui::InputField>();
    // The key goes up again in a frame of its own, so the next call counts as a new press.
    auto pressReturn = [&] {
        engine.input().SetKey(engine::KeyCode::Return, true);
        Step();
        engine.input().SetKey(engine::KeyCode::Return, false);
        Step();
    };
    for (bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine ? "multi-line" : "one line");
        field.multiLine = multiLine;
        field.SetTextWithoutNotify("");
        field.ActivateInputField();
        ui().FeedText("one\ntwo");  // a typed line break counts only in a multi-line field
        Step();
        pressReturn();
        EXPECT_EQ(field.isFocused(), multiLine);
        // The one-line field has lost focus by now, so this text is ignored; the multi-line field
        // adds it after the break that Return made.
        ui().FeedText("three");
        Step();
        EXPECT_EQ(field.text(), multiLine ? "one\ntwo\nthree" : "onetwo");
        field.DeactivateInputField();
    }
}

class ScrollTest : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        // A 300 x 300 view at (100, 100) with a 300 x 900 column of content
        // whose top starts at the view's top.
        GameObject& view = MakeElement(*canvas, "Scroll", {0, 0}, {300, 300}, {250, 250});
        AddImage(view);
        scroll = &view.AddComponent<ui::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ui::ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        // Built by hand because it needs anchors along the view's top edge, which MakeElement's
        // single anchor point cannot give.
        GameObject& content = engine.CreateObject("Content", &view.transform());
        auto& rt = content.AddComponent<ui::RectTransform>();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        // With the pivot and the anchors both at the top, an anchored y of 0 shows the top of the
        // content, and scrolling down raises y.
        rt.pivot = {0.5f, 1};
        // The width adds 0 to the view's own; the height leaves 900 - 300 = 600 units to scroll.
        rt.sizeDelta = {0, 900};
        scroll->content = &rt;
        // Its centre lies 60 below the view's top at y 400, so at the start it covers y 290 to 390
        // on screen.
        GameObject& item = MakeElement(content, "Item", {0.5f, 1}, {200, 100}, {0, -60});
        AddImage(item);
        item.AddComponent<ui::Button>().onClick.Subscribe([this] { ++itemClicks; });
        Step();
    }
    ui::ScrollRect* scroll = nullptr;
    int itemClicks = 0;
};

TEST_F(ScrollTest, DragMovesContentWithinItsBoundsAndClipsIt) {
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
    // Starts below the item, on the view's own image, and stays inside the view.
    Drag({250, 150}, {250, 350});  // up by 200
    Step();
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 200, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-3f);
    // Clamped at the end of the content.
    Drag({250, 120}, {250, 390}, 10);
    // Each drag is worth 270: from 200 the content goes to 470, would then pass 600 and stops
    // there, and the third drag changes nothing.
    Drag({250, 120}, {250, 390}, 10);
    Drag({250, 120}, {250, 390}, 10);
    Step();
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 600, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
    // The item scrolled out of the view is clipped from ray casts.
    auto hits = ui().Raycast({250, 340});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name, "Scroll");
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(ScrollTest, DragStartingOnAButtonScrollsInsteadOfClicking) {
    Vector2 item = CenterOf(*engine.Find("Item"));
    // The press lands on the button, but the view above it in the tree takes the drag, so no click
    // follows the release.
    Drag(item, item + Vector2{0, 120});
    EXPECT_EQ(itemClicks, 0);
    EXPECT_GT(scroll->content->anchoredPosition.y, 100);
    // A tap (no movement) still clicks it.
    scroll->SetVerticalNormalizedPosition(1);
    // The item must be back in its place before its centre is read for the tap.
    Step();
    Click(CenterOf(*engine.Find("Item")));
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(UiFixture, PointerHandlersSeePressDragAndReleaseData) {
    // Writes the name of each pointer event to a shared log, so the test can compare the whole
    // sequence. The log pointer has to be set before the first event arrives.
    struct Probe : engine::ComponentOf<Probe>, ui::IPointerDownHandler, ui::IPointerUpHandler,
                   ui::IPointerClickHandler, ui::IBeginDragHandler, ui::IDragHandler, ui::IEndDragHandler {
        std::vector<std::string>* log = nullptr;
        Vector2 lastDelta, pressPosition;
        void OnPointerDown(ui::PointerEventData&) override { log->push_back("down"); }
        void OnPointerUp(ui::PointerEventData&) override { log->push_back("up"); }
        void OnPointerClick(ui::PointerEventData&) override { log->push_back("click"); }
        void OnBeginDrag(ui::PointerEventData& d) override {
            log->push_back("begin");
            pressPosition = d.pressPosition;
        }
        void OnDrag(ui::PointerEventData& d) override {
            log->push_back("drag");
            lastDelta = d.delta;
        }
        void OnEndDrag(ui::PointerEventData&) override { log->push_back("end"); }
    };
    std::vector<std::string> log;
    GameObject& canvas = MakeCanvas();
    GameObject& pad = MakeElement(canvas, "Pad", {0.5f, 0.5f}, {400, 400});
    AddImage(pad);
    Probe& probe = pad.AddComponent<Probe>();
    probe.log = &log;
    Step();
    MoveTo({300, 600});
    Press({300, 600});
    MoveTo({304, 600});  // below the drag threshold
    MoveTo({330, 600});
    MoveTo({340, 610});
    Release({340, 610});
    // The move to 304 logs nothing. The move to 330 passes the threshold and gives both "begin"
    // and "drag", and the next move gives the second "drag". The click still comes after a drag
    // here, because the pad itself handles the drag and the release is on it too.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
    // The position is that of the press, not the point where the threshold was passed.
    EXPECT_EQ(probe.pressPosition, (Vector2{300, 600}));
    // The delta covers the last move only, from (330, 600) to (340, 610), not the whole way from
    // the press.
    EXPECT_EQ(probe.lastDelta, (Vector2{10, 10}));
}

}  // namespace
}  // namespace uitest
