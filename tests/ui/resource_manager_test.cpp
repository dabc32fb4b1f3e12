/*
 * Checks that sprites handed to a ResourceManager are found by name in any letter case, and that
 * one manager stays the shared instance across screen loads. Make builds a manager around a given
 * sprite list, and the tests then look sprites up and count the log lines this leaves. Sprites are
 * compared by pointer, so a hit means the very object that was put in.
 */
#include "ui/resource_manager.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using BaseModule::ResourceManager;

std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

class ResourceManagerTest : public WithEngine {
protected:
    ResourceManager& Make(std::vector<std::shared_ptr<engine::Sprite>> sprites) {
        // The build scope lasts until Make returns, so the sprite list is filled before the new
        // component is started.
        auto scope = e->BeginBuild();
        auto& manager = e->CreateObject("Resources").AddComponent<ResourceManager>();
        manager.spites = std::move(sprites);
        return manager;
    }
};

TEST_F(ResourceManagerTest, FindsSpritesWhateverTheLetterCase) {
    auto gem = NamedSprite("Gem_Ruby");
    // The null entry stands for an empty slot in the list: it must be skipped without harming the
    // lookups or logging a warning.
    ResourceManager& manager = Make({gem, NamedSprite("coin"), nullptr});
    ASSERT_EQ(ResourceManager::Instance.get(), &manager);
    for (const char* name : {"Gem_Ruby", "gem_ruby", "GEM_RUBY"}) EXPECT_EQ(manager.GetSprite(name), gem) << name;
    EXPECT_EQ(Logged(engine::LogLevel::Warning, ""), 0);
}

TEST_F(ResourceManagerTest, MissingSpriteWarnsWithTheLowerCasedName) {
    ResourceManager& manager = Make({NamedSprite("coin")});
    EXPECT_EQ(manager.GetSprite("Diamond"), nullptr);
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "Can`t find sprite with key: diamond"), 1);
}

TEST_F(ResourceManagerTest, TwoSpritesWithOneNameAreASetupErrorAndTheFirstIsKept) {
    auto first = NamedSprite("Coin");
    // The names differ only in case, so both lower to "coin" and collide.
    ResourceManager& manager = Make({first, NamedSprite("COIN")});
    EXPECT_EQ(manager.GetSprite("coin"), first);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "\"coin\""), 1);
}

TEST_F(ResourceManagerTest, SurvivesScreenLoadsAndALaterDuplicateGoesAway) {
    e->RegisterScreen("Next", [](engine::Engine&) {});
    ResourceManager& first = Make({NamedSprite("coin")});
    e->LoadScreen("Next");
    Frame();
    ASSERT_TRUE(ResourceManager::Instance);
    EXPECT_EQ(ResourceManager::Instance.get(), &first);

    // A Ref turns false once its component is destroyed, which a plain reference could not show.
    engine::Ref<ResourceManager> second = &Make({NamedSprite("other")});
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(ResourceManager::Instance.get(), &first);
    EXPECT_NE(first.GetSprite("coin"), nullptr);
}

}  // namespace
