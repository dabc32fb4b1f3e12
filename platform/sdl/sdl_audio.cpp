#include "platform/sdl_audio.h"

#include <SDL.h>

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

    void Play(SoundClipPtr clip, float volume) override {
        Locked([&] { mixer_.Play(std::move(clip), volume); });
    }
    void Loop(const std::string& channel, SoundClipPtr clip, float volume) override {
        Locked([&] { mixer_.Loop(channel, std::move(clip), volume); });
    }
    void StopAll() override {
        Locked([&] { mixer_.StopAll(); });
    }

private:
    template <class F>
    void Locked(F&& f) {
        SDL_LockAudioDevice(device_);
        f();
        SDL_UnlockAudioDevice(device_);
    }
    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                                 bytes / static_cast<int>(sizeof(float)));
    }

    SDL_AudioDeviceID device_ = 0;
    bool initialized_ = false;
    AudioMixer mixer_;  // touched under the device's lock only
};

}  // namespace

std::unique_ptr<IAudioDevice> OpenSdlAudio() {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->Open()) return nullptr;
    return audio;
}

}  // namespace engine
