// The coin burst: its take-off schedule, the heap it scatters, the coins'
// flight to the money counter, and that it leaves nothing behind, however
// it is asked and whatever the screen lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "orders/coin_animation_events.h"
#include "orders/coins_spawner.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/ui.h"

namespace {

using engine::AnimatedProperty;
using engine::GameObject;
using engine::Vector2;
using orders::CoinAnimationEvents;
using orders::CoinsSpawner;

constexpr float kFlightSeconds = 0.5f;
constexpr Vector2 kCounterAt{0, 560};  // canvas units from the centre: near the top

std::shared_ptr<engine::AnimatorController> CoinController(bool withEvents) {
    auto fly = std::make_shared<engine::AnimationClip>();
    fly->name = "Fly";
    fly->length = kFlightSeconds;
    fly->Add("Coin", AnimatedProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 1, kFlightSeconds, 0.7f));
    if (withEvents) {
        fly->AddEvent(0, CoinAnimationEvents::FlightStartEvent);
        fly->AddEvent(kFlightSeconds, CoinAnimationEvents::FlightEndEvent);
    }
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter(CoinsSpawner::FlyTrigger, engine::AnimatorParameterType::Trigger);
    c->AddState("Heap");
    c->AddState("Fly", fly);
    c->AddTriggerTransition(CoinsSpawner::FlyTrigger, "Fly");
    return c;
}

class CoinBurstTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Logger::ClearRecords();
        engine::Random::Shared().Seed(engine::Random::kDefaultSeed);
        e = std::make_unique<engine::Engine>();
        finished = 0;
        Build();
    }
    void TearDown() override {
        e.reset();
        engine::ProcessState::ResetAll();
    }
    // A fresh screen for the next row of a table.
    void Again() {
        TearDown();
        SetUp();
    }

    GameObject& UI(const char* name, engine::Transform* parent, Vector2 at = {}, Vector2 size = {0, 0}) {
        GameObject& o = e->CreateObject(name, parent);
        auto& rt = o.AddComponent<ui::RectTransform>();
        rt.sizeDelta = size;
        rt.anchoredPosition = at;
        return o;
    }

    // A canvas with the money counter at the top, the heap's point below the
    // centre, a coin template like the screen's, fireworks, and the spawner
    // (inactive, as on the game screen).
    void Build() {
        GameObject& canvas = e->CreateObject("GameUI");
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::RectTransform>();
        counter = &UI("Counter", &canvas.transform(), kCounterAt, {58, 58});
        GameObject& heap = UI("Heap", &canvas.transform(), {0, -40});

        coin = &e->CreateTemplate("BurstCoin");
        coin->AddComponent<ui::RectTransform>().sizeDelta = {0, 0};
        coin->AddComponent<engine::Animator>().controller = CoinController(true);
        coin->AddComponent<CoinAnimationEvents>();
        UI("Coin", &coin->transform(), {}, {76, 76});

        GameObject& fireworks = e->CreateObject("Fireworks");
        auto& ps = fireworks.AddComponent<engine::ParticleSystem>();
        ps.playOnAwake = false;
        ps.looping = false;
        ps.duration = 1;
        ps.rateOverTime = 0;
        ps.bursts = {engine::ParticleBurst{}};

        GameObject& burst = UI("CoinBurst", &canvas.transform());
        burst.SetActive(false);
        spawner = &burst.AddComponent<CoinsSpawner>();
        spawner->spawnObject = &heap.transform();
        spawner->coinPrefab = coin;
        spawner->fireworksPS = &ps;
        spawner->coinsCount = 20;
        spawner->scaleRange = {0.8f, 1.2f};
        spawner->rotationRange = {-15, 15};
        spawner->xRange = {-150, 150};
        spawner->yRange = {-80, 100};
        spawner->flightTarget = &counter->transform();
    }

    void Play() {
        spawner->Play([this] { ++finished; });
    }
    // Frames of `dt` until the burst is over (or `limit` seconds passed).
    void RunToEnd(float dt = 0.01f, float limit = 6) {
        for (float t = 0; spawner->playing() && t < limit; t += dt) e->Step(dt);
    }
    int HeapChildren() const { return spawner->spawnObject->childCount(); }
    static Vector2 ScreenOf(const engine::Animator& coin) {
        return coin.transform().Find("Coin")->gameObject().GetComponent<ui::RectTransform>()->screenPosition();
    }
    Vector2 CounterOnScreen() const { return counter->GetComponent<ui::RectTransform>()->screenPosition(); }
    int Logged(engine::LogLevel level, const char* text) const { return engine::Logger::Count(level, text); }

    std::unique_ptr<engine::Engine> e;
    GameObject* counter = nullptr;
    GameObject* coin = nullptr;
    CoinsSpawner* spawner = nullptr;
    int finished = 0;
};

TEST(CoinBurstSchedule, TakeOffTimes) {
    struct Row {
        int index;
        float start, delay, expected;
    };
    const Row rows[] = {
        {0, 0.75f, 0.01f, 0.76f},   // the first waits one delay after the pause
        {19, 0.75f, 0.01f, 0.95f},  // the last of twenty
        {4, 0.5f, 0.1f, 1.0f},
        {0, 0, 0, 0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(CoinsSpawner::TakeOffTime(r.index, r.start, r.delay), r.expected, 1e-5f) << r.index;
}

// With 20 coins the last takes off 0.95 s after spawning, whatever the frame
// length (at most one frame late), and the coins leave in spawn order.
TEST_F(CoinBurstTest, TwentyCoinsTakeOffOnScheduleAtAnyFrameRate) {
    for (float dt : {0.01f, 1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        Again();
        Play();
        double spawnedAt = -1;
        std::map<const engine::Animator*, double> tookOff;
        std::vector<const engine::Animator*> order;
        for (int frame = 0; frame < 400 && spawner->playing(); ++frame) {
            e->Step(dt);
            if (spawnedAt < 0 && !spawner->coins().empty()) spawnedAt = e->time();
            for (const auto& c : spawner->coins()) {
                if (!c || tookOff.count(c.get())) continue;
                if (c->GetCurrentAnimatorStateInfo().IsName("Fly")) {
                    tookOff[c.get()] = e->time();
                    order.push_back(c.get());
                }
            }
        }
        ASSERT_GE(spawnedAt, 0);
        ASSERT_EQ(tookOff.size(), 20u);
        double first = 1e9, last = 0;
        for (const auto& [c, t] : tookOff) {
            first = std::min(first, t - spawnedAt);
            last = std::max(last, t - spawnedAt);
        }
        EXPECT_GE(first, 0.76 - 1e-3);
        EXPECT_LE(first, 0.76 + dt + 1e-3);
        EXPECT_GE(last, 0.95 - 1e-3);
        EXPECT_LE(last, 0.95 + dt + 1e-3);
        for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LE(tookOff[order[i - 1]], tookOff[order[i]]);
    }
}

// The fireworks go off first; the heap follows after FireworksLead, scaled,
// turned and scattered within the ranges, spinning about each coin's up axis.
TEST_F(CoinBurstTest, FireworksThenASpinningHeapWithinTheRanges) {
    Play();
    e->Step(0.01f);
    EXPECT_TRUE(spawner->fireworksPS->gameObject().activeSelf());
    EXPECT_TRUE(spawner->fireworksPS->isPlaying());
    EXPECT_TRUE(spawner->coins().empty());
    while (spawner->coins().empty()) e->Step(0.01f);
    ASSERT_EQ(spawner->coins().size(), 20u);
    EXPECT_EQ(HeapChildren(), 20);
    for (const auto& c : spawner->coins()) {
        const engine::Transform& t = c->transform();
        EXPECT_GE(t.localScale.x, 0.8f - 1e-4f);
        EXPECT_LE(t.localScale.x, 1.2f + 1e-4f);
        EXPECT_FLOAT_EQ(t.localScale.x, t.localScale.z);
        const Vector2 offset = t.Find("Coin")->gameObject().GetComponent<ui::RectTransform>()->anchoredPosition;
        EXPECT_GE(offset.x, -150.0f);
        EXPECT_LE(offset.x, 150.0f);
        EXPECT_GE(offset.y, -80.0f);
        EXPECT_LE(offset.y, 100.0f);
    }
    const engine::Transform& first = spawner->coins().front()->transform();
    const engine::Vector3 up = first.up(), forward = first.forward();
    e->Step(0.01f);
    // 5 degrees a frame of 0.01 s about the coin's own up axis.
    EXPECT_NEAR(engine::Vector3::Distance(first.up(), up), 0.0f, 1e-4f);
    const float degrees = std::acos(std::clamp(engine::Vector3::Dot(first.forward(), forward), -1.0f, 1.0f)) * 57.29578f;
    EXPECT_NEAR(degrees, 5.0f, 0.05f);
}

// Every coin lands on the counter, wherever the layout put it, and is gone
// afterwards; the burst ends once the last has landed.
TEST_F(CoinBurstTest, CoinsLandOnTheCounterAndTheBurstCleansUp) {
    Play();
    std::map<const engine::Animator*, Vector2> lastSeen;
    while (spawner->playing()) {
        e->Step(0.01f);
        for (const auto& c : spawner->coins())
            if (c) lastSeen[c.get()] = ScreenOf(*c);
        ASSERT_LT(e->time(), 5.0f);
    }
    ASSERT_EQ(lastSeen.size(), 20u);
    for (const auto& [c, at] : lastSeen) EXPECT_LT(Vector2::Distance(at, CounterOnScreen()), 8.0f);
    e->Step(0.01f);
    EXPECT_EQ(HeapChildren(), 0);
    EXPECT_TRUE(spawner->coins().empty());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "CoinsSpawner"), 0);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "CoinsSpawner"), 0);
    // The whole burst: fireworks lead, last take-off, flight.
    EXPECT_NEAR(e->time(), CoinsSpawner::FireworksLead + 0.95f + kFlightSeconds, 0.05f);
}

// The counter hears of every landing: the count of coins landed rises one
// report at a time from the first landing to all of them, reported before
// the burst's continuation runs; a burst without coins reports (0, 0).
TEST_F(CoinBurstTest, EachLandingIsReportedUpToTheWholeBurst) {
    struct Report {
        int landed, coins, finishedThen;
    };
    for (int coins : {20, 0}) {
        Again();
        spawner->coinsCount = coins;
        std::vector<Report> reports;
        spawner->onCoinLanded.Subscribe([&](int landed, int total) { reports.push_back({landed, total, finished}); });
        Play();
        RunToEnd();
        ASSERT_EQ(finished, 1);
        ASSERT_FALSE(reports.empty()) << coins << " coins";
        EXPECT_EQ(reports.back().landed, coins);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].coins, coins);
            EXPECT_EQ(reports[i].finishedThen, 0) << "reported after the continuation";
            if (i > 0) {
                EXPECT_GT(reports[i].landed, reports[i - 1].landed);
            }
        }
        if (coins > 0) {
            EXPECT_GT(reports.size(), 3u) << "the coins land one after another, not all at the end";
        }
    }
}

// A second request while a burst plays starts no second burst; both
// continuations run once at its end. A later request plays a fresh burst.
TEST_F(CoinBurstTest, PlayingTwiceJoinsTheRunningBurst) {
    Play();
    e->Step(0.01f);
    Play();
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "already playing"), 1);
    int most = 0;
    while (spawner->playing()) {
        e->Step(0.01f);
        most = std::max(most, HeapChildren());
    }
    EXPECT_EQ(most, 20);
    EXPECT_EQ(finished, 2);

    Play();  // the object has started already: the burst begins at once
    EXPECT_TRUE(spawner->playing());
    RunToEnd();
    EXPECT_EQ(finished, 3);
    e->Step(0.01f);
    EXPECT_EQ(HeapChildren(), 0);
}

// What the screen may lack or get wrong: the burst says so and still ends,
// so the game goes on.
TEST_F(CoinBurstTest, MissingPiecesAreLoggedAndTheBurstStillEnds) {
    struct Case {
        const char* name;
        void (*spoil)(CoinBurstTest&);
        engine::LogLevel level;
        const char* logged;
    };
    const Case cases[] = {
        {"no money counter", [](CoinBurstTest& t) { t.spawner->flightTarget = nullptr; }, engine::LogLevel::Warning,
         "no money counter"},
        {"no coin template", [](CoinBurstTest& t) { t.spawner->coinPrefab = nullptr; }, engine::LogLevel::Error,
         "no coin template"},
        {"coin without animator",
         [](CoinBurstTest& t) { t.e->DestroyImmediate(*t.coin->GetComponent<engine::Animator>()); },
         engine::LogLevel::Error, "has no animator"},
        {"flight that never lands",
         [](CoinBurstTest& t) { t.coin->GetComponent<engine::Animator>()->controller = CoinController(false); },
         engine::LogLevel::Warning, "never landed"},
        {"no fireworks", [](CoinBurstTest& t) { t.spawner->fireworksPS = nullptr; }, engine::LogLevel::Warning,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        c.spoil(*this);
        Play();
        RunToEnd(0.01f, 8);
        EXPECT_FALSE(spawner->playing());
        EXPECT_EQ(finished, 1);
        e->Step(0.01f);
        EXPECT_EQ(HeapChildren(), 0);
        if (c.logged) {
            EXPECT_EQ(Logged(c.level, c.logged), 1);
        }
    }
}

TEST_F(CoinBurstTest, NoCoinsPlaysOnlyTheFireworks) {
    spawner->coinsCount = 0;
    Play();
    RunToEnd();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(spawner->fireworksPS->gameObject().activeSelf());
    EXPECT_NEAR(e->time(), CoinsSpawner::FireworksLead, 0.02f);
}

// Hiding the burst mid-flight (its screen going away) removes its coins and
// drops the continuation: nothing of it outlives its object.
TEST_F(CoinBurstTest, HiddenMidBurstLeavesNothingBehind) {
    Play();
    for (int i = 0; i < 90; ++i) e->Step(0.01f);  // some coins are flying
    ASSERT_GT(HeapChildren(), 0);
    spawner->gameObject().SetActive(false);
    e->Step(0.01f);
    EXPECT_EQ(HeapChildren(), 0);
    EXPECT_FALSE(spawner->playing());
    for (int i = 0; i < 200; ++i) e->Step(0.01f);
    EXPECT_EQ(finished, 0);
}

// The heap's draws come from the burst's own source: the game's shared
// sequence is the same with or without a burst.
TEST_F(CoinBurstTest, TheGamesRandomSequenceIsUntouched) {
    engine::Random fresh(engine::Random::kDefaultSeed);
    const float expected = fresh.Value();
    Play();
    RunToEnd();
    EXPECT_EQ(engine::Random::Shared().Value(), expected);
}

}  // namespace
