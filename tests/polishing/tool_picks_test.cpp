#include "polishing/tool_picks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using polishing::PickTools;
using polishing::ToolOffers;

const std::vector<int> kFourTools{0, 1, 2, 3};

bool Owns(const std::vector<int>& owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

ToolOffers Pick(const std::vector<int>& all, const std::vector<int>& owned, int current, unsigned seed) {
    engine::Random random(seed);
    return PickTools(all, owned, current, random);
}

TEST(ToolPicks, NewPlayerGetsTheTwoMiddleToolsBehindAdsAndTheLastOne) {
    std::set<int> second;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const ToolOffers o = Pick(kFourTools, {0}, 0, seed);
        EXPECT_EQ(o[0].toolId, 0);
        EXPECT_FALSE(o[0].behindAd);
        ASSERT_TRUE(o[1].toolId == 1 || o[1].toolId == 2) << o[1].toolId;
        EXPECT_EQ(o[2].toolId, 3 - o[1].toolId) << "the other middle tool";
        EXPECT_EQ(o[3].toolId, 3);
        for (int i : {1, 2, 3}) EXPECT_TRUE(o[i].behindAd) << i;
        second.insert(o[1].toolId);
    }
    EXPECT_EQ(second, (std::set<int>{1, 2})) << "the second item is drawn at random";
}

TEST(ToolPicks, OwnerOfEveryToolGetsTwoFreeOwnedToolsAndStillAnAdForTheLast) {
    std::set<int> drawn;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const ToolOffers o = Pick(kFourTools, kFourTools, 1, seed);
        EXPECT_EQ(o[0].toolId, 1);
        for (int i : {1, 2}) {
            EXPECT_FALSE(o[i].behindAd) << i;
            EXPECT_NE(o[i].toolId, 1) << i;
            drawn.insert(o[i].toolId);
        }
        EXPECT_EQ(o[3].toolId, 3);
        EXPECT_TRUE(o[3].behindAd);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 2, 3}));
}

// Every owned set of four tools (tool 0 always owned), every owned current
// tool, many seeds: the second and third items never show the same tool nor
// the current one; an owned tool is free, a closed one behind an ad; the
// fourth item lends the last tool.
TEST(ToolPicks, SecondAndThirdItemsAreNeverTheSameTool) {
    for (int mask = 1; mask < 16; mask += 2) {
        std::vector<int> owned;
        for (int id = 0; id < 4; ++id)
            if (mask & (1 << id)) owned.push_back(id);
        for (int current : owned)
            for (unsigned seed = 1; seed <= 60; ++seed) {
                SCOPED_TRACE("mask " + std::to_string(mask) + " current " + std::to_string(current) + " seed " +
                             std::to_string(seed));
                const ToolOffers o = Pick(kFourTools, owned, current, seed);
                EXPECT_EQ(o[0].toolId, current);
                ASSERT_GE(o[1].toolId, 0);
                ASSERT_GE(o[2].toolId, 0);
                EXPECT_NE(o[1].toolId, o[2].toolId);
                for (int i : {1, 2}) {
                    EXPECT_NE(o[i].toolId, current);
                    EXPECT_EQ(o[i].behindAd, !Owns(owned, o[i].toolId)) << "item " << i + 1;
                }
                EXPECT_EQ(o[3].toolId, 3);
                EXPECT_TRUE(o[3].behindAd);
            }
    }
}

struct PickCase {
    const char* name;
    std::vector<int> all, owned;
    int current;
    // Expected tool per item (-1: nothing offered) and whether it is behind an ad.
    std::vector<int> tools;
    std::vector<bool> ads;
};

class ToolPickCases : public ::testing::TestWithParam<PickCase> {};

TEST_P(ToolPickCases, OfferTheseTools) {
    const PickCase& c = GetParam();
    const ToolOffers o = Pick(c.all, c.owned, c.current, 7);
    for (int i = 0; i < polishing::ToolOfferCount; ++i) {
        EXPECT_EQ(o[i].toolId, c.tools[i]) << "item " << i + 1;
        if (c.tools[i] >= 0) {
            EXPECT_EQ(o[i].behindAd, c.ads[i]) << "item " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, ToolPickCases,
    ::testing::Values(
        // The last tool owned: it is the free second item and the fourth repeats it.
        PickCase{"last_tool_owned", kFourTools, {0, 3}, 0, {0, 3, 1, 3}, {false, false, true, true}},
        // Only the last tool is closed in a two-tool catalogue: the second item
        // lends it and the fourth repeats it; the third has nothing left.
        PickCase{"two_tools", {0, 1}, {0}, 0, {0, 1, -1, 1}, {false, true, false, true}},
        PickCase{"three_tools_new_player", {0, 1, 2}, {0}, 0, {0, 1, -1, 2}, {false, true, false, true}},
        PickCase{"one_tool", {0}, {0}, 0, {0, -1, -1, 0}, {false, false, false, true}},
        PickCase{"empty_catalogue", {}, {0}, 0, {-1, -1, -1, -1}, {false, false, false, false}},
        // A stored current tool outside the catalogue falls back to the first tool.
        PickCase{"current_outside_catalogue", kFourTools, {0, 1}, 9, {0, 1, 2, 3}, {false, false, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
