// The desktop's sound output: SDL's audio device, mixing an AudioMixer on
// SDL's audio thread (the calls from the game take the device's lock).
// SDL_AUDIODRIVER picks the driver as usual ("dummy" plays into nothing).
#pragma once

#include <memory>

#include "platform/audio.h"

namespace engine {

// Opens the default output device; null, with one logged line, when there
// is none (no audio driver, no sound card): the game then runs silent.
std::unique_ptr<IAudioDevice> OpenSdlAudio();

}  // namespace engine
