// The autoplay bot: plays whole orders of the game screen the way a player
// would, through the pointer only. It waits for the client, presses in the
// world, draws cut lines in screen pixels that pass just outside the ordered
// shape until the polish button shows, presses it, takes a free tool of the
// tools picker, rubs the stone until the next button shows, melts and pours
// the metal, swipes the stone down into the ring, presses done and continue.
// After each paid order it prints one line:
//   order 3: level 3, contour 2, coins 47, 31.2 s, tool 0, gold_standard
// (the level played, the contour cut, the coins paid, the simulated
// seconds the order took, the polishing tool and the metal the ring was
// cast in).
//
// Every third order from the second (2, 5, 8, ...) also tries the rewarded
// ads: before the first cut it presses a locked rewarded slot of the contour
// picker, and on the final screen the claim button (x3) instead of continue,
// each when one is shown. While an ad overlay is up (objects under
// "SandboxAd") it waits, and presses the overlay's close button once it
// shows and the countdown is over. A press that gets no answer within a few seconds is given up and
// the order goes on the usual way (the ordered contour, continue), so the
// bot plays the same without an ads manager. The order's line then ends in
// ", rewarded contour" and/or ", x3 claimed" when those ads paid off.
//
// On the order screen, when the coins pay for a contour in the shop, the bot
// opens the shop, buys one, lets the highlight sweep end and closes the shop
// before it takes the order; that order's line ends in ", bought contour N",
// and a later order cut in a contour it bought says ", shop contour".
// A complex ("VIP") order is one order over as many levels as its piece has
// slots: each level's stone is swiped into its slot and next (or, at the
// last slot, done) pressed; its line, printed when it is paid, adds
// ", VIP necklace (3/3 stones)" and counts the seconds of all its levels.
//
// A key on the polishing table is rubbed before the stone (", key"). When
// the chest popup comes up, the bot opens a chest per key (on ad orders it
// also watches the video for three more keys) and continues; the line then
// ends in ", chests 3 (350 coins, contour 5)".
// On the loading screen of a first run the bot logs "autoplay: privacy
// policy shown at frame N", switches the policy toggle on and presses play.
//
// When the rating popup comes up after an order's final screen, the bot logs
// "autoplay: order 5 rating popup at frame N", waits a moment and closes it.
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

// A change of the bot's pointer, at screen pixels (y up, as Input takes).
enum class PointerChange { Press, Move, Release };
// Where the bot's pointer goes instead of the engine's input (see
// xtest_pointer.h): called once per change, before the frame's step.
using PointerOutput = std::function<void(engine::Vector2 at, PointerChange change)>;

class AutoplayBot {
public:
    static constexpr double kOrderTimeout = 300.0;  // simulated seconds

    struct OrderReport {
        int level = 0;
        int contour = -1;
        int coins = 0;
        double seconds = 0;
        std::string tool;   // the polishing tool taken from the tools picker ("tool 2")
        std::string metal;  // the ring's metal, when the order went through melting
        bool rewardedContour = false;  // a rewarded slot of the contour picker was taken
        bool tripled = false;          // the claim's ad tripled the payout
        int newTool = -1;              // the tool a new-tool popup gave for an ad
        int newDecor = -1;             // the decoration a new-decoration popup gave for an ad
        int boughtContour = -1;        // the contour bought in the shop before the order was taken
        bool shopContour = false;      // the order's contour is one bought in the shop earlier
        int keys = 0;                  // keys rubbed off the polishing table
        std::string vip;               // a complex order's piece ("diadem"), played over several levels
        int vipStones = 0;             // its slots
        int vipSlotsSet = 0;           // the slots the bot filled
        int chests = 0;                // chests opened in the chest popup after it
        int chestCoins = 0;            // the coins they held
        std::string chestPrize;        // their main prize ("contour 5"), if one came
    };

    // Plays `orders` orders; each finished one is handed to `report` (by
    // default printed to stdout as shown above).
    explicit AutoplayBot(int orders, std::function<void(const OrderReport&, int number)> report = {});
    ~AutoplayBot();

    // One look at the game before a frame. False once every order is played
    // or the bot gave up.
    bool Tick(engine::Engine& engine);

    // Sends the pointer to `output` from now on (empty: the engine's input),
    // and waits `settleFrames` frames after each tap or drag before the next
    // look, for outputs whose changes arrive later than the next frame.
    void SetPointerOutput(PointerOutput output, int settleFrames = 0);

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
// hands the pointer back to the player when it is done. With an `output`
// its pointer goes there instead of into the engine's input. Does nothing
// when `orders` is 0 or less.
void AttachAutoplay(engine::Engine& engine, int orders, PointerOutput output = {});

}  // namespace app
