// The game's sounds, synthesized in code (no recorded assets): short
// effects and two loops. Every clip is made the same way each time (its own
// seeded noise), mono at engine::SoundClip::kSampleRate, within -1..1.
// Loops end where they begin, so they repeat without a click.
#pragma once

#include "platform/audio.h"

enum class Sfx {
    Crack,        // an accepted cut: a sharp crack with a low knock
    PieceFall,    // the cut-off piece tumbling away
    Hiss,         // hot metal meeting the cold mold
    Click,        // the stone clicking into the ring
    Coin,         // one coin landing on the counter
    Button,       // a soft blip for any button
    Celebration,  // a paid order: a rising arpeggio with sparkle
};

enum class SfxLoop {
    Rub,     // polishing: a rubbing whir
    Pour,    // molten metal pouring: a low bubbling flow
    Sizzle,  // metal melting: a crackling sizzle
    Music,   // a light background pad
};

namespace sound_bank {

engine::SoundClipPtr Make(Sfx effect);
engine::SoundClipPtr Make(SfxLoop loop);

}  // namespace sound_bank
