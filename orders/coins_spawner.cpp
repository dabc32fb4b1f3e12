/*
 * Runs a coin burst as one coroutine: Play queues a continuation and starts the burst, Begin
 * prepares it, and Burst goes through fireworks, spawning, timed take-offs and the wait for
 * landings. A landing is noticed by a coin's Ref in _coinsCache becoming empty, so spinning,
 * counting and the timeout all read that list. _playing admits one burst at a time, and Finish
 * clears it before the continuations run. OnDisable cuts a burst short without calling them.
 */
#include "orders/coins_spawner.h"

#include <utility>

#include "orders/coin_animation_events.h"
#include "orders/coin_placement.h"

namespace orders {

// ---- playing ----

void CoinsSpawner::Play(std::function<void()> then) {
    if (then) _then.push_back(std::move(then));
    if (_playing) {
        engine::LogWarning("CoinsSpawner: a burst is already playing; the new request waits for it");
        return;
    }
    _playing = true;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    if (!gameObject().activeInHierarchy()) {
        // Nothing can play under a hidden parent; the caller still goes on.
        engine::LogError("CoinsSpawner: the burst's object is under a hidden parent; no burst plays");
        // The continuations run inside this Play call, and onCoinLanded is not raised.
        Finish();
        return;
    }
    if (_started) Begin();  // otherwise the object's start begins it
}

void CoinsSpawner::Start() {
    _started = true;
    // Set here too, because an object that is active from the beginning plays its burst without a
    // Play call.
    _playing = true;
    Begin();
}

void CoinsSpawner::Begin() {
    // Each burst draws its own heap; the seed comes from the frame, never
    // from the game's shared source.
    _random.Seed(static_cast<std::uint32_t>(engine().frameCount()) * 2654435761u + 1u);
    if (fireworksPS) fireworksPS->gameObject().SetActive(false);
    if (!coinPrefab && coinsCount > 0) engine::LogError("CoinsSpawner: no coin template; only the fireworks play");
    if (!flightTarget && coinsCount > 0)
        engine::LogWarning("CoinsSpawner: no money counter to fly to; the coins take off where they are");
    StartCoroutine(Burst());
}

engine::Routine CoinsSpawner::Burst() {
    ShowFireworks();
    co_await engine::WaitForSeconds{FireworksLead};
    SpawnCoins();
    _landed = -1;
    _burstCoins = static_cast<int>(_coinsCache.size());
    const float spawned = engine().time();
    // A hair of slack so that float rounding of the schedule never costs a frame.
    constexpr float kSlack = 1e-4f;
    const int count = static_cast<int>(_coinsCache.size());
    // Several coins may leave in one frame: with delays of 0.75 and 0.01, a first check at 0.80 s
    // launches coins 0 to 4, whose times run from 0.76 to 0.80.
    for (int next = 0; next < count;) {
        co_await engine::NextFrame{};
        const float since = engine().time() - spawned;
        while (next < count && since + kSlack >= TakeOffTime(next, _startFlightDelay, flightDelay))
            Launch(_coinsCache[static_cast<std::size_t>(next++)]);
        ReportLandings(false);
    }
    const float lastTakeOff = engine().time();
    while (AnyCoinLeft()) {
        // Without this limit a coin that is never destroyed, for example because its landing event
        // is missing, would keep the continuations waiting for good.
        if (engine().time() - lastTakeOff > LandingTimeout) {
            engine::LogWarning("CoinsSpawner: coins that never landed are removed");
            RemoveCoins();
            break;
        }
        co_await engine::NextFrame{};
        ReportLandings(false);
    }
    // Comes before Finish so that listeners get the full count, even if stragglers were removed,
    // before a continuation runs.
    ReportLandings(true);
    Finish();
}

void CoinsSpawner::ShowFireworks() {
    if (!fireworksPS) return;
    fireworksPS->gameObject().SetActive(true);
    fireworksPS->Play();
}

// ---- the heap ----

void CoinsSpawner::SpawnCoins() {
    _coinsCache.clear();
    if (!coinPrefab) return;
    for (int i = 0; i < coinsCount; ++i)
        if (!SpawnCoin()) return;
}

bool CoinsSpawner::SpawnCoin() {
    engine::GameObject& coin = engine().Instantiate(*coinPrefab, spawnObject.get());
    engine::Animator* animator = coin.GetComponent<engine::Animator>();
    if (!animator) {
        engine::LogError("CoinsSpawner: the coin template has no animator; no coins are spawned");
        // The false result ends the loop in SpawnCoins, as further copies of the template would
        // lack an animator too.
        engine().Destroy(coin);
        return false;
    }
    engine::Transform& t = coin.transform();
    const float s = Draw(scaleRange);
    t.localScale = {s, s, s};
    const float ax = Draw(rotationRange), ay = Draw(rotationRange), az = Draw(rotationRange);
    t.SetLocalEulerAngles({ax, ay, az});
    if (engine::Transform* child = t.Find(CoinAnimationEvents::ChildName)) {
        const float x = Draw(xRange), y = Draw(yRange);
        SetLocalPlace(*child, {x, y, 0});
    }
    if (auto* events = coin.GetComponent<CoinAnimationEvents>()) events->SetFlightTarget(flightTarget.get());
    _coinsCache.emplace_back(animator);
    return true;
}

float CoinsSpawner::Draw(CoinCustomRange range) { return _random.Range(range.min, range.max); }

void CoinsSpawner::Launch(const engine::Ref<engine::Animator>& coin) {
    if (coin) coin->SetTrigger(FlyTrigger);
}

// ---- every frame ----

void CoinsSpawner::Update() {
    // Scaled by the frame time: a frame of 0.02 s turns each coin by 10 degrees.
    const float degrees = engine().deltaTime() * SpinSpeed;
    for (const engine::Ref<engine::Animator>& coin : _coinsCache) {
        if (!coin) continue;  // landed and gone
        engine::Transform& t = coin->transform();
        t.Rotate(t.up(), degrees, engine::Space::World);
    }
}

// ---- the end ----

void CoinsSpawner::ReportLandings(bool over) {
    const int count = _burstCoins;
    int landed = count;
    if (!over) {
        landed = 0;
        for (const engine::Ref<engine::Animator>& coin : _coinsCache)
            if (!coin) ++landed;
    }
    // Coins that land in the same frame give one event with the new total. A count of 0 is held
    // back until the end, where a burst without coins still raises (0, 0) because _landed starts
    // at -1.
    if (landed == _landed || (landed == 0 && !over)) return;
    _landed = landed;
    onCoinLanded.Invoke(landed, count);
}

bool CoinsSpawner::AnyCoinLeft() const {
    for (const engine::Ref<engine::Animator>& coin : _coinsCache)
        if (coin) return true;
    return false;
}

void CoinsSpawner::RemoveCoins() {
    for (const engine::Ref<engine::Animator>& coin : _coinsCache)
        if (coin) engine().Destroy(coin->gameObject());
    _coinsCache.clear();
}

void CoinsSpawner::Finish() {
    _coinsCache.clear();
    _playing = false;
    // The list is moved out and _playing cleared first, so a continuation may call Play again: its
    // request goes into the emptied member and does not disturb this loop.
    std::vector<std::function<void()>> then = std::move(_then);
    _then.clear();
    for (const auto& fn : then) fn();
}

void CoinsSpawner::OnDisable() {
    if (!_playing) return;
    RemoveCoins();
    _then.clear();
    _playing = false;
}

}  // namespace orders
