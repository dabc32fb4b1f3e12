// The ads manager: its single instance, the configuration, the block table
// the rotation gives, and how a show picks, skips and prefetches blocks.
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include "ads/ads_settings.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tests/ads/ads_fixture.h"

namespace ads_test {
namespace {

using AdsModule::AdsManager;
using AdsModule::AdsManagerLink;
using AdsModule::AdStatus;
using engine::LogLevel;
using Calls = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests their own suite name.
class AdsManagerTest : public AdsTest {};

TEST_F(AdsManagerTest, ShowBeforeTheRotationAnswersGetsNoLoadedBlocksAtOnce) {
    // Keeps the first request unanswered through all 12 frames of MakeManager, so the block table
    // is still empty when the show arrives.
    http->hold = true;
    AdsManager& manager = MakeManager();
    Answers answers;
    manager.ShowReward("Reward_A", answers.Callback());
    EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::NoLoadedBlocks}));
    EXPECT_EQ(Logged(LogLevel::Info, "AdManager ShowReward 1001"), 1);
    EXPECT_EQ(Logged(LogLevel::Warning, "AdManager No Loaded Blocks for rewarded"), 1);
    // The mediator already exists at this point, but without blocks it has not even received
    // Initilalize.
    EXPECT_EQ(MediatorOf(24)->calls, Calls{});
}

TEST_F(AdsManagerTest, TheRotationIsAskedForEveryPlacementInFileOrderOneAtATime) {
    http->hold = true;
    MakeManager({24}, 3);
    // An ASSERT, because the next line indexes the list. Three frames are enough to send a
    // request, so a second one here would mean they are sent in parallel.
    ASSERT_EQ(http->sent().size(), 1u);  // the next waits for this one
    EXPECT_EQ(http->sent()[0].url, RotationUrl(1001));
    http->hold = false;
    // Releasing the hold lets the first request finish, and the remaining two follow in turn
    // within these frames.
    Step(12);
    ASSERT_EQ(http->sent().size(), 3u);
    EXPECT_EQ(http->sent()[1].url, RotationUrl(1010));
    EXPECT_EQ(http->sent()[2].url, RotationUrl(1030));
    EXPECT_TRUE(http->sent()[0].headers.empty());
}

TEST_F(AdsManagerTest, ReadyRewardedBlockIsShownAfterSkippingTheUnreadyOneAndReportedOnce) {
    MakeHub();
    // Unit ids sort against their order, so the order is not the table's.
    AnswerRotation(1001, {{24, "rewarded", "z-first"}, {24, "rewarded", "a-second"}});
    AdsManager& manager = MakeManager();
    ScriptedMediator& mediator = *MediatorOf(24);
    mediator.ready = {"a-second"};
    // Drops the Initilalize line recorded during start-up, so that the comparison below covers the
    // show alone.
    mediator.calls.clear();
    recorder->Clear();

    Answers answers;
    manager.ShowReward("Reward_A", answers.Callback());
    // The walk follows the reply: z-first is asked and is not ready, which logs the one skip, then
    // a-second is ready and is shown. Sorted by unit id, a-second would have come first and
    // z-first would never have been asked.
    EXPECT_EQ(mediator.calls, (Calls{"HasReward z-first", "HasReward a-second", "ShowReward a-second"}));
    EXPECT_EQ(Logged(LogLevel::Warning, "AdManager skip block for rewarded"), 1);
    EXPECT_EQ(Reports("logAdClick("), 1) << ::testing::PrintToString(recorder->Summaries(true));
    // The report names the placement and the unit that was really shown, not the one skipped on
    // the way.
    EXPECT_EQ(Reports(R"(logAdClick(java.lang.Integer:1001,"","a-second")"), 1);

    // Readiness questions carry no callback, so the single entry is the one passed on by
    // ShowReward.
    ASSERT_EQ(mediator.callbacks.size(), 1u);
    mediator.callbacks[0](AdStatus::Ok);
    EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::Ok}));
}

TEST_F(AdsManagerTest, NoReadyBlockAsksEveryCandidateToPlayOnLoadInOrderWithTheSameCallback) {
    MakeHub();
    AnswerRotation(1001, {{24, "rewarded", "z-first"}, {24, "rewarded", "a-second"}});
    AnswerRotation(1010, {{24, "interstitial", "i-b"}, {24, "interstitial", "i-a"}});
    AdsManager& manager = MakeManager();
    ScriptedMediator& mediator = *MediatorOf(24);

    struct Case {
        const char* placement;
        // A member pointer lets the same checks run for rewarded and interstitial shows.
        void (AdsManager::*show)(const std::string&, AdsModule::AdCallback);
        Calls expected;
    };
    const Case cases[] = {
        {"Reward_A",
         &AdsManager::ShowReward,
         {"HasReward z-first", "HasReward a-second", "PrefetchReward z-first play",
          "PrefetchReward a-second play"}},
        {"Inter_B",
         &AdsManager::ShowInterstitial,
         {"HasInterstitial i-b", "HasInterstitial i-a", "PrefetchInterstitial i-b play",
          "PrefetchInterstitial i-a play"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // Both cases share one mediator, so its records are emptied each round. The stored
        // callbacks also point into that round's `answers`, which is gone by the next one.
        mediator.calls.clear();
        mediator.callbacks.clear();
        recorder->Clear();
        Answers answers;
        (manager.*c.show)(c.placement, answers.Callback());
        // `ready` is empty, so every question gets false. Both candidates are asked before the
        // first prefetch starts.
        EXPECT_EQ(mediator.calls, c.expected);
        // Nothing has been shown yet, so no click may be reported.
        EXPECT_EQ(Reports("logAdClick("), 0);
        EXPECT_TRUE(answers.got.empty());
        // Both candidates hold the caller's one callback.
        ASSERT_EQ(mediator.callbacks.size(), 2u);
        // Answering in reverse shows that each answer is passed straight on: the caller gets
        // Closed and then Ok, and the first answer does not silence the second.
        mediator.callbacks[1](AdStatus::Closed);
        mediator.callbacks[0](AdStatus::Ok);
        EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::Closed, AdStatus::Ok}));
    }
    // Checked after the loop because log records pile up over both cases; each ad type contributes
    // one line.
    EXPECT_EQ(Logged(LogLevel::Info, "AdManager no ad Block Founded for rewarded."), 1);
    EXPECT_EQ(Logged(LogLevel::Info, "AdManager no ad Block Founded for interstitial."), 1);
}

TEST_F(AdsManagerTest, BannerShowsTheFirstReadyBannerAndIsNeverPrefetched) {
    // r-3 is a rewarded block served for the banner placement. It never turns up in the calls
    // below, which shows that candidates are matched by type as well as by placement.
    AnswerRotation(1030, {{24, "banner", "b-1"}, {24, "banner", "b-2"}, {24, "rewarded", "r-3"}});
    AdsManager& manager = MakeManager();
    ScriptedMediator& mediator = *MediatorOf(24);

    mediator.calls.clear();
    manager.ShowBanner("Banner_C", {});
    // With nothing ready the show ends after the two questions, where a rewarded or interstitial
    // show would go on to prefetch.
    EXPECT_EQ(mediator.calls, (Calls{"HasBanner b-1", "HasBanner b-2"}));
    EXPECT_EQ(Logged(LogLevel::Info, "AdManager ShowBanner 1030"), 1);

    mediator.ready = {"b-2"};
    mediator.calls.clear();
    manager.ShowBanner("Banner_C", {});
    EXPECT_EQ(mediator.calls, (Calls{"HasBanner b-1", "HasBanner b-2", "ShowBanner b-2"}));
}

TEST_F(AdsManagerTest, DebugIosSwitchResolvesIosIdsWhileTheRotationAsksAndroidPlacements) {
    // This has to replace the default configuration before the manager starts. With these two
    // flags the app id becomes 12, the token "token-ios" and Reward_A resolves to 2001, while the
    // request still names 1001.
    WriteConfig(ConfigText(DefaultPlacements(), /*isDebug=*/true, /*useAndroidIds=*/false));
    AnswerRotation(1001, {{24, "rewarded", "r-1"}}, /*ios=*/true);
    AdsManager& manager = MakeManager();
    ASSERT_EQ(http->sent().size(), 3u);
    EXPECT_EQ(http->sent()[0].url,
              RotationUrl(1001, /*ios=*/true));  // iOS app id and token, Android placement
    EXPECT_EQ(manager.GetPlacementId("Reward_A"), 2001);
    EXPECT_EQ(manager.Config()->TessorAppId(), kIosAppId);
    EXPECT_EQ(MediatorOf(24)->configUnitId, "mopub-ios");

    // The block serves 1001, so the iOS id finds none.
    MediatorOf(24)->ready = {"r-1"};
    // The unit is ready, so NoLoadedBlocks can only come from the lookup: the show searches for
    // 2001 and the table holds 1001.
    Answers answers;
    manager.ShowReward("Reward_A", answers.Callback());
    EXPECT_EQ(Logged(LogLevel::Info, "AdManager ShowReward 2001"), 1);
    EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::NoLoadedBlocks}));
}

TEST_F(AdsManagerTest, EmptyPlacementListAsksNothingAndEveryNameIsNotFound) {
    // An empty list is still a valid configuration, so a mediator is made, but with no blocks it
    // is never initialised.
    WriteConfig(ConfigText({}));
    AdsManager& manager = MakeManager();
    EXPECT_TRUE(http->sent().empty());
    EXPECT_TRUE(manager.AdBlocks().empty());
    EXPECT_EQ(MediatorOf(24)->calls, Calls{});
    Answers answers;
    manager.ShowReward("Reward_A", answers.Callback());
    EXPECT_EQ(Logged(LogLevel::Error, "Reward_A placement not found in config"), 1);
    EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::NoLoadedBlocks}));
}

TEST_F(AdsManagerTest, FirstManagerIsTheInstanceKeptAcrossLoadsAndASecondIsDestroyed) {
    // Registers an empty screen, so that the load further down has somewhere to go.
    harness->AddScreens([](engine::Engine& e) { e.RegisterScreen("Next", [](engine::Engine&) {}); });
    AdsManager& first = MakeManager();
    // Both counts are taken before the second manager appears, to prove that it starts no rotation
    // and makes no mediators of its own.
    const std::size_t requests = http->sent().size();
    const int made = factoryCalls;

    // The result is dropped on purpose: this component is destroyed as a duplicate, so the
    // reference would be dangling.
    MakeManager();
    EXPECT_EQ(E().FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(AdsManager::Instance(), &first);
    EXPECT_EQ(AdsManagerLink::Instance(), &first);
    EXPECT_EQ(http->sent().size(), requests);
    EXPECT_EQ(factoryCalls, made);

    // A screen load normally clears the objects of the old screen; the same address afterwards
    // shows that the first manager was kept.
    harness->Load("Next");
    EXPECT_EQ(AdsManager::Instance(), &first);
    EXPECT_EQ(AdsManagerLink::Instance(), &first);
}

TEST_F(AdsManagerTest, UnknownPlacementNameOrNoConfigurationIsLoggedAndAnsweredNoLoadedBlocks) {
    struct Case {
        const char* name;
        const char* config;  // nullptr: no resource
        const char* placement;
        std::vector<std::pair<LogLevel, std::string>> logs;
    };
    // The cases hold a pointer into this string, so it must outlive them. The loop also compares
    // that pointer, not the text, to recognise the valid configuration.
    const std::string good = ConfigText(DefaultPlacements());
    // "reward_a" differs from the configured name only in case, so the first row shows that names
    // are matched exactly. The other rows break the configuration itself: absent, unparsable, and
    // an object where an array belongs.
    const Case cases[] = {
        {"unknown name",
         good.c_str(),
         "reward_a",
         {{LogLevel::Error, "reward_a placement not found in config"},
          {LogLevel::Warning, "Show reward: No reward_a in config."}}},
        {"no resource",
         nullptr,
         "Reward_A",
         {{LogLevel::Error, "Can`t load ad config. Check configuration"},
          {LogLevel::Error, "There is no loaded config"},
          {LogLevel::Warning, "Show reward: No Reward_A in config."}}},
        {"not JSON",
         "{placements",
         "Reward_A",
         {{LogLevel::Error, "Can`t load ad config. Check configuration"},
          {LogLevel::Error, "There is no loaded config"}}},
        {"wrong key type",
         R"({"placements": {"name": "Reward_A"}})",
         "Reward_A",
         {{LogLevel::Error, "Can`t load ad config. Check configuration"},
          {LogLevel::Error, "\"placements\" must be an array"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a manager that wakes afresh, not the instance left by the case before.
        // The HTTP client and the factory are therefore installed again below.
        harness->NewProcess();
        engine::Logger::ClearRecords();
        http = nullptr;
        auto client = std::make_unique<engine::FakeHttpClient>();
        http = client.get();
        engine::Platform::Current().http = std::move(client);
        // Unlike the factory from SetUp, this one accepts any provider id and does not add to
        // factoryCalls.
        AdsManager::MediatorFactory = [this](int id) -> std::unique_ptr<AdsModule::IAdsMediator> {
            auto m = std::make_unique<ScriptedMediator>(id, journal);
            mediators[id] = m.get();
            return m;
        };
        // Removes the pointers of the previous case, so that the emptiness check below speaks for
        // this case alone.
        mediators.clear();
        WriteConfig(c.config);
        AdsManager& manager = MakeManager();
        Answers answers;
        manager.ShowReward(c.placement, answers.Callback());
        manager.CancelReward(c.placement);
        manager.ShowInterstitial(c.placement, answers.Callback());
        manager.CancelInterstitial(c.placement);
        // At least once, not exactly once, because four calls are made and more than one may log
        // the same line.
        for (const auto& [level, text] : c.logs) EXPECT_GE(Logged(level, text), 1) << text;
        EXPECT_EQ(Logged(LogLevel::Warning, std::string("Cancel reward: No ") + c.placement + " in config."),
                  1);
        EXPECT_EQ(
            Logged(LogLevel::Warning, std::string("Show Interstitial: No ") + c.placement + " in config."),
            1);
        EXPECT_EQ(
            Logged(LogLevel::Warning, std::string("Cancel Interstitial: No ") + c.placement + " in config."),
            1);
        // One answer for each of the two shows; cancelling takes no callback and adds none.
        EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::NoLoadedBlocks, AdStatus::NoLoadedBlocks}));
        if (c.config != good.c_str()) {
            EXPECT_TRUE(http->sent().empty());  // no configuration: no rotation, no mediators
            EXPECT_TRUE(mediators.empty());
        } else {
            EXPECT_EQ(MediatorOf(24)->calls, Calls{});  // nothing reached the mediator
        }
    }
}

TEST_F(AdsManagerTest, RepeatedUnitIdAcrossPlacementsKeepsTheFirstAndNamesTheRepeat) {
    // Placement 1001 is asked first, so its "dup" enters the table and the one from 1010 is
    // dropped with an error. The three blocks served leave two entries.
    AnswerRotation(1001, {{24, "rewarded", "dup"}});
    AnswerRotation(1010, {{24, "interstitial", "dup"}, {24, "interstitial", "i-1"}});
    AdsManager& manager = MakeManager();
    ASSERT_EQ(manager.AdBlocks().size(), 2u);
    EXPECT_EQ(manager.AdBlocks().at("dup").PlacementId, 1001);
    EXPECT_EQ(Logged(LogLevel::Error, "dup (placement 1010)"), 1);
    // One call covers the blocks of both placements, so initialisation waits until the whole
    // rotation is done.
    EXPECT_EQ(MediatorOf(24)->calls, (Calls{"Initilalize dup,i-1"}));

    ScriptedMediator& mediator = *MediatorOf(24);
    // "dup" is ready as well, yet the interstitial show asks only for i-1, because the kept "dup"
    // belongs to placement 1001.
    mediator.ready = {"dup", "i-1"};
    mediator.calls.clear();
    manager.ShowInterstitial("Inter_B", {});
    EXPECT_EQ(mediator.calls, (Calls{"HasInterstitial i-1", "ShowInterstitial i-1"}));
}

TEST_F(AdsManagerTest, MediatorsAreInitialisedPerNetworkInOrderOfFirstAppearance) {
    // Provider 1 is allowed below but absent here, so the factory returns null for it.
    mediatorProviders = {24, 33};
    AnswerRotation(1001, {{33, "rewarded", "x-1"}, {24, "rewarded", "m-1"}, {33, "rewarded", "x-2"}});
    AnswerRotation(1010, {{1, "interstitial", "y-1"}, {24, "interstitial", "m-2"}});
    AdsManager& manager = MakeManager({24, 33, 1});
    // Provider 33 comes first because the first block served is its x-1, although 24 leads both
    // the allowed list and the numeric order. Provider 1 has no mediator and leaves no line.
    EXPECT_EQ(journal, (Calls{"Initilalize 33: x-1,x-2", "Initilalize 24: m-1,m-2"}));
    // Three blocks from 1001 and two from 1010: y-1 stays in the table even though nothing can
    // show it.
    EXPECT_EQ(manager.AdBlocks().size(), 5u);

    // A block of an allowed network without a mediator is passed over.
    MediatorOf(24)->ready = {"m-2"};
    Answers answers;
    manager.ShowInterstitial("Inter_B", answers.Callback());
    EXPECT_EQ(Logged(LogLevel::Warning, "Mediator with id: 1 not implemented yet!"), 1);
    EXPECT_EQ(MediatorOf(24)->calls.back(), "ShowInterstitial m-2");

    // Cancelling reaches every mediator.
    manager.CancelReward("Reward_A");
    // This overload takes the placement id directly, where the call above looks up a name.
    manager.CancelInterstitial(1010);
    for (int provider : {24, 33}) {
        const Calls& calls = MediatorOf(provider)->calls;
        // Only the last two calls are compared, because the earlier history differs: 24 was also
        // asked to show m-2.
        EXPECT_EQ(Calls(calls.end() - 2, calls.end()),
                  (Calls{"CancelReward 1001", "CancelInterstitial 1010"}));
    }
}

TEST_F(AdsManagerTest, CandidatesWithoutAnyMediatorAnswerNoLoadedBlocks) {
    AnswerRotation(1001, {{1, "rewarded", "y-1"}});
    AdsManager& manager = MakeManager({24, 1});
    Answers answers;
    // An unready block with a mediator would keep the caller waiting for a prefetch. Here no
    // mediator can take one, so the answer has to come at once.
    manager.ShowReward("Reward_A", answers.Callback());
    EXPECT_EQ(Logged(LogLevel::Warning, "Mediator with id: 1 not implemented yet!"), 1);
    EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::NoLoadedBlocks}));
}

TEST_F(AdsManagerTest, EmptyRotationHostTurnsTheAdsOff) {
    // Replaces the host from SetUp, and must come before MakeManager because the manager reads it
    // while starting.
    engine::Settings::Set(AdsModule::AdsSettings::TessorHost, "");
    AdsManager& manager = MakeManager();
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(Logged(LogLevel::Info, "No tessor_host setting"), 1);
    Answers answers;
    manager.ShowReward("Reward_A", answers.Callback());
    // The caller still gets an answer and is not left waiting.
    EXPECT_EQ(answers.got, (std::vector<AdStatus>{AdStatus::NoLoadedBlocks}));
}

TEST_F(AdsManagerTest, DefaultAllowedNetworkIsMoPubAndADefaultMediatorFactoryIsUsedWhenNoneIsSet) {
    // This temporary manager is built outside the engine, just to read the default of the field.
    EXPECT_EQ(AdsManager().AllowedAdsMediatorTypes, (std::vector<int>{24}));
    // Takes out the factory installed by SetUp; factoryCalls staying at 0 proves that it was not
    // reached.
    AdsManager::MediatorFactory = AdsManager::MediatorMaker{};
    AdsManager& manager = MakeManager();
    EXPECT_EQ(factoryCalls, 0);
    EXPECT_TRUE(manager.Config().has_value());
}

}  // namespace
}  // namespace ads_test
