// SoundEffects: the game's sounds, played by what happens in the game. It
// follows the stored switch "sounds_enabled" (Storage::SoundsEnabled): off,
// nothing plays and every loop stops; on again, the background music comes
// back if it was asked for. Without an audio device (headless runs, tests
// without one installed) every call does nothing and no clip is made.
//
// Lifetimes: process-wide. The clips are made once, on first use; which
// loops are asked for is kept so that the switch can bring them back.
#pragma once

#include <array>

#include "flow/sound_bank.h"
#include "platform/audio.h"
#include "platform/engine.h"

class SoundEffects {
public:
    static constexpr float MusicVolume = 0.22f;

    // Plays a one-shot effect.
    static void Play(Sfx effect);
    // Starts or stops a loop (starting one that plays changes nothing).
    static void SetLoop(SfxLoop loop, bool on);
    // The switch: Storage::SoundsEnabled with the loops it affects.
    static void OnSoundsSwitched(bool enabled);
    // Subscribes to Storage::OnSoundEnableChanged (once per process).
    static void FollowTheSwitch();

private:
    static constexpr int kEffects = static_cast<int>(Sfx::Celebration) + 1;
    static constexpr int kLoops = static_cast<int>(SfxLoop::Music) + 1;
    static void Apply(SfxLoop loop);
    static engine::SoundClipPtr ClipOf(SfxLoop loop);

    // The clips, made on first use (a process reset drops them).
    static inline engine::ProcessLocal<std::array<engine::SoundClipPtr, kEffects>> _effects;
    static inline engine::ProcessLocal<std::array<engine::SoundClipPtr, kLoops>> _loops;
    // Which loops the game asks for, whether the switch lets them play or not.
    static inline engine::ProcessLocal<std::array<bool, kLoops>> _wanted;
    static inline engine::ProcessLocal<bool> _following{false};
};
