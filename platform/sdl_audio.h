// The desktop's sound output: SDL's audio device, mixing an AudioMixer on
// SDL's audio thread (the calls from the game take the device's lock).
// SDL_AUDIODRIVER picks the driver as usual ("dummy" plays into nothing).
#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"

namespace engine {

struct SdlAudioOptions {
    // When set, every Play, Loop and StopAll call is written to this file as a line
    //   <sample frame> play|loop|stop <channel or -> <clip name or -> <clip seconds> <volume>
    // where the frame is the first mixed frame that can hold it, counted from
    // the device's start: so a recording of the output (SDL_AUDIODRIVER=disk)
    // can be checked against what the game asked for, sample for sample.
    std::string cueFile;
};

// Opens the default output device; null, with one logged line, when there
// is none (no audio driver, no sound card): the game then runs silent. A cue
// file that cannot be written is logged and left out.
std::unique_ptr<IAudioDevice> OpenSdlAudio(const SdlAudioOptions& options = {});

}  // namespace engine
