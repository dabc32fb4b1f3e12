#include "app/web/touch_replay.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

namespace app::web {

namespace {

// Engine screen pixels (drawing buffer, rows from the bottom) to the canvas's
// CSS pixels (rows from the top).
void QueueTouch(const engine::Engine& engine, engine::Vector2 at, PointerChange change) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double width = std::max(1, engine.screen().width), height = std::max(1, engine.screen().height);
    const double x = at.x * cssWidth / width;
    const double y = (height - 1 - at.y) * cssHeight / height;
    const int kind = change == PointerChange::Press ? 0 : change == PointerChange::Move ? 1 : 2;
    EM_ASM({ Module.jewelryBotTouches.push({kind: ['start', 'move', 'end'][$0], x: $1, y: $2}); }, kind, x, y);
}

bool TouchesPending() {
    return EM_ASM_INT({ return Module.jewelryBotTouches.length > 0 || Module.jewelryBotTouchesBusy ? 1 : 0; }) != 0;
}

}  // namespace

FrameDriver TouchReplayAutoplay(engine::Engine& engine, int orders) {
    // Set when the bot queued a touch; cleared in the first frame after the
    // page dispatched it: that frame's events hold the touch and its step
    // takes it, so the bot looks again only in the frame after.
    auto queued = std::make_shared<bool>(false);
    FrameDriver bot = AutoplayDriver(orders, [&engine, queued](engine::Vector2 at, PointerChange change) {
        QueueTouch(engine, at, change);
        *queued = true;
    });
    if (!bot) return {};
    return [bot, queued](engine::Engine& e) {
        if (TouchesPending()) return true;
        if (*queued) {
            *queued = false;
            return true;
        }
        return bot(e);
    };
}

}  // namespace app::web
