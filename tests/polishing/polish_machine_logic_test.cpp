/*
 * Checks how the tools catalogue decides which polishing tools the player owns, which closed tool
 * comes next, what it costs and which tool is active. Ownership is a bit mask and refusals are a
 * comma-separated id list, both kept in the preferences. Tests build a catalogue with Make, set or
 * read the stored keys through Store and compare them with the answers. Several operations are
 * static, so they meet the catalogue only through the preferences and process-wide state, which
 * the fixture renews around each test.
 */
#include "polishing/polish_machine_logic.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/engine.h"
#include "platform/memory_prefs.h"
#include "platform/prefs.h"

namespace {

using Ids = std::vector<int>;

class ToolsCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // The active tool is cached for the whole process; without this reset a tool cached by an
        // earlier test would win over the stored id.
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
        // Log checks search the collected records, so an error left by another test would satisfy
        // them.
        engine::Logger::ClearRecords();
        e = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine goes before the preferences, so the store still exists while its objects are
        // destroyed.
        e.reset();
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = nullptr;
    }

    // Gives each record an id equal to its list index, which the lookup tests rely on. Prefabs,
    // prices and silhouettes stay unset. The engine owns the component, so the reference is good
    // until TearDown.
    PolishMachineLogic& Make(int tools) {
        auto& logic = e->CreateObject("PolishMachineLogic").AddComponent<PolishMachineLogic>();
        for (int id = 0; id < tools; ++id) {
            PolishMachineStruct record;
            record.Id = id;
            record.Position = {static_cast<float>(id), 0, 0};
            logic.PolishMachinesList.push_back(record);
            logic.toolsSprites.push_back(std::make_shared<engine::Sprite>());
        }
        return logic;
    }

    static engine::IPreferences& Store() { return engine::Prefs(); }

    std::unique_ptr<engine::Engine> e;
};

TEST_F(ToolsCatalogue, FirstRunOwnsToolZeroAndStoresIt) {
    PolishMachineLogic& logic = Make(4);
    // Building the catalogue stores nothing; the first read of the owned set writes the default
    // mask, 1 (bit 0, tool 0).
    EXPECT_FALSE(Store().HasKey(PolishMachineLogic::OpenedMachinesIdsKey));
    EXPECT_EQ(logic.GetOpenedPolishMachinesList(), Ids{0});
    EXPECT_EQ(Store().GetInt(PolishMachineLogic::OpenedMachinesIdsKey), 1);
}

TEST_F(ToolsCatalogue, OwnedSetReadsOnlyTheLowEightBits) {
    PolishMachineLogic& logic = Make(4);
    // The low eight bits of 256 are all zero, which counts as owning nothing, so tool 0 is granted
    // and the mask is rewritten.
    Store().SetInt(PolishMachineLogic::OpenedMachinesIdsKey, 256);  // bit 8 only
    EXPECT_EQ(logic.GetOpenedPolishMachinesList(), Ids{0});
    EXPECT_EQ(Store().GetInt(PolishMachineLogic::OpenedMachinesIdsKey), 1);
    // 266 keeps 0b1010 in its low byte, giving tools 1 and 3. Tool 0 is not added, because the set
    // is not empty.
    Store().SetInt(PolishMachineLogic::OpenedMachinesIdsKey, 256 + 8 + 2);
    EXPECT_EQ(logic.GetOpenedPolishMachinesList(), (Ids{1, 3}));
}

// ---- the nearest closed tool ----

struct NearestCase {
    const char* name;
    int tools;
    // Bit n set means tool n is owned.
    int ownedMask;
    const char* reserved;        // stored "reserved_tools", nullptr: absent
    // -1 in this field and the next means there is no such tool.
    int nearest;                 // GetNearestClosedMachineId
    int afterNearest;            // GetNearestClosedMachineIdExceptProgress
    bool reservedForgotten;      // the nearest search deleted "reserved_tools"
};

class NearestClosed : public ToolsCatalogue, public ::testing::WithParamInterface<NearestCase> {
protected:
    PolishMachineLogic& Prepare(const NearestCase& c) {
        PolishMachineLogic& logic = Make(c.tools);
        Store().SetInt(PolishMachineLogic::OpenedMachinesIdsKey, c.ownedMask);
        // A null leaves the key absent, which the HasKey checks tell apart from a stored list.
        if (c.reserved) Store().SetString(PolishMachineLogic::ReservedToolsKey, c.reserved);
        return logic;
    }
};

TEST_P(NearestClosed, FollowsTheOwnedLastAndTurnedDownRules) {
    const NearestCase c = GetParam();
    PolishMachineLogic& logic = Prepare(c);
    // The search after the target never forgets refusals, so ask it first.
    EXPECT_EQ(logic.GetNearestClosedMachineIdExceptProgress(), c.afterNearest);
    EXPECT_EQ(Store().HasKey(PolishMachineLogic::ReservedToolsKey), c.reserved != nullptr);
    EXPECT_EQ(logic.GetNearestClosedMachineId(), c.nearest);
    EXPECT_EQ(Store().HasKey(PolishMachineLogic::ReservedToolsKey), c.reserved != nullptr && !c.reservedForgotten);
}

// In "all_refused" the closed tools are 1 to 4; dropping the last leaves 1, 2 and 3, all refused,
// so the list is deleted and 1 is nearest with 2 after it. A refused last tool is forgotten too,
// although the answer stays -1, whereas with everything owned the list is kept.
INSTANTIATE_TEST_SUITE_P(
    Rules, NearestClosed,
    ::testing::Values(
        // Tool 0 owned: 1 is the target, 2 comes after; the last (3) never.
        NearestCase{"new_player", 4, 0b0001, nullptr, 1, 2, false},
        // 3 is dropped first, so closed = [1], all of it turned down: the
        // refusals are forgotten and 1 is the target after all.
        NearestCase{"only_refused_left", 4, 0b0101, "1", 1, -1, true},
        NearestCase{"refused_skipped", 5, 0b0001, "1", 2, 3, false},
        NearestCase{"all_refused", 5, 0b0001, "1,2,3", 1, 2, true},
        NearestCase{"one_candidate_left", 4, 0b0001, "2", 1, -1, false},
        // Everything but the last owned: nothing to head for.
        NearestCase{"only_last_closed", 4, 0b0111, nullptr, -1, -1, false},
        NearestCase{"only_last_closed_refused", 4, 0b0111, "3", -1, -1, true},
        NearestCase{"everything_owned", 4, 0b1111, "2", -1, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- owning and turning down ----

TEST_F(ToolsCatalogue, OwningAToolTakesItOffTheReservedList) {
    PolishMachineLogic& logic = Make(5);
    PolishMachineLogic::AddReservedTool(2);
    PolishMachineLogic::AddReservedTool(4);
    // A repeated refusal adds no second entry, and the ids stay in the order they were added.
    PolishMachineLogic::AddReservedTool(2);
    EXPECT_EQ(Store().GetString(PolishMachineLogic::ReservedToolsKey), "2,4");

    PolishMachineLogic::AddMachineIdToUserOpened(2);
    EXPECT_EQ(logic.GetOpenedPolishMachinesList(), (Ids{0, 2}));
    EXPECT_EQ(PolishMachineLogic::GetReservedTools(), Ids{4});
    PolishMachineLogic::AddMachineIdToUserOpened(4);
    EXPECT_EQ(Store().GetString(PolishMachineLogic::ReservedToolsKey), "");
}

// Owning a tool twice must not carry into the next tool's bit; owning one
// before the set was ever read keeps tool 0 owned.
TEST_F(ToolsCatalogue, OwningIsIdempotentAndKeepsToolZero) {
    PolishMachineLogic& logic = Make(4);
    PolishMachineLogic::AddMachineIdToUserOpened(1);
    EXPECT_EQ(logic.GetOpenedPolishMachinesList(), (Ids{0, 1}));
    // The mask is already 0b11; adding 2 again would make 5, which reads as tools 0 and 2.
    PolishMachineLogic::AddMachineIdToUserOpened(1);
    EXPECT_EQ(logic.GetOpenedPolishMachinesList(), (Ids{0, 1}));
    // Id 8 lies outside the eight bits read back, so it is refused with an error and the mask
    // stays as it was.
    PolishMachineLogic::AddMachineIdToUserOpened(8);
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "cannot be owned"));
    EXPECT_EQ(logic.GetOpenedPolishMachinesList(), (Ids{0, 1}));
}

TEST_F(ToolsCatalogue, DamagedReservedListKeepsItsIdsAndSaysSo) {
    // The unreadable entry and the empty one are skipped, while the valid ids around them survive.
    Store().SetString(PolishMachineLogic::ReservedToolsKey, "1,x,,3");
    EXPECT_EQ(PolishMachineLogic::GetReservedTools(), (Ids{1, 3}));
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "reserved_tools"));
}

TEST_F(ToolsCatalogue, PriceFollowsTheOwnedCountUpToTheLastPrice) {
    PolishMachineLogic& logic = Make(8);
    logic.MachinePrices = {100, 200, 300};
    // The number of owned tools is the index into the prices: one owned gives index 1, 200; two
    // give 300; three or five run past the end and take the last price.
    for (auto [mask, price] : {std::pair{0b1, 200}, {0b11, 300}, {0b111, 300}, {0b11111, 300}}) {
        PolishMachineLogic::SaveOpenedMahinesIdsBitMask(mask);
        EXPECT_EQ(logic.GetCurMachinePrice(), price) << "mask " << mask;
    }
    logic.MachinePrices.clear();
    EXPECT_EQ(logic.GetCurMachinePrice(), 0);
}

// ---- records and the current tool ----

TEST_F(ToolsCatalogue, LookupsOutsideTheCatalogueFallBack) {
    PolishMachineLogic& logic = Make(3);
    // Addresses are compared because the lookup returns the record in the list itself, not a copy.
    EXPECT_EQ(&logic.GetMachineConfigById(2), &logic.PolishMachinesList[2]);
    EXPECT_EQ(&logic.GetMachineConfigById(-1), &logic.PolishMachinesList[0]);
    EXPECT_EQ(&logic.GetMachineConfigById(3), &logic.PolishMachinesList[0]);
    EXPECT_EQ(logic.GetAllIds(), (Ids{0, 1, 2}));
    EXPECT_NE(logic.GetToolSprite(2), nullptr);
    EXPECT_EQ(logic.GetToolSprite(3), nullptr);
    EXPECT_EQ(logic.GetToolSprite(-1), nullptr);
    // Make fills only the sprites, so even a valid id has no silhouette.
    EXPECT_EQ(logic.GetToolSihlouette(0), nullptr);

    // With no first record to fall back on, the lookup still returns a usable record, one without
    // a prefab.
    PolishMachineLogic& empty = Make(0);
    EXPECT_EQ(empty.GetMachineConfigById(0).MachinePrefab, nullptr);
}

TEST_F(ToolsCatalogue, ActiveToolIsReadOnceAndLentToolsAreNotSaved) {
    PolishMachineLogic& logic = Make(4);
    Store().SetInt(PolishMachineLogic::CurMachineIdKey, 2);
    // This first read caches 2 as the active tool; the later save of 1 changes only the store.
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 2);
    EXPECT_EQ(&logic.GetUserCurPolishMachineConfig(), &logic.PolishMachinesList[2]);

    PolishMachineLogic::SetUserCurPolishMachineId(1);
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 2);  // this level keeps its tool
    PolishMachineLogic::ActiveToolId = 3;                            // lent for the level
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 3);
    EXPECT_EQ(Store().GetInt(PolishMachineLogic::CurMachineIdKey), 1);

    engine::ProcessState::ResetAll();
    // -1 marks that no tool is cached yet.
    EXPECT_EQ(PolishMachineLogic::ActiveToolId, -1);
}

TEST_F(ToolsCatalogue, StartCachesTheToolAndRecordsToolZero) {
    Make(4);
    Store().SetInt(PolishMachineLogic::CurMachineIdKey, 1);
    // The first step runs the component's start, which does both the caching and the default
    // ownership write without any getter being called.
    e->Step(0.02f);
    EXPECT_EQ(PolishMachineLogic::ActiveToolId, 1);
    EXPECT_EQ(Store().GetInt(PolishMachineLogic::OpenedMachinesIdsKey), 1);
}

}  // namespace
