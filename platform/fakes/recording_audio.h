// An audio device for tests: it plays nothing and records every call as a
// line ("play crack 0.85", "loop music music_loop", "stop music",
// "stop all"), and keeps which clip loops on each channel.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace engine {

class RecordingAudio final : public IAudioDevice {
public:
    void Play(SoundClipPtr clip, float volume) override {
        calls.push_back("play " + (clip ? clip->name : std::string("?")) + " " + std::to_string(volume).substr(0, 4));
        played.push_back(clip);
    }
    void Loop(const std::string& channel, SoundClipPtr clip, float) override {
        if (clip) {
            if (loops[channel] != clip) calls.push_back("loop " + channel + " " + clip->name);
            loops[channel] = clip;
        } else {
            if (loops.erase(channel) > 0) calls.push_back("stop " + channel);
        }
    }
    void StopAll() override {
        calls.push_back("stop all");
        loops.clear();
    }

    // How many recorded lines start with `prefix`.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    bool Looping(const std::string& channel) const { return loops.count(channel) > 0; }

    std::vector<std::string> calls;
    std::vector<SoundClipPtr> played;
    std::map<std::string, SoundClipPtr> loops;
};

}  // namespace engine
