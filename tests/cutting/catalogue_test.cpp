// The contour catalogue and the player's owned contours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutting/stones_configs.h"
#include "cutting/user_stones.h"
#include "platform/platform.h"
#include "platform/engine.h"
#include "platform/fakes/recording_prefs.h"
#include "platform/prefs.h"
#include "player/user_data.h"

namespace {

using cutting::StonesConfigs;
using cutting::UserStones;
using Ids = std::vector<int>;

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        auto store = std::make_unique<engine::RecordingPreferences>();
        prefs = store.get();
        engine::Platform::Current().prefs = std::move(store);
        engine::Logger::ClearRecords();
    }
    void TearDown() override {
        engine.reset();
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = nullptr;
    }

    // A catalogue of `count` contours, each with its own sprites and values.
    StonesConfigs& MakeCatalogue(int count, const std::string& name = "Catalogue") {
        auto scope = engine->BeginBuild();
        auto& catalogue = engine->CreateObject(name).AddComponent<StonesConfigs>();
        for (int i = 0; i < count; ++i) {
            StonesConfigs::StoneConfig config;
            config.outerFigureName = "Shape " + std::to_string(i);
            config.contour = std::make_shared<engine::Sprite>();
            config.contourSmall = std::make_shared<engine::Sprite>();
            config.referenceVolumePercent = 1.0f + i;
            config.nextButtonVolumePercent = 2.0f + i;
            config.referenceCleanPercent = 90.0f - i;
            config.basicMesh = std::make_shared<engine::Mesh>("Basic " + std::to_string(i));
            config.stonePrefab = &engine->CreateTemplate("Stone " + std::to_string(i));
            catalogue.stonesConfig.push_back(config);
            catalogue.orderPreviews.push_back(std::make_shared<engine::Sprite>());
        }
        return catalogue;
    }

    std::string Stored() const { return prefs->GetString(UserStones::UserAvailableStones, "<absent>"); }

    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    engine::RecordingPreferences* prefs = nullptr;
};

// ---- owned contours over a catalogue of ten ----

struct OwnershipCase {
    std::string name;
    std::string stored;  // "<absent>": no key
    Ids unlocked, locked;
    int nearest;
};

class Ownership : public CatalogueTest, public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(Ownership, LockedListsSkipTheEliteContour) {
    MakeCatalogue(10);
    const OwnershipCase& c = GetParam();
    if (c.stored != "<absent>") prefs->SetString(UserStones::UserAvailableStones, c.stored);
    UserStones& stones = UserStones::Instance();
    EXPECT_EQ(stones.GetUnlockedContours(), c.unlocked);
    EXPECT_EQ(stones.GetLockedContours(), c.locked);
    EXPECT_EQ(stones.GetNearestLockedContour(), c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, Ownership,
    ::testing::Values(OwnershipCase{"DefaultOwnership", "<absent>", {0, 1, 2, 3, 4}, {5, 6, 7, 8}, 5},
                      OwnershipCase{"AllButEliteOwned", "8,0,1,2,3,4,5,6,7", {8, 0, 1, 2, 3, 4, 5, 6, 7}, {}, -1},
                      OwnershipCase{"EliteOwnedStillNotLocked", "0,9", {0, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, 1},
                      OwnershipCase{"UnlockOrderKept", "0,1,2,3,4,7,5", {0, 1, 2, 3, 4, 7, 5}, {6, 8}, 6},
                      OwnershipCase{"EmptyListOwnsNothing", "", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(CatalogueTest, UnlockingKeepsUnlockOrderAndLockedStaysAscending) {
    MakeCatalogue(10);
    UserStones& stones = UserStones::Instance();
    stones.AddStone(7);
    stones.AddStone(5);
    EXPECT_EQ(Stored(), "0,1,2,3,4,7,5");
    EXPECT_EQ(stones.GetUnlockedContours(), (Ids{0, 1, 2, 3, 4, 7, 5}));
    EXPECT_EQ(stones.GetLockedContours(), (Ids{6, 8}));
    EXPECT_EQ(stones.GetNearestLockedContour(), 6);
}

TEST_F(CatalogueTest, AddingAnOwnedContourChangesNothing) {
    MakeCatalogue(10);
    UserStones& stones = UserStones::Instance();
    stones.AddStone(6);
    const int writes = prefs->writes;
    stones.AddStone(6);
    stones.AddStone(0);
    EXPECT_EQ(Stored(), "0,1,2,3,4,6");
    EXPECT_EQ(prefs->writes, writes);
}

TEST_F(CatalogueTest, ClearingStonesGivesTheDefaultBack) {
    UserStones& stones = UserStones::Instance();
    stones.AddStone(8);
    stones.ClearStones();
    EXPECT_EQ(Stored(), "<absent>");
    EXPECT_EQ(stones.GetUnlockedContours(), (Ids{0, 1, 2, 3, 4}));
}

TEST_F(CatalogueTest, DamagedOwnedListKeepsTheReadableIds) {
    prefs->SetString(UserStones::UserAvailableStones, "0,x,2,,7");
    EXPECT_EQ(UserStones::Instance().GetUnlockedContours(), (Ids{0, 2, 7}));
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "user_stones"));
    EXPECT_EQ(Stored(), "0,x,2,,7") << "the stored text is left for the player's next write";
}

// ---- the catalogue ----

TEST_F(CatalogueTest, IdsBeforeTheCatalogueIsEnabledAreTheTenFallbackIds) {
    EXPECT_EQ(StonesConfigs::GetAllIds(), (Ids{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(StonesConfigs::GetLastId(), 9);
    // Created inactive: made, not yet enabled.
    auto& holder = engine->CreateObject("Holder");
    holder.SetActive(false);
    auto& catalogue = holder.AddComponent<StonesConfigs>();
    catalogue.stonesConfig.resize(3);
    EXPECT_EQ(StonesConfigs::GetAllIds().size(), 10u);
    holder.SetActive(true);
    EXPECT_EQ(StonesConfigs::GetAllIds(), (Ids{0, 1, 2}));
    EXPECT_EQ(StonesConfigs::GetLastId(), 2);
    // With three contours, only 0 and 1 can be locked.
    EXPECT_EQ(UserStones::Instance().GetLockedContours(), Ids{});
}

TEST_F(CatalogueTest, LookupsAnswerFromTheRecordOfTheId) {
    StonesConfigs& catalogue = MakeCatalogue(4);
    EXPECT_EQ(StonesConfigs::Instance.get(), &catalogue);
    EXPECT_EQ(StonesConfigs::GetConfigs().size(), 4u);
    EXPECT_EQ(StonesConfigs::GetConfig(2).outerFigureName, "Shape 2");
    EXPECT_FLOAT_EQ(StonesConfigs::GetReferenceCutVolume(2), 3.0f);
    EXPECT_FLOAT_EQ(StonesConfigs::GetCutNextButtonVolume(2), 4.0f);
    EXPECT_FLOAT_EQ(StonesConfigs::GetPolishCleanPercent(2), 88.0f);
    EXPECT_EQ(StonesConfigs::GetBasicMesh(3)->name, "Basic 3");
    EXPECT_EQ(StonesConfigs::GetStonePrefab(1)->name, "Stone 1");
    EXPECT_TRUE(StonesConfigs::GetStonePrefab(1)->isTemplate());
    EXPECT_EQ(StonesConfigs::GetSmallContour(1), catalogue.stonesConfig[1].contourSmall);
    EXPECT_EQ(StonesConfigs::GetNormalContour(1), catalogue.stonesConfig[1].contour);
    EXPECT_EQ(StonesConfigs::GetOrderPreviewSprite(3), catalogue.orderPreviews[3]);
    ASSERT_EQ(StonesConfigs::GetSmallCountours().size(), 4u);
    EXPECT_EQ(&StonesConfigs::GetSmallCountours(), &StonesConfigs::GetSmallCountours()) << "the cache itself";
    EXPECT_EQ(StonesConfigs::GetNormalCountours()[2], catalogue.stonesConfig[2].contour);
}

TEST_F(CatalogueTest, ConfigIsACopy) {
    MakeCatalogue(3);
    StonesConfigs::StoneConfig copy = StonesConfigs::GetConfig(1);
    copy.outerFigureName = "Changed";
    copy.referenceVolumePercent = 99;
    EXPECT_EQ(StonesConfigs::GetConfig(1).outerFigureName, "Shape 1");
    EXPECT_FLOAT_EQ(StonesConfigs::GetReferenceCutVolume(1), 2.0f);
    std::vector<StonesConfigs::StoneConfig> all = StonesConfigs::GetConfigs();
    all[0].outerFigureName = "Changed";
    EXPECT_EQ(StonesConfigs::GetConfig(0).outerFigureName, "Shape 0");
}

TEST_F(CatalogueTest, CachesAreRebuiltAtEachEnabling) {
    StonesConfigs& catalogue = MakeCatalogue(3);
    catalogue.stonesConfig.pop_back();
    EXPECT_EQ(StonesConfigs::GetAllIds().size(), 3u) << "not before the next enabling";
    catalogue.SetEnabled(false);
    catalogue.SetEnabled(true);
    EXPECT_EQ(StonesConfigs::GetAllIds(), (Ids{0, 1}));
    EXPECT_EQ(StonesConfigs::GetNormalCountours().size(), 2u);
}

TEST_F(CatalogueTest, FirstCatalogueStaysTheInstance) {
    StonesConfigs& first = MakeCatalogue(3, "First");
    MakeCatalogue(5, "Second");
    EXPECT_EQ(StonesConfigs::Instance.get(), &first);
    EXPECT_EQ(StonesConfigs::GetAllIds().size(), 3u);
    engine->DestroyImmediate(first.gameObject());
    EXPECT_FALSE(StonesConfigs::Instance);
    EXPECT_EQ(StonesConfigs::GetAllIds().size(), 10u);
}

TEST_F(CatalogueTest, UnknownIdsAreLoggedAndAnswerEmpty) {
    MakeCatalogue(3);
    struct Row {
        int id;
    };
    for (Row row : {Row{-1}, Row{3}, Row{100}}) {
        engine::Logger::ClearRecords();
        EXPECT_EQ(StonesConfigs::GetConfig(row.id).outerFigureName, "");
        EXPECT_EQ(StonesConfigs::GetStonePrefab(row.id), nullptr);
        EXPECT_EQ(StonesConfigs::GetNormalContour(row.id), nullptr);
        EXPECT_EQ(StonesConfigs::GetBasicMesh(row.id), nullptr);
        EXPECT_FLOAT_EQ(StonesConfigs::GetReferenceCutVolume(row.id), 0.0f);
        EXPECT_EQ(StonesConfigs::GetOrderPreviewSprite(row.id), nullptr);
        EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "StonesConfigs."), 6) << row.id;
    }
}

TEST_F(CatalogueTest, PlayerGemIndexCyclesOverTheCatalogue) {
    MakeCatalogue(4);  // stone indices 0..2; id 3 is the elite contour
    UserData& user = UserData::Instance();
    user.SetGemIndex(2);
    EXPECT_EQ(user.GetGemIndex(), 2);
    user.SetGemIndex(3);
    EXPECT_EQ(user.GetGemIndex(), 0);
    // Without a catalogue the ten fallback ids count again.
    engine.reset();
    user.SetGemIndex(8);
    EXPECT_EQ(user.GetGemIndex(), 8);
}

}  // namespace
