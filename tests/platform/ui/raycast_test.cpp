// What the UI ray cast reports under a point, and what it leaves out.
#include "tests/platform/ui/ui_fixture.h"

namespace uitest {
namespace {

// Asks the UI what lies under a screen point and checks which objects are reported and in what
// order. SetUp nests a 200 x 200 element in a 400 x 400 one at the screen centre, and NamesAt
// turns the hits into names, topmost first, so one comparison covers both membership and order.
// After SetUp no test runs another frame, so each ray cast has to see the changes made just before
// it.
class Raycast : public UiFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        back = &MakeElement(*canvas, "Back", {0.5f, 0.5f}, {400, 400});
        AddImage(*back);
        // A child of Back, so it is drawn after it and comes first among the hits.
        front = &MakeElement(*back, "Front", {0.5f, 0.5f}, {200, 200});
        AddImage(*front);
        front->tag = "StopsWorldInteractions";
        Step();
    }
    std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<std::string> names;
        for (const auto& hit : ui().Raycast(p)) names.push_back(hit.gameObject->name);
        return names;
    }
    const Vector2 centre{360, 640};
    GameObject* canvas = nullptr;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
};

TEST_F(Raycast, ReportsEveryTargetTopMostFirstWithTags) {
    auto hits = ui().Raycast(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, front);
    EXPECT_EQ(hits[0].tag, "StopsWorldInteractions");
    EXPECT_EQ(hits[1].gameObject, back);
    EXPECT_EQ(hits[1].tag, "Untagged");
    // Depth grows towards the viewer, in line with the order of the hits.
    EXPECT_GT(hits[0].depth, hits[1].depth);
    // Outside the front element only the back one is hit; outside both, nothing.
    EXPECT_EQ(NamesAt({360 + 150, 640}), std::vector<std::string>{"Back"});
    EXPECT_TRUE(NamesAt({10, 10}).empty());
    EXPECT_TRUE(ui().IsPointerOverUI(centre));
    EXPECT_FALSE(ui().IsPointerOverUI({10, 10}));
}

TEST_F(Raycast, SkipsWhatIsHiddenOrNotATarget) {
    struct Case {
        const char* what;
        std::function<void()> hide;
        std::function<void()> restore;
    };
    // Added before the table, because its last entry writes through this pointer.
    ui::CanvasGroup* group = &front->AddComponent<ui::CanvasGroup>();
    // The functions capture local variables by reference, so the table must not outlive this test.
    std::vector<Case> cases = {
        {"inactive object", [&] { front->SetActive(false); }, [&] { front->SetActive(true); }},
        {"disabled graphic", [&] { front->GetComponent<ui::Image>()->SetEnabled(false); },
         [&] { front->GetComponent<ui::Image>()->SetEnabled(true); }},
        {"not a raycast target", [&] { front->GetComponent<ui::Image>()->raycastTarget = false; },
         [&] { front->GetComponent<ui::Image>()->raycastTarget = true; }},
        {"group that does not block", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide();
        EXPECT_EQ(NamesAt(centre), std::vector<std::string>{"Back"});
        c.restore();
        // Shows that the restore worked, so the next case starts with both elements hit again.
        EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Front", "Back"}));
    }
    // A transparent group still blocks, as the player cannot see through to the world.
    group->alpha = 0;
    EXPECT_EQ(NamesAt(centre).front(), "Front");
    // A disabled canvas takes its whole tree out.
    canvas->GetComponent<ui::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(NamesAt(centre).empty());
}

TEST_F(Raycast, HigherSortingOrderCanvasIsOnTop) {
    GameObject& popup = MakeCanvas({720, 1280}, 0, 5, "Popup");
    AddImage(MakeElement(popup, "Dialog", {0.5f, 0.5f}, {100, 100}));
    GameObject& under = MakeCanvas({720, 1280}, 0, -1, "Under");
    AddImage(MakeElement(under, "Floor", {0.5f, 0.5f}, {100, 100}));
    // The main canvas lies between orders 5 and -1, with its own two elements in between.
    EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Dialog", "Front", "Back", "Floor"}));
    // Sibling order inside a canvas: the later sibling is on top.
    GameObject& late = MakeElement(*back, "Late", {0.5f, 0.5f}, {50, 50});
    AddImage(late);
    // Index 0 is Dialog from the higher canvas, so index 1 is the top element of the main one.
    EXPECT_EQ(NamesAt(centre)[1], "Late");
    late.transform().SetAsFirstSibling();
    EXPECT_EQ(NamesAt(centre)[1], "Front");
    // The per-canvas ray caster sees only its canvas.
    auto hits = under.GetComponent<ui::GraphicRaycaster>()->Raycast(centre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name, "Floor");
}

TEST_F(Raycast, RotatedElementIsHitAlongItsLengthOnly) {
    GameObject& line = MakeElement(*canvas, "Line", {0, 0}, {300, 20}, {100, 100});
    line.GetComponent<ui::RectTransform>()->pivot = {0, 0.5f};
    line.transform().localRotation = engine::Quaternion::Euler(0, 0, 45);
    AddImage(line);
    // 150 along both axes is about 212 from the pivot, within the length of 300.
    EXPECT_EQ(NamesAt({100 + 150, 100 + 150}), std::vector<std::string>{"Line"});
    // Inside the unrotated rect, but about 141 from the turned line, which is only 10 thick on
    // either side.
    EXPECT_TRUE(NamesAt({100 + 200, 100}).empty());
}

TEST_F(Raycast, MaskClipsHitsOutsideIt) {
    GameObject& viewport = MakeElement(*canvas, "Viewport", {0, 0}, {100, 100}, {50, 50});
    viewport.AddComponent<ui::RectMask2D>();
    // Covers 0 to 300 on both axes while the viewport ends at 100, so (150, 150) is inside the
    // image but outside the mask.
    AddImage(MakeElement(viewport, "Big", {0, 0}, {300, 300}, {150, 150}));
    EXPECT_EQ(NamesAt({50, 50}), std::vector<std::string>{"Big"});
    EXPECT_TRUE(NamesAt({150, 150}).empty());
}

}  // namespace
}  // namespace uitest
