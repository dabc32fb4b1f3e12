// Extensions that draw random numbers or work on scene objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/render_component.h"
#include "ui/extensions.h"

namespace {

using BaseModule::Extensions;
using engine::Random;
using Ints = std::vector<int>;

// The shuffle as described, with its own random source, to compare against.
Ints ReferenceShuffle(Ints list, Random& rng) {
    // Fills places from the last down to the second, each with an item from the places not yet
    // fixed. Range excludes its upper end, so Range(0, n) can also pick n - 1 and leave the item
    // where it is. Three items take two draws, over 3 and then 2 places; another order of draws
    // would give another list for the same seed.
    for (int n = static_cast<int>(list.size()); n >= 2; --n) std::swap(list[rng.Range(0, n)], list[n - 1]);
    return list;
}

// Gives a random item from place i onwards, then moves the item at i into the gap so that it can
// still be picked. With 10, 20, 30 and j = 2 at i = 0, it gives 30 and leaves 20, 10 for the later
// rounds. The buffer is a copy, so the caller's list keeps its order.
Ints ReferenceLazy(Ints buffer, Random& rng) {
    Ints out;
    for (int i = 0; i < static_cast<int>(buffer.size()); ++i) {
        int j = rng.Range(i, static_cast<int>(buffer.size()));
        out.push_back(buffer[j]);
        buffer[j] = buffer[i];
    }
    return out;
}

// The next draw of the shared source, compared with a probe that made `drawn` draws.
bool SharedHasDrawn(std::uint32_t seed, int drawn) {
    // Relies on Range moving the source on equally for any bounds, as the draws being counted use
    // other bounds than 1000. The comparison itself draws from the shared source, so seed again
    // before another check.
    Random probe(seed);
    for (int i = 0; i < drawn; ++i) probe.Range(0, 1000);
    // The wide range makes it unlikely that two different states give the same number.
    return probe.Range(0, 1 << 30) == Random::Shared().Range(0, 1 << 30);
}

TEST(ExtensionsRandom, ShuffleIsFisherYatesOnTheSharedSource) {
    for (std::uint32_t seed : {1u, 42u, 777u}) {
        Ints list{1, 2, 3, 4, 5, 6, 7, 8};
        Random::Shared().Seed(seed);
        Extensions::Shuffle(list);
        // A second source with the same seed replays the numbers Shuffle has used, so the two
        // lists must match item by item.
        Random probe(seed);
        EXPECT_EQ(list, ReferenceShuffle({1, 2, 3, 4, 5, 6, 7, 8}, probe)) << seed;
        // Sorting a copy shows that no item was lost or doubled, whatever the order.
        Ints sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (Ints{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST(ExtensionsRandom, ShufflingOneItemOrNoneDrawsNothing) {
    for (Ints list : {Ints{7}, Ints{}}) {
        Ints before = list;
        // Seeded inside the loop, because SharedHasDrawn moves the shared source on in each round.
        Random::Shared().Seed(9);
        Extensions::Shuffle(list);
        EXPECT_EQ(list, before);
        EXPECT_TRUE(SharedHasDrawn(9, 0));
    }
}

TEST(ExtensionsRandom, LazyShuffleGivesEveryItemOnceAndLeavesTheSourceAlone) {
    const Ints source{10, 20, 30, 40, 50};
    // Two sources with equal seeds: one for the call under test, one for the reference.
    Random rng(5), probe(5);
    Ints out;
    for (int v : Extensions::ShuffleLazy(source, rng)) out.push_back(v);
    EXPECT_EQ(out, ReferenceLazy(source, probe));
    EXPECT_EQ(source, (Ints{10, 20, 30, 40, 50}));
}

TEST(ExtensionsRandom, LazyShuffleDrawsOnlyForWhatIsTaken) {
    Random::Shared().Seed(3);
    auto sequence = Extensions::ShuffleLazy(Ints{1, 2, 3, 4, 5, 6});
    // Takes one of six items. A shuffle done in advance would have made more than the single draw
    // checked next.
    ASSERT_TRUE(sequence.Next().has_value());
    EXPECT_TRUE(SharedHasDrawn(3, 1));
    EXPECT_EQ(Extensions::ShuffleLazy(Ints{}).Next(), std::nullopt);
}

TEST(ExtensionsRandom, RandomPicksOneItemUniformlyOrNothing) {
    EXPECT_EQ(Extensions::Random(Ints{}), std::nullopt);
    Random rng(11), probe(11);
    Ints source{4, 5, 6};
    // Each pick must use one draw over the indexes 0 to 2, so both sources stay in step through 20
    // picks.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Extensions::Random(source, rng), source[probe.Range(0, 3)]);
}

// ---------------------------------------------------------------------------

class Tagged : public engine::ComponentOf<Tagged> {
  public:
    int value = 0;
};

// Reports whatever box a test sets, so sizes can be checked without anything to draw.
class BoxRenderer : public engine::ComponentOf<BoxRenderer, engine::Renderer> {
  public:
    engine::Bounds box;
    engine::Bounds bounds() const override { return box; }
};

using ExtensionsScene = WithEngine;

TEST_F(ExtensionsScene, GetAllChildrenGivesEachDirectChildInOrder) {
    auto& parent = e->CreateObject("parent");
    auto& a = e->CreateObject("a", &parent.transform());
    auto& b = e->CreateObject("b", &parent.transform());
    auto& c = e->CreateObject("c", &parent.transform());
    // Carries a Tagged too, so a search that went below the direct children would find it.
    e->CreateObject("grandchild", &a.transform()).AddComponent<Tagged>();
    a.AddComponent<Tagged>().value = 1;
    c.AddComponent<Tagged>().value = 3;
    c.SetActive(false);

    auto tagged = Extensions::GetAllChildren<Tagged>(parent.transform());
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged[0]->value, 1);
    // The result keeps a null for a child without the component, so an index here matches the
    // child's index.
    EXPECT_EQ(tagged[1], nullptr);   // b has none
    EXPECT_EQ(tagged[2]->value, 3);  // inactive children count too
    EXPECT_EQ(Extensions::GetAllChildren(parent.transform()),
              (std::vector<engine::Transform*>{&a.transform(), &b.transform(), &c.transform()}));
}

TEST_F(ExtensionsScene, ClearDestroysTheChildrenAtTheEndOfTheFrame) {
    auto& parent = e->CreateObject("parent");
    // The Ref turns false once its object is destroyed, so it can still be asked after the frame.
    engine::Ref<engine::GameObject> child = &e->CreateObject("child", &parent.transform());
    e->CreateObject("other", &parent.transform());
    Extensions::Clear(parent.transform());
    EXPECT_TRUE(child);  // still there until the frame ends
    Frame();
    EXPECT_FALSE(child);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(ExtensionsScene, ClearImmediateDestroysAtOnce) {
    auto& parent = e->CreateObject("parent");
    for (int i = 0; i < 3; ++i) e->CreateObject("child", &parent.transform());
    // Three children, so a loop that skips some while they are being removed would leave a count
    // above 0.
    Extensions::ClearImmediate(parent.transform());
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(ExtensionsScene, SizesComeFromTheRendererBoxes) {
    auto& root = e->CreateObject("root");
    auto& child = e->CreateObject("child", &root.transform());
    // Without a renderer both sizes are zero.
    EXPECT_EQ(Extensions::GetSize(root), engine::Vector3{});
    EXPECT_EQ(Extensions::GetTotalSize(root), engine::Vector3{});
    // Boxes are given as centre and size. The root covers x from -1 to 1 and the child x from 3 to
    // 5, so together they span -1 to 5, which is 6. In y and z the child lies within the root's 2.
    root.AddComponent<BoxRenderer>().box = engine::Bounds({0, 0, 0}, {2, 2, 2});
    child.AddComponent<BoxRenderer>().box = engine::Bounds({4, 0, 0}, {2, 1, 1});
    EXPECT_EQ(Extensions::GetSize(root), (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(Extensions::GetTotalSize(root), (engine::Vector3{6, 2, 2}));
}

}  // namespace
