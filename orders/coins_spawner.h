// CoinsSpawner: the coin burst, a celebratory effect played where the
// player is paid. Fireworks go off; a moment later a heap of spinning coins
// is scattered at random around the spawn point, and after a pause the coins
// take off one after another and fly to the money counter (the flight is the
// coin template's animation, see CoinAnimationEvents).
//
// Timeline, from Play (or the object's start):
//   0                      fireworks shown and played
//   FireworksLead          coinsCount coins spawned
//   + _startFlightDelay + (i + 1) * flightDelay
//                          coin i receives the trigger "Fly"
//   the last coin landed   the burst is over; continuations run
// onCoinLanded tells the money counter how many coins have landed, so it can
// count the payout up as they arrive.
// With 20 coins and the default delays the last coin takes off 0.95 s after
// spawning. Take-offs follow that schedule whatever the frame rate: every
// coin whose time has come leaves in that frame.
//
// The draws of the heap come from the spawner's own random source, so a
// burst never changes the game's random sequence.
//
// Lifetimes: screen only. A burst cut short by its object going away
// destroys its coins and drops its continuations (the screen is going).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/particles.h"

namespace orders {

class CoinsSpawner : public engine::ComponentOf<CoinsSpawner> {
public:
    struct CoinCustomRange {
        float min = 0, max = 0;

        template <class V>
        void Fields(V& v) {
            v("min", min);
            v("max", max);
        }
    };

    static constexpr float FireworksLead = 0.25f;   // seconds of fireworks before the coins appear
    static constexpr float SpinSpeed = 500.0f;      // degrees per second about each coin's up axis
    static constexpr float LandingTimeout = 3.0f;   // seconds after the last take-off before stragglers are removed
    static constexpr const char* FlyTrigger = "Fly";

    // ---- scene data ----
    engine::Ref<engine::Transform> spawnObject;     // parent of the spawned coins
    engine::Ref<engine::GameObject> coinPrefab;     // a root with an animator and a child "Coin"
    engine::Ref<engine::ParticleSystem> fireworksPS;
    int coinsCount = 0;
    CoinCustomRange scaleRange{1, 1};               // uniform scale of a coin
    CoinCustomRange rotationRange;                  // each Euler angle of a coin, degrees
    CoinCustomRange xRange, yRange;                 // offset of the coin's child "Coin" in the heap
    float flightDelay = 0.01f;                      // seconds between two coins' take-offs
    float _startFlightDelay = 0.75f;                // seconds from spawning to the first take-off's turn
    engine::Ref<engine::Transform> flightTarget;    // where the coins fly: the money counter

    template <class V>
    void Fields(V& v) {
        v("spawnObject", spawnObject);
        v("coinPrefab", coinPrefab);
        v("fireworksPS", fireworksPS);
        v("coinsCount", coinsCount);
        v("scaleRange", scaleRange);
        v("rotationRange", rotationRange);
        v("xRange", xRange);
        v("yRange", yRange);
        v("flightDelay", flightDelay);
        v("_startFlightDelay", _startFlightDelay);
        v("flightTarget", flightTarget);
    }

    // Seconds from spawning until coin `index` (0-based) takes off.
    static float TakeOffTime(int index, float startFlightDelay, float flightDelay) {
        return startFlightDelay + static_cast<float>(index + 1) * flightDelay;
    }

    // Plays the burst and calls `then` (if any) once it is over. On an
    // inactive object this shows the object, whose start plays the burst.
    // While a burst is playing (or about to) no second one starts: `then`
    // waits for the running one.
    void Play(std::function<void()> then = {});
    bool playing() const { return _playing; }
    // (coins landed so far, coins of the burst), raised when a coin lands;
    // a burst without coins raises (0, 0) once when it is over.
    engine::Event<int, int> onCoinLanded;

    // ---- state read by tests ----
    const std::vector<engine::Ref<engine::Animator>>& coins() const { return _coinsCache; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Begin();
    engine::Routine Burst();
    void ShowFireworks();
    void SpawnCoins();
    bool SpawnCoin();
    void Launch(const engine::Ref<engine::Animator>& coin);
    bool AnyCoinLeft() const;
    // Raises onCoinLanded when more coins have landed since the last call.
    void ReportLandings(bool over);
    void RemoveCoins();
    void Finish();
    float Draw(CoinCustomRange range);

    // One burst (screen only).
    std::vector<engine::Ref<engine::Animator>> _coinsCache;  // spawned coins in spawn order
    std::vector<std::function<void()>> _then;                // continuations of the running burst
    bool _playing = false;
    int _landed = -1;       // coins reported landed in this burst; -1 before the first report
    int _burstCoins = 0;    // coins this burst spawned
    bool _started = false;  // Start ran: later calls play at once
    engine::Random _random;
};

}  // namespace orders
