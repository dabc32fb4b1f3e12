// Copying object trees from templates: settings, references, placement.
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace engine;
using testutil::CallLog;
using testutil::Probe;

namespace {

// A controller with settings and references, as a scene builder fills them.
class Launcher : public ComponentOf<Launcher> {
public:
    float speed = 1.0f;
    std::string title;
    Ref<Transform> muzzle;          // inside the tree
    Ref<GameObject> target;         // outside the tree
    Launcher* partner = nullptr;    // another component inside the tree
    std::vector<Ref<Transform>> marks;
    Event<int> fired;
    // Stays false if Awake has not run, or if it ran with the muzzle unset or outside this
    // object's tree.
    bool awokeWithMuzzle = false;

    // The IsChildOf test tells a remapped reference from a stale one: a muzzle still pointing at
    // the template's tip would not lie under the copy's transform.
    void Awake() override { awokeWithMuzzle = muzzle && muzzle->IsChildOf(transform()); }
    // Lists the values a copy takes over. A member left out, such as fired or awokeWithMuzzle,
    // starts from its default in the copy, so a new setting must be added here to survive
    // Instantiate.
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("title", title);
        v("muzzle", muzzle);
        v("target", target);
        v("partner", partner);
        v("marks", marks);
    }
};

// Not derived from ComponentOf: cannot be copied.
class Uncopyable : public Component {};

}  // namespace

TEST(Instantiate, CopiesSettingsAndRemapsReferencesInsideTheTree) {
    Engine e;
    GameObject& outside = e.CreateObject("outside");
    GameObject& tmpl = e.CreateTemplate("Cannon");
    tmpl.tag = "Weapon";
    tmpl.layer = 9;
    // Parenting to the template's transform makes Barrel, and Tip below it, part of the tree that
    // Instantiate copies.
    GameObject& barrel = e.CreateObject("Barrel", &tmpl.transform());
    GameObject& tip = e.CreateObject("Tip", &barrel.transform());
    tip.transform().localPosition = {0, 0, 2};
    tip.SetActive(false);
    Launcher& l = tmpl.AddComponent<Launcher>();
    l.speed = 7.5f;
    l.title = "big";
    l.muzzle = &tip.transform();
    l.target = &outside;
    Launcher& second = barrel.AddComponent<Launcher>();
    second.SetEnabled(false);
    l.partner = &second;
    // One mark inside the tree and one outside: remapping is decided for each element, so the
    // copy's list holds the copied barrel and the original outside object.
    l.marks = {&barrel.transform(), &outside.transform()};
    int firedOnTemplate = 0;
    l.fired.Subscribe([&](int) { ++firedOnTemplate; });
    EXPECT_FALSE(l.awokeWithMuzzle) << "templates are never awoken";

    GameObject& copy = e.Instantiate(tmpl);
    Launcher* c = copy.GetComponent<Launcher>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy.name, "Cannon(Clone)");
    EXPECT_EQ(copy.tag, "Weapon");
    EXPECT_EQ(copy.layer, 9);
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_FLOAT_EQ(c->speed, 7.5f);
    EXPECT_EQ(c->title, "big");

    // The path is relative to the copy's root and reaches Tip although it is inactive.
    Transform* copiedTip = copy.transform().Find("Barrel/Tip");
    ASSERT_NE(copiedTip, nullptr);
    EXPECT_EQ(c->muzzle.get(), copiedTip);
    EXPECT_FALSE(copiedTip->gameObject().activeSelf());
    EXPECT_EQ(copiedTip->localPosition, (Vector3{0, 0, 2}));
    EXPECT_TRUE(c->awokeWithMuzzle) << "references are remapped before Awake";
    EXPECT_EQ(c->target.get(), &outside);
    // The parent of the copied tip is the copied barrel, so this fetches the counterpart of second
    // without a search by name.
    Launcher* copiedSecond = copiedTip->parent()->gameObject().GetComponent<Launcher>();
    EXPECT_EQ(c->partner, copiedSecond);
    EXPECT_FALSE(copiedSecond->enabled());
    ASSERT_EQ(c->marks.size(), 2u);
    EXPECT_EQ(c->marks[0].get(), copiedTip->parent());
    EXPECT_EQ(c->marks[1].get(), &outside.transform());

    c->fired.Invoke(1);
    EXPECT_EQ(firedOnTemplate, 0) << "a copy does not take the template's subscribers";
    EXPECT_EQ(l.muzzle.get(), &tip.transform()) << "the template is untouched";
}

TEST(Instantiate, CopyIsAwokenAtOnceAndStartedBeforeItsFirstUpdate) {
    // Declared before the engine so that it is destroyed after it: objects still alive when the
    // engine goes run their OnDestroy hooks, and the probes write to this log.
    CallLog log;
    Engine e;
    GameObject& tmpl = e.CreateTemplate("T");
    tmpl.AddComponent<Probe>(&log);
    e.Step(0.01f);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(e.Find("T"), nullptr) << "templates are not found";
    // Passing true widens the search to inactive objects, and templates are still left out.
    EXPECT_EQ(e.FindObjectOfType<Probe>(true), nullptr);

    e.Instantiate(tmpl);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    // The earlier Step already put 0.01 s on the fixed-step clock, so this one reaches 0.02 s and
    // brings exactly one FixedUpdate, with Start ahead of it.
    e.Step(0.01f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST(Instantiate, PlacesCopyUnderParentOrAtGivenPose) {
    Engine e;
    GameObject& tmpl = e.CreateTemplate("T");
    tmpl.transform().localPosition = {1, 0, 0};
    GameObject& holder = e.CreateObject("Holder");
    holder.transform().localPosition = {10, 0, 0};

    // With only a parent given, the template's local position {1, 0, 0} is kept and read relative
    // to the holder: 10 + 1 = 11 in world x.
    GameObject& underHolder = e.Instantiate(tmpl, &holder.transform());
    EXPECT_EQ(underHolder.transform().parent(), &holder.transform());
    EXPECT_EQ(underHolder.transform().position(), (Vector3{11, 0, 0})) << "local values kept";

    Quaternion turn = Quaternion::Euler(0, 90, 0);
    // The pose is in world space, even with a parent. Under a holder at x = 10 the copy needs a
    // local x of -10 to stand at {0, 5, 0}; the template's own position plays no part.
    GameObject& posed = e.Instantiate(tmpl, Vector3{0, 5, 0}, turn, &holder.transform());
    EXPECT_NEAR(Vector3::Distance(posed.transform().position(), {0, 5, 0}), 0.0f, 1e-5f) << "world values set";
    EXPECT_LT(Quaternion::Angle(posed.transform().rotation(), turn), 0.01f);
    EXPECT_EQ(holder.transform().childCount(), 2);
}

TEST(Instantiate, FromComponentReturnsTheCopysComponent) {
    Engine e;
    GameObject& tmpl = e.CreateTemplate("T");
    GameObject& child = e.CreateObject("child", &tmpl.transform());
    Launcher& l = child.AddComponent<Launcher>();
    l.speed = 3;
    // Given a component, Instantiate copies the object that owns it and returns the matching
    // component of the copy. The template root above child is not brought along.
    Launcher& copy = e.Instantiate(l);
    EXPECT_NE(&copy, &l);
    EXPECT_FLOAT_EQ(copy.speed, 3);
    EXPECT_EQ(copy.gameObject().name, "child(Clone)") << "only the object of the component is copied";
}

TEST(Instantiate, UncopyableComponentIsSkippedWithError) {
    Engine e;
    GameObject& tmpl = e.CreateTemplate("T");
    tmpl.AddComponent<Uncopyable>();
    // Added after the uncopyable component to show that the copy goes on past the one it has to
    // skip.
    tmpl.AddComponent<Launcher>();
    // Clears what earlier code logged, so the error found below can only come from this
    // Instantiate.
    Logger::ClearRecords();
    GameObject& copy = e.Instantiate(tmpl);
    EXPECT_EQ(copy.GetComponent<Uncopyable>(), nullptr);
    EXPECT_NE(copy.GetComponent<Launcher>(), nullptr);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "cannot be copied"));
}

TEST(Instantiate, InsideBuildScopeCopiesCanBeConfiguredBeforeAwake) {
    Engine e;
    GameObject& tmpl = e.CreateTemplate("T");
    GameObject& tip = e.CreateObject("Tip", &tmpl.transform());
    (void)tip;
    tmpl.AddComponent<Launcher>();
    Launcher* copy = nullptr;
    {
        // While the scope is open, Awake is held back for objects made in it; it runs when the
        // scope ends. The inner braces set that moment, so the last check must stay outside them.
        auto scope = e.BeginBuild();
        copy = e.Instantiate(tmpl).GetComponent<Launcher>();
        // The template has no muzzle set, so without this assignment the copy's Awake would record
        // false. Find already works here, before Awake.
        copy->muzzle = copy->transform().Find("Tip");
        EXPECT_FALSE(copy->awokeWithMuzzle);
    }
    EXPECT_TRUE(copy->awokeWithMuzzle);
}
