// Field declarations: references of every kind follow a copy into the copied
// tree, and the slots refuse targets of the wrong type and resolve an object
// to the component a field wants, as the scene builder relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/gameobject.h"
#include "platform/transform.h"
#include "tests/support/field_access.h"

using namespace engine;

namespace fields_test {
enum class Mode { Off, Slow, Fast };
}  // namespace fields_test

template <>
struct engine::EnumNames<fields_test::Mode> {
    static constexpr std::string_view names[] = {"Off", "Slow", "Fast"};
};

namespace {

using fields_test::Mode;

class Target : public ComponentOf<Target> {
public:
    int id = 0;
    template <class V>
    void Fields(V& v) {
        v("id", id);
    }
};

class OtherTarget : public ComponentOf<OtherTarget> {};

struct Link {
    Ref<GameObject> object;
    Ref<Target> target;
    float weight = 1;
    template <class V>
    void Fields(V& v) {
        v("object", object);
        v("target", target);
        v("weight", weight);
    }
};

// A base that declares a reference of its own.
class Holder : public Component {
public:
    Ref<Transform> anchor;
    template <class V>
    void Fields(V& v) {
        v("anchor", anchor);
    }
};

class Rig : public ComponentOf<Rig, Holder> {
public:
    Ref<GameObject> object;
    Ref<Transform> pivot;
    Ref<Target> target;
    Target* raw = nullptr;
    std::vector<Ref<Target>> targets;
    Link link;
    std::vector<Link> links;
    Mode mode = Mode::Off;
    template <class V>
    void Fields(V& v) {
        Holder::Fields(v);
        v("object", object);
        v("pivot", pivot);
        v("target", target);
        v("raw", raw);
        v("targets", targets);
        v("link", link);
        v("links", links);
        v("mode", mode);
    }
};

// The object a reference lands on: itself for a GameObject, else the owner.
const GameObject* OwnerOf(const Object* o) {
    if (const auto* go = dynamic_cast<const GameObject*>(o)) return go;
    if (const auto* c = dynamic_cast<const Component*>(o)) return &c->gameObject();
    return nullptr;
}

}  // namespace

TEST(Fields, CopyPointsEveryKindOfReferenceIntoTheCopyAndKeepsOutsideTargets) {
    Engine e;
    GameObject& outside = e.CreateObject("Outside");
    Target& outsideTarget = outside.AddComponent<Target>();
    GameObject& tmpl = e.CreateTemplate("Rig");
    GameObject& arm = e.CreateObject("Arm", &tmpl.transform());
    GameObject& hand = e.CreateObject("Hand", &arm.transform());
    Target& rootTarget = tmpl.AddComponent<Target>();
    Target& armTarget = arm.AddComponent<Target>();
    Target& handTarget = hand.AddComponent<Target>();

    Rig& rig = tmpl.AddComponent<Rig>();
    rig.anchor = &hand.transform();
    rig.object = &arm;
    rig.pivot = &arm.transform();
    rig.target = &handTarget;
    rig.raw = &rootTarget;
    rig.targets = {&armTarget, &outsideTarget};
    rig.link = {&hand, &outsideTarget, 2};
    rig.links = {{&outside, &armTarget, 3}, {&tmpl, &handTarget, 4}};

    GameObject& copy = e.Instantiate(tmpl);
    Rig& c = *copy.GetComponent<Rig>();

    // Each case: the field in the copy, and where it must land (a path below
    // the copy's root, "." for the root itself, empty for the original
    // outside target).
    struct Case {
        const char* field;
        std::function<const Object*(const Rig&)> get;
        const char* copyPath;
        const Object* outsideTarget;
    };
    const std::vector<Case> cases{
        {"anchor (base class)", [](const Rig& r) { return r.anchor.get(); }, "Arm/Hand", nullptr},
        {"object", [](const Rig& r) { return r.object.get(); }, "Arm", nullptr},
        {"pivot", [](const Rig& r) { return r.pivot.get(); }, "Arm", nullptr},
        {"target", [](const Rig& r) { return r.target.get(); }, "Arm/Hand", nullptr},
        {"raw", [](const Rig& r) { return r.raw; }, ".", nullptr},
        {"targets[0]", [](const Rig& r) { return r.targets.at(0).get(); }, "Arm", nullptr},
        {"targets[1]", [](const Rig& r) { return r.targets.at(1).get(); }, "", &outsideTarget},
        {"link.object", [](const Rig& r) { return r.link.object.get(); }, "Arm/Hand", nullptr},
        {"link.target", [](const Rig& r) { return r.link.target.get(); }, "", &outsideTarget},
        {"links[0].object", [](const Rig& r) { return r.links.at(0).object.get(); }, "", &outside},
        {"links[0].target", [](const Rig& r) { return r.links.at(0).target.get(); }, "Arm", nullptr},
        {"links[1].object", [](const Rig& r) { return r.links.at(1).object.get(); }, ".", nullptr},
        {"links[1].target", [](const Rig& r) { return r.links.at(1).target.get(); }, "Arm/Hand", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        const Object* inCopy = k.get(c);
        const Object* inTemplate = k.get(rig);
        ASSERT_NE(inCopy, nullptr);
        if (k.outsideTarget) {
            EXPECT_EQ(inCopy, k.outsideTarget);
            continue;
        }
        const std::string path = k.copyPath;
        const Transform* expected = path == "." ? &copy.transform() : copy.transform().Find(path);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(OwnerOf(inCopy), &expected->gameObject());
        EXPECT_EQ(typeid(*inCopy), typeid(*inTemplate)) << "the copy of the same kind of object";
        EXPECT_NE(inCopy, inTemplate);
    }
    EXPECT_FLOAT_EQ(c.links.at(1).weight, 4) << "values in nested structs are copied";
    EXPECT_EQ(rig.target.get(), &handTarget) << "the template keeps its references";
}

TEST(Fields, ReferenceSlotsRefuseTargetsOfTheWrongType) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    Target& target = o.AddComponent<Target>();
    OtherTarget& other = o.AddComponent<OtherTarget>();
    Rig& rig = o.AddComponent<Rig>();
    rig.target = &target;
    rig.raw = &target;
    rig.object = &o;

    // (field, wrong target): each refused, the field unchanged.
    const std::vector<std::pair<const char*, Object*>> wrong{
        {"target", &other}, {"target", &o},       {"raw", &other},          {"object", &target},
        {"pivot", &target}, {"pivot", &o},        {"anchor", &other},
    };
    for (const auto& [field, object] : wrong) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(test_support::SetField(rig, field, object));
    }
    EXPECT_EQ(rig.target.get(), &target);
    EXPECT_EQ(rig.raw, &target);
    EXPECT_EQ(rig.object.get(), &o);
    EXPECT_FALSE(rig.pivot);

    EXPECT_TRUE(test_support::SetField(rig, "pivot", &o.transform()));
    EXPECT_EQ(rig.pivot.get(), &o.transform());
    EXPECT_TRUE(test_support::SetField(rig, "raw", nullptr)) << "nullptr clears";
    EXPECT_EQ(rig.raw, nullptr);
    EXPECT_FALSE(test_support::SetField(rig, "mode", &target)) << "not a reference field";
    EXPECT_FALSE(test_support::SetField(rig, "missing", &target));
}

TEST(Fields, ResolveFindsTheFirstComponentOfTheFieldsType) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    o.AddComponent<OtherTarget>();
    Target& first = o.AddComponent<Target>();
    o.AddComponent<Target>();
    GameObject& bare = e.CreateObject("bare");
    Rig& rig = e.CreateObject("rig").AddComponent<Rig>();

    EXPECT_TRUE(test_support::BindField(rig, "target", o));
    EXPECT_EQ(rig.target.get(), &first);
    EXPECT_TRUE(test_support::BindField(rig, "raw", o));
    EXPECT_EQ(rig.raw, &first);
    EXPECT_TRUE(test_support::BindField(rig, "object", o)) << "a GameObject field takes the object itself";
    EXPECT_EQ(rig.object.get(), &o);
    EXPECT_TRUE(test_support::BindField(rig, "pivot", o)) << "a Transform field takes its transform";
    EXPECT_EQ(rig.pivot.get(), &o.transform());
    EXPECT_FALSE(test_support::BindField(rig, "target", bare)) << "no component of the type";
    EXPECT_EQ(rig.target.get(), &first);

    EXPECT_TRUE(test_support::BindList(rig, "targets", {&o, &o}));
    EXPECT_EQ(rig.targets, (std::vector<Ref<Target>>{&first, &first}));
}

TEST(Fields, SlotsExposeNamesListsAndEnums) {
    Engine e;
    Rig& rig = e.CreateObject("rig").AddComponent<Rig>();
    EXPECT_EQ(test_support::FieldNames(rig), (std::vector<std::string>{"anchor", "object", "pivot", "target", "raw",
                                                                        "targets", "link", "links", "mode"}))
        << "the base's fields first";

    std::optional<FieldSlot> mode = test_support::FindField(rig, "mode");
    ASSERT_TRUE(mode);
    const auto* e1 = std::get_if<EnumSlot>(&mode->value);
    ASSERT_NE(e1, nullptr);
    ASSERT_EQ(e1->names.size(), 3u);
    EXPECT_EQ(e1->names[2], "Fast");
    e1->set(e1->field, 1);
    EXPECT_EQ(rig.mode, Mode::Slow);
    EXPECT_TRUE(test_support::SetValue(rig, "mode", Mode::Fast));
    EXPECT_EQ(rig.mode, Mode::Fast);
    EXPECT_FALSE(test_support::SetValue(rig, "mode", 2)) << "an enum is not an int field";

    std::optional<FieldSlot> links = test_support::FindField(rig, "links");
    ASSERT_TRUE(links);
    const auto* list = std::get_if<ListSlot>(&links->value);
    ASSERT_NE(list, nullptr);
    list->resize(list->field, 2);
    EXPECT_EQ(rig.links.size(), 2u);
    FieldSlot element = list->element(list->field, 1);
    ASSERT_NE(std::get_if<StructSlot>(&element.value), nullptr) << "a struct with Fields is walked as one";

    EXPECT_EQ(test_support::EmptyFields(rig),
              (std::vector<std::string>{"anchor", "object", "pivot", "target", "raw", "targets", "link.object",
                                        "link.target", "links[0].object", "links[0].target", "links[1].object",
                                        "links[1].target"}));
}

TEST(Fields, TransformDeclaresItsLocalPose) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    EXPECT_EQ(test_support::FieldNames(o.transform()),
              (std::vector<std::string>{"localPosition", "localRotation", "localScale"}));
    EXPECT_TRUE(test_support::SetValue(o.transform(), "localScale", Vector3{2, 2, 2}));
    EXPECT_EQ(o.transform().localScale, (Vector3{2, 2, 2}));
}
