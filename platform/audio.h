// Sound output. A clip is mono float samples at SoundClip::kSampleRate; it is
// played once or looped on a named channel. AudioMixer sums the voices; the
// desktop's device (platform/sdl_audio.h) runs one on SDL's audio thread.
// Without a device (headless runs, tests) there is no sound and every call
// is dropped, so game code never checks.
//
// Lifetimes: the device belongs to the installed platform; loops keep
// playing across screen loads until they are stopped.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SoundClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<float> samples;  // mono, -1..1
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};
using SoundClipPtr = std::shared_ptr<const SoundClip>;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Plays `clip` once at `volume` (0..1).
    virtual void Play(SoundClipPtr clip, float volume) = 0;
    // Loops `clip` on `channel`, replacing what loops there; the same clip
    // keeps playing (only its volume follows). A null clip stops the channel.
    virtual void Loop(const std::string& channel, SoundClipPtr clip, float volume) = 0;
    // Stops every sound at once.
    virtual void StopAll() = 0;
};

// The installed platform's device, or null.
IAudioDevice* AudioDevice();

// Sums the voices into a mono buffer. Not thread-safe: its owner serializes
// the calls. A voice starting or stopping ramps over a few milliseconds, so
// nothing clicks.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 32;        // one-shot voices beyond this drop the oldest
    static constexpr float kRampSeconds = 0.01f;  // fade in and out of loops

    void Play(SoundClipPtr clip, float volume);
    void Loop(const std::string& channel, SoundClipPtr clip, float volume);
    void StopAll();
    // Writes the next `frames` samples to `out`, kept within -1..1.
    void Mix(float* out, int frames);

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    bool looping(const std::string& channel) const;

private:
    struct Voice {
        SoundClipPtr clip;
        std::size_t at = 0;      // next sample
        float volume = 1;        // what the caller asked for
        float gain = 1;          // ramps toward volume (or to 0 when stopping)
        std::string channel;     // empty: a one-shot
        bool stopping = false;
    };
    std::vector<Voice> voices_;
};

}  // namespace engine
