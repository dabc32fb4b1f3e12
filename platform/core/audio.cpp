/*
 * Mixes playing sounds into one block of mono float samples. Play adds one-shot voices with an
 * empty channel name, and Loop adds repeating voices tied to a named channel. Mix then advances
 * them all, ramps their gains and drops the finished ones.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace engine {

IAudioDevice* AudioDevice() { return Platform::Current().audio.get(); }

void AudioMixer::Play(SoundClipPtr clip, float volume) {
    if (!clip || clip->samples.empty()) return;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // Voices are kept in start order, so the first one without a channel is the oldest
        // one-shot. Loops are not evicted: if they fill the list, the new sound is dropped.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.channel.empty(); });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    voices_.push_back({std::move(clip), 0, volume, volume, {}, false});
}

void AudioMixer::Loop(const std::string& channel, SoundClipPtr clip, float volume) {
    for (Voice& v : voices_) {
        if (v.channel != channel || v.stopping) continue;
        // Asking for the clip that already loops changes its volume and keeps its position.
        // Another clip fades in while the old one fades out, and a null clip just fades the old
        // one out.
        if (clip && v.clip == clip) {
            v.volume = volume;
            return;
        }
        v.stopping = true;  // fades out, then goes
    }
    if (clip && !clip->samples.empty()) voices_.push_back({std::move(clip), 0, volume, 0, channel, false});
}

void AudioMixer::StopAll() { voices_.clear(); }

bool AudioMixer::looping(const std::string& channel) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.channel == channel && !v.stopping; });
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + std::max(frames, 0), 0.0f);
    // The gain change per sample, which takes a gain from 0 to 1 in kRampSeconds and avoids
    // clicks.
    const float step = 1.0f / (kRampSeconds * SoundClip::kSampleRate);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const bool loop = !v.channel.empty();
        for (int i = 0; i < frames; ++i) {
            if (v.at >= s.size()) {
                if (!loop) break;
                // Play and Loop refuse empty clips, so sample 0 exists after the wrap.
                v.at = 0;
            }
            const float target = v.stopping ? 0.0f : v.volume;
            if (v.gain < target) v.gain = std::min(target, v.gain + step);
            else if (v.gain > target) v.gain = std::max(target, v.gain - step);
            out[i] += s[v.at++] * v.gain;
            if (v.stopping && v.gain <= 0) break;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     return (v.channel.empty() && v.at >= v.clip->samples.size()) ||
                                            (v.stopping && v.gain <= 0);
                                 }),
                  voices_.end());
    // A soft limit: quiet sums pass unchanged, loud ones bend toward 1.
    for (int i = 0; i < frames; ++i) {
        const float x = out[i];
        const float a = std::fabs(x);
        // A sum of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95; at 0.8 both branches agree, so there
        // is no jump.
        if (a > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
    }
}

}  // namespace engine
