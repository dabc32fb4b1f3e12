// Ownership of decorations: the nearest locked one with owned and reserved
// ones, the reserved key forgotten when only reserved ones are left,
// unlocking and turning down, the catalogue's lookups.
#include "orders/user_decors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/orders/orders_fixture.h"

namespace orders_test {
namespace {

using Ids = std::vector<int>;

// Reserved decorations are passed over only while another locked one exists. With 2 owned and 0,1
// reserved, the locked list is 3,4; with 0,1,3,4 all reserved, the reserved key is dropped and the
// same four ids are offered again, starting at 0.
TEST_F(OrdersTest, TheNearestLockedDecorationSkipsOwnedAndReservedOnes) {
    const struct {
        const char* name;
        const char* owned;
        const char* reserved;
        // The second value is the nearest locked decoration after leaving out the first, or -1
        // when there is no other.
        int nearest, next;
        Ids locked;
        // Also false in the rows that never write the key.
        bool reservedKeyKept;
    } cases[] = {
        {"a new player", "", "", 0, 1, {0, 1, 2, 3, 4}, false},
        {"0 and 1 reserved, 2 owned", "2", "0,1", 3, 4, {3, 4}, true},
        {"only reserved ones left: the refusals are forgotten", "2", "0,1,3,4", 0, 1, {0, 1, 3, 4}, false},
        {"one left", "0,1,2,3", "", 4, -1, {4}, false},
        {"one left, and it was turned down", "3,1,0,2", "4", 4, -1, {4}, false},
        {"everything owned", "4,3,2,1,0", "1", -1, -1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MakeDecors(5);
        Store().SetString(UserDecors::UserDecorsKey, c.owned);
        // Rows without reserved ids leave the key unwritten, so that HasKey tells a forgotten list
        // from one that never existed.
        if (*c.reserved) Store().SetString(UserDecors::ReservedDecorsKey, c.reserved);
        const UserDecors& decors = UserDecors::Instance();
        EXPECT_EQ(decors.GetNearestLockedDecor(), c.nearest);
        EXPECT_EQ(decors.GetNearestLockedDecorExceptProgress(), c.next);
        EXPECT_EQ(decors.GetLockedDecors(), c.locked);
        // Checked after the three reads because dropping the key is a side effect of reading, even
        // through a const reference.
        EXPECT_EQ(Store().HasKey(UserDecors::ReservedDecorsKey), c.reservedKeyKept);
    }
}

// Follows one player through refusing, unlocking, taking a refused decoration and unlocking an
// owned one, checking the stored lists and the announcements along the way.
TEST_F(OrdersTest, UnlockingMovesTheTargetOnAndIsAnnouncedOnce) {
    MakeDecors(5);
    UserDecors& decors = UserDecors::Instance();
    Ids announced;
    UserDecors::OnDecorUnlocked->Subscribe([&](int id) { announced.push_back(id); });

    decors.AddReservedDecor(3);
    // Refusing the same id twice must store it once.
    decors.AddReservedDecor(3);
    EXPECT_EQ(Store().GetString(UserDecors::ReservedDecorsKey), "3");

    decors.AddUnlockedDecor(0);
    EXPECT_EQ(decors.GetNearestLockedDecor(), 1);
    // 1 is the current target, so the one after it is 2; 3 is reserved and would be passed over as
    // well.
    EXPECT_EQ(decors.GetNearestLockedDecorExceptProgress(), 2);
    decors.AddUnlockedDecor(3);  // a turned-down one taken after all
    // Taking 3 moves it from the reserved list to the end of the owned one, so an id is not left
    // in both.
    EXPECT_EQ(Store().GetString(UserDecors::UserDecorsKey), "0,3");
    EXPECT_EQ(Store().GetString(UserDecors::ReservedDecorsKey), "");

    decors.AddUnlockedDecor(0);  // owned already: nothing changes
    EXPECT_EQ(Store().GetString(UserDecors::UserDecorsKey), "0,3");
    // Three unlock calls give two announcements, because the repeated 0 is not announced.
    EXPECT_EQ(announced, (Ids{0, 3}));
    EXPECT_EQ(decors.GetUnlockedDecors(), (Ids{0, 3})) << "in unlock order";
}

// The pieces of a stored list are read one by one: in "1,x,,3" the "x" and the empty piece are
// skipped, 1 and 3 still count as owned, and the nearest locked id is therefore 0.
TEST_F(OrdersTest, ADamagedIdListKeepsItsIdsAndIsLogged) {
    MakeDecors(5);
    Store().SetString(UserDecors::UserDecorsKey, "1,x,,3");
    // Clears earlier records, so the error found below must come from the reads in between.
    engine::Logger::ClearRecords();
    EXPECT_EQ(UserDecors::Instance().GetUnlockedDecors(), (Ids{1, 3}));
    EXPECT_EQ(UserDecors::Instance().GetNearestLockedDecor(), 0);
    // The message has to quote both the key and the whole stored text, not just the bad piece.
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "\"user_decors\" holds \"1,x,,3\""));
}

TEST_F(OrdersTest, TheCatalogueAnswersForIdsItDoesNotHave) {
    EXPECT_TRUE(DecorsConfigs::GetAllIds().empty()) << "no catalogue yet";
    EXPECT_EQ(UserDecors::Instance().GetNearestLockedDecor(), -1);

    // The reference is kept to compare the lookups with this catalogue's own entries, and to
    // destroy exactly this one at the end.
    DecorsConfigs& catalogue = MakeDecors(3);
    EXPECT_EQ(DecorsConfigs::GetAllIds(), (Ids{0, 1, 2}));
    EXPECT_EQ(DecorsConfigs::GetSprite(1), catalogue.decors[1].sprite);
    EXPECT_EQ(DecorsConfigs::GetSpriteForChests(2), catalogue.spritesForChests[2]);
    EXPECT_EQ(DecorsConfigs::GetPositionOnTable(2), (engine::Vector3{2, 0.1f, -0.5f}));
    EXPECT_EQ(DecorsConfigs::GetDropPopupScale(0), (engine::Vector3{2, 2, 1}));
    // The nearest ids on either side of the valid range 0 to 2. Sprites come back null and
    // positions zero, while the scale falls back to 1 on each axis instead of 0.
    for (int unknown : {-1, 3}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(DecorsConfigs::GetSprite(unknown), nullptr);
        EXPECT_EQ(DecorsConfigs::GetSpriteForChests(unknown), nullptr);
        EXPECT_EQ(DecorsConfigs::GetPositionOnTable(unknown), (engine::Vector3{0, 0, 0}));
        EXPECT_EQ(DecorsConfigs::GetDropPopupScale(unknown), (engine::Vector3{1, 1, 1}));
        EXPECT_EQ(DecorsConfigs::GetConfig(unknown).sprite, nullptr);
    }

    // A second catalogue does not replace the first; destroying the first
    // leaves none.
    MakeDecors(6);
    // Still 3 entries, not the 6 of the catalogue made just before.
    EXPECT_EQ(DecorsConfigs::GetAllIds().size(), 3u);
    E().DestroyImmediate(catalogue.gameObject());
    EXPECT_TRUE(DecorsConfigs::GetAllIds().empty());
}

}  // namespace
}  // namespace orders_test
