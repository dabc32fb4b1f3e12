// Lookups by type skip objects whose components' type bits leave the type
// out; these cases check that no way of adding a component is left out of
// those bits, whatever class tree the component has.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

class Base : public ComponentOf<Base> {};
class Derived : public ComponentOf<Derived, Base> {};
class Leaf final : public ComponentOf<Leaf, Derived> {};
// Derived without ComponentOf: looked up by dynamic_cast, found as a Base.
class Plain : public Derived {};
class Unrelated : public ComponentOf<Unrelated> {};

// Sixty-four more types on one object fill every bit: lookups of types the
// object lacks must still come back empty.
template <int N>
class Filler : public ComponentOf<Filler<N>> {};
template <int... N>
void AddFillers(GameObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<Filler<N>>(), ...);
}

struct Found {
    bool base, derived, leaf, plain, unrelated;
};

Found Look(const GameObject& o) {
    return {o.GetComponent<Base>() != nullptr, o.GetComponent<Derived>() != nullptr,
            o.GetComponent<Leaf>() != nullptr, o.GetComponent<Plain>() != nullptr,
            o.GetComponent<Unrelated>() != nullptr};
}

void ExpectFound(const Found& got, const Found& want, const std::string& label) {
    EXPECT_EQ(got.base, want.base) << label << ": Base";
    EXPECT_EQ(got.derived, want.derived) << label << ": Derived";
    EXPECT_EQ(got.leaf, want.leaf) << label << ": Leaf";
    EXPECT_EQ(got.plain, want.plain) << label << ": Plain";
    EXPECT_EQ(got.unrelated, want.unrelated) << label << ": Unrelated";
}

}  // namespace

TEST(Lookups, EveryWayOfAddingAComponentIsFoundByItsClassAndItsBases) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        Found want;
    };
    const Case cases[] = {
        {"base", [](GameObject& o) { o.AddComponent<Base>(); }, {true, false, false, false, false}},
        {"derived", [](GameObject& o) { o.AddComponent<Derived>(); }, {true, true, false, false, false}},
        {"leaf", [](GameObject& o) { o.AddComponent<Leaf>(); }, {true, true, true, false, false}},
        {"plain", [](GameObject& o) { o.AddComponent<Plain>(); }, {true, true, false, true, false}},
        {"unrelated", [](GameObject& o) { o.AddComponent<Unrelated>(); }, {false, false, false, false, true}},
        {"fillers only", [](GameObject& o) { AddFillers(o, std::make_integer_sequence<int, 64>{}); },
         {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject& original = e.CreateObject("original");
        c.add(original);
        ExpectFound(Look(original), c.want, std::string(c.name) + ", added");
        // Plain cannot be copied (no Clone of its own), so its copy holds a
        // Derived: the copy's lookups follow what was copied.
        GameObject& copy = e.Instantiate(original);
        Found copied = c.want;
        copied.plain = false;
        ExpectFound(Look(copy), copied, std::string(c.name) + ", copied");
        EXPECT_EQ(e.FindObjectOfType<Base>() != nullptr, c.want.base) << c.name;
        EXPECT_EQ(e.FindObjectsOfType<Unrelated>().size(), c.want.unrelated ? 2u : 0u) << c.name;
    }
}

TEST(Lookups, AComponentDestroyedIsNotFoundAndANewOneIs) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    Derived& d = o.AddComponent<Derived>();
    e.DestroyImmediate(d);
    EXPECT_EQ(o.GetComponent<Base>(), nullptr);
    Leaf& leaf = o.AddComponent<Leaf>();
    EXPECT_EQ(o.GetComponent<Base>(), &leaf);
    EXPECT_EQ(o.GetComponentInChildren<Derived>(), &leaf);
}

// FindObjectOfType keeps its answer while the structure is unchanged; after
// every kind of structural change it must give what a fresh walk gives (the
// first of FindObjectsOfType, which is never kept), active only or not.
TEST(Lookups, FindObjectOfTypeFollowsEveryChangeOfTheScene) {
    Engine e;
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b");
    GameObject& child = e.CreateObject("child", &b.transform());
    GameObject& holder = e.CreateObject("holder");
    Derived* made = nullptr;
    GameObject* copy = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing yet", [] {}},
        {"added deep", [&] { child.AddComponent<Leaf>(); }},
        {"added first", [&] { made = &a.AddComponent<Derived>(); }},
        {"deactivated", [&] { a.SetActive(false); }},
        {"parent deactivated", [&] { b.SetActive(false); }},
        {"activated", [&] { a.SetActive(true); }},
        {"disabled (still found)", [&] { made->SetEnabled(false); }},
        {"moved behind", [&] { a.transform().SetAsLastSibling(); }},
        {"parent activated", [&] { b.SetActive(true); }},
        {"reparented", [&] { a.transform().SetParent(&holder.transform()); }},
        {"component destroyed", [&] { e.DestroyImmediate(*child.GetComponent<Leaf>()); }},
        {"copied", [&] { copy = &e.Instantiate(a); }},
        {"object destroyed", [&] { e.DestroyImmediate(holder); }},
        {"copy destroyed later", [&] {
             e.Destroy(*copy);
             e.Step(0.02f);
         }},
        {"template made", [&] { e.CreateTemplate("t").AddComponent<Leaf>(); }},
        {"made again", [&] { e.CreateObject("last").AddComponent<Base>(); }},
    };
    for (const Step& step : steps) {
        step.change();
        for (bool inactive : {false, true}) {
            const std::vector<Base*> all = e.FindObjectsOfType<Base>(inactive);
            Base* expected = all.empty() ? nullptr : all.front();
            EXPECT_EQ(e.FindObjectOfType<Base>(inactive), expected) << step.what << (inactive ? ", inactive too" : "");
            // Asked twice in a row: the kept answer.
            EXPECT_EQ(e.FindObjectOfType<Base>(inactive), expected) << step.what;
            const std::vector<Leaf*> leaves = e.FindObjectsOfType<Leaf>(inactive);
            EXPECT_EQ(e.FindObjectOfType<Leaf>(inactive), leaves.empty() ? nullptr : leaves.front()) << step.what;
        }
    }
}
