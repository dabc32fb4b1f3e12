// Plays a pointer script into the engine's input, one frame at a time.
#pragma once

#include <cstddef>

#include "app/pointer_script.h"
#include "platform/input.h"

namespace app {

class ScriptPlayer {
public:
    explicit ScriptPlayer(PointerScript script) : script_(std::move(script)) {}

    // Feeds the commands due before the next frame of `frameSeconds`. Returns
    // false once every command has been played.
    bool BeforeFrame(engine::Input& input, double frameSeconds);
    bool finished() const { return next_ >= script_.commands.size(); }

private:
    PointerScript script_;
    std::size_t next_ = 0;
    bool waiting_ = false;
    double remaining_ = 0;  // frames or seconds left of the current wait
    engine::Vector2 position_;
};

}  // namespace app
