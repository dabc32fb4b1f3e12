/*
 * Plays commands in a loop until a wait takes up the frame or the script ends. The position in the
 * script and the rest of a wait are kept between calls, so BeforeFrame has to be called once per
 * frame.
 */
#include "app/script_player.h"

namespace app {

bool ScriptPlayer::BeforeFrame(engine::Input& input, double frameSeconds) {
    using Kind = PointerCommand::Kind;
    while (next_ < script_.commands.size()) {
        const PointerCommand& c = script_.commands[next_];
        switch (c.kind) {
            case Kind::Press:
                position_ = {c.x, c.y};
                input.SetPointer(position_, true);
                break;
            case Kind::Move:
                position_ = {c.x, c.y};
                input.MovePointer(position_);
                break;
            case Kind::Release:
                input.SetPointer(position_, false);
                break;
            case Kind::BackKey:
                input.SetKey(engine::KeyCode::Escape, true);
                input.SetKey(engine::KeyCode::Escape, false);
                break;
            case Kind::WaitFrames:
            case Kind::WaitSeconds: {
                if (!waiting_) {
                    waiting_ = true;
                    remaining_ = c.amount;
                }
                // Half a microsecond of slack keeps "wait 0.1s" at 1/60 s
                // frames from taking a seventh frame through rounding.
                if (remaining_ > 5e-7) {
                    // "wait 2" goes 2, 1, 0 over two calls that return true; the third call finds
                    // 0 left and moves on.
                    remaining_ -= c.kind == Kind::WaitFrames ? 1.0 : frameSeconds;
                    return true;
                }
                // This break leaves only the switch, so the next command plays in the same call
                // and "wait 0" costs no frame.
                waiting_ = false;
                break;
            }
        }
        ++next_;
    }
    return false;
}

}  // namespace app
