/*
 * Turns requests for sounds into calls on the audio device, gated by the stored switch. The loops
 * asked for are recorded apart from what is heard: SetLoop changes the record, Apply combines it
 * with the switch, and OnSoundsSwitched goes through the record again when sounds come back on.
 * FollowTheSwitch connects that last step to changes of the switch.
 */
#include "flow/sound_effects.h"

#include <string>

#include "platform/audio.h"
#include "player/storage.h"

namespace {

float Volume(Sfx e) {
    switch (e) {
        case Sfx::Coin: return 0.35f;
        case Sfx::Button: return 0.6f;
        case Sfx::Hiss: return 0.7f;
        default: return 0.85f;
    }
}

float Volume(SfxLoop l) {
    switch (l) {
        case SfxLoop::Music: return SoundEffects::MusicVolume;
        case SfxLoop::Rub: return 0.55f;
        default: return 0.6f;
    }
}

const char* Channel(SfxLoop l) {
    switch (l) {
        case SfxLoop::Rub: return "rub";
        case SfxLoop::Pour: return "pour";
        case SfxLoop::Sizzle: return "sizzle";
        case SfxLoop::Music: return "music";
    }
    return "";
}

}  // namespace

engine::SoundClipPtr SoundEffects::ClipOf(SfxLoop l) {
    // A reference into the cache, so the clip made below is kept for later calls.
    engine::SoundClipPtr& clip = _loops.value()[static_cast<std::size_t>(l)];
    if (!clip) clip = sound_bank::Make(l);
    return clip;
}

void SoundEffects::Apply(SfxLoop l) {
    engine::IAudioDevice* audio = engine::AudioDevice();
    if (!audio) return;
    const bool on = _wanted.value()[static_cast<std::size_t>(l)] && Storage::SoundsEnabled();
    // ClipOf runs only for a loop that is to sound, so a silent one costs no synthesis.
    audio->Loop(Channel(l), on ? ClipOf(l) : nullptr, Volume(l));
}

void SoundEffects::Play(Sfx effect) {
    engine::IAudioDevice* audio = engine::AudioDevice();
    if (!audio || !Storage::SoundsEnabled()) return;
    engine::SoundClipPtr& clip = _effects.value()[static_cast<std::size_t>(effect)];
    if (!clip) clip = sound_bank::Make(effect);
    audio->Play(clip, Volume(effect));
}

void SoundEffects::SetLoop(SfxLoop loop, bool on) {
    bool& w = _wanted.value()[static_cast<std::size_t>(loop)];
    if (w == on) return;
    // Recorded before Apply, which reads it, and kept even with sounds off or no device.
    w = on;
    Apply(loop);
}

void SoundEffects::OnSoundsSwitched(bool enabled) {
    engine::IAudioDevice* audio = engine::AudioDevice();
    if (!audio) return;
    if (!enabled) {
        // The wishes in _wanted stay untouched, so switching on again can restore the loops.
        audio->StopAll();
        return;
    }
    for (int l = 0; l < kLoops; ++l) Apply(static_cast<SfxLoop>(l));
}

void SoundEffects::FollowTheSwitch() {
    if (_following.value()) return;
    _following.value() = true;
    Storage::OnSoundEnableChanged->Subscribe([](bool enabled) { OnSoundsSwitched(enabled); });
}
