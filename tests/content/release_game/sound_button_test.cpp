// The sound switch beside the vibration button: it shows the stored
// "sounds_enabled" and flips it, and a new screen shows what was stored.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "player/storage.h"
#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

TEST_F(ReleaseGameTest, TheSoundButtonShowsAndFlipsTheStoredSwitch) {
    Load();
    auto icon = [&] { return E().Find("GameUI/TopBar/SoundButton/Icon")->GetComponent<ui::Image>()->sprite->name; };
    ASSERT_TRUE(Storage::SoundsEnabled());
    EXPECT_EQ(icon(), "SoundOn");
    ASSERT_TRUE(E().Find("GameUI/TopBar/SoundButton")->GetComponent<ui::Button>()->Press());
    EXPECT_FALSE(Storage::SoundsEnabled());
    EXPECT_EQ(icon(), "SoundOff");

    E().LoadScreen(content::kGameScreen);
    Step(2);
    EXPECT_EQ(icon(), "SoundOff");
    ASSERT_TRUE(E().Find("GameUI/TopBar/SoundButton")->GetComponent<ui::Button>()->Press());
    EXPECT_TRUE(Storage::SoundsEnabled());
    EXPECT_EQ(icon(), "SoundOn");
}

}  // namespace
}  // namespace release_game_test
