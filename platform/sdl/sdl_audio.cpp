#include "platform/sdl_audio.h"

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include "platform/log.h"

namespace engine {

namespace {

class SdlAudio final : public IAudioDevice {
public:
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log(std::string("Sound: no audio driver (") + SDL_GetError() + "); the game runs silent");
            return false;
        }
        initialized_ = true;
        SDL_AudioSpec want{};
        want.freq = SoundClip::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;  // about 23 ms a callback
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
        if (device_ == 0) {
            Log(std::string("Sound: no audio device (") + SDL_GetError() + "); the game runs silent");
            return false;
        }
        Log(std::string("Sound: playing through \"") + SDL_GetCurrentAudioDriver() + "\"");
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    ~SdlAudio() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (initialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void WriteCues(const std::string& file) {
        cues_.open(file, std::ios::trunc);
        if (!cues_) Log("Sound: cannot write the cue file " + file + "; no cues are kept");
    }

    void Play(SoundClipPtr clip, float volume) override {
        Locked([&] {
            Cue("play", "-", clip.get(), volume);
            mixer_.Play(std::move(clip), volume);
        });
    }
    void Loop(const std::string& channel, SoundClipPtr clip, float volume) override {
        Locked([&] {
            Cue("loop", channel, clip.get(), volume);
            mixer_.Loop(channel, std::move(clip), volume);
        });
    }
    void StopAll() override {
        Locked([&] {
            Cue("stop", "-", nullptr, 0);
            mixer_.StopAll();
        });
    }

private:
    template <class F>
    void Locked(F&& f) {
        SDL_LockAudioDevice(device_);
        f();
        SDL_UnlockAudioDevice(device_);
    }
    // Under the device's lock: the next Mix starts at mixedFrames_.
    void Cue(const char* call, const std::string& channel, const SoundClip* clip, float volume) {
        if (!cues_.is_open()) return;
        cues_ << mixedFrames_ << ' ' << call << ' ' << (channel.empty() ? "-" : channel) << ' '
              << (clip && !clip->name.empty() ? clip->name : "-") << ' ' << (clip ? clip->seconds() : 0.0f) << ' '
              << volume << '\n';
        cues_.flush();
    }
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* audio = static_cast<SdlAudio*>(self);
        const int frames = bytes / static_cast<int>(sizeof(float));
        audio->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
        audio->mixedFrames_ += static_cast<std::uint64_t>(frames);
    }

    SDL_AudioDeviceID device_ = 0;
    std::ofstream cues_;
    std::uint64_t mixedFrames_ = 0;  // touched under the device's lock only
    bool initialized_ = false;
    AudioMixer mixer_;  // touched under the device's lock only
};

}  // namespace

std::unique_ptr<IAudioDevice> OpenSdlAudio(const SdlAudioOptions& options) {
    auto audio = std::make_unique<SdlAudio>();
    if (!options.cueFile.empty()) audio->WriteCues(options.cueFile);
    if (!audio->Open()) return nullptr;
    return audio;
}

}  // namespace engine
