// The autoplay bot: plays whole orders of the game screen the way a player
// would, through the pointer only. It waits for the client, presses in the
// world, draws cut lines in screen pixels that pass just outside the ordered
// shape until the polish button shows, presses it, rubs the stone until the
// next button shows, swipes the stone down into the ring, presses done and
// continue. After each paid order it prints one line:
//   order 3: level 3, contour 2, coins 47, 31.2 s, gold_standard
// (the level played, the contour cut, the coins paid, the simulated
// seconds the order took and the metal the ring was cast in).
//
// The bot looks at the game once before every frame and queues pointer
// changes; it copes with them taking effect in that frame (headless runner)
// or in the next one (window). An order that does not finish within
// kOrderTimeout simulated seconds ends the run with a message on stderr.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "platform/math.h"

namespace engine {
class Engine;
}

namespace app {

class AutoplayBot {
public:
    static constexpr double kOrderTimeout = 300.0;  // simulated seconds

    struct OrderReport {
        int level = 0;
        int contour = -1;
        int coins = 0;
        double seconds = 0;
        std::string metal;  // the ring's metal, when the order went through melting
    };

    // Plays `orders` orders; each finished one is handed to `report` (by
    // default printed to stdout as shown above).
    explicit AutoplayBot(int orders, std::function<void(const OrderReport&, int number)> report = {});
    ~AutoplayBot();

    // One look at the game before a frame. False once every order is played
    // or the bot gave up.
    bool Tick(engine::Engine& engine);

    int ordersPlayed() const;
    bool gaveUp() const;
    const std::vector<OrderReport>& reports() const;

    // The standard report line for an order.
    static std::string FormatReport(const OrderReport& report, int number);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A frame driver for RunHeadless that plays `orders` orders; an empty
// driver when `orders` is 0 or less.
FrameDriver AutoplayDriver(int orders);

// Plays `orders` orders in a windowed run: the bot looks at the game at the
// start of every frame (its pointer changes take effect one frame later) and
// hands the pointer back to the player when it is done. Does nothing when
// `orders` is 0 or less.
void AttachAutoplay(engine::Engine& engine, int orders);

}  // namespace app
