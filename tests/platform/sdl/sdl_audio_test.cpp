// SDL's audio device behind the sound output, on SDL's dummy driver (CI has
// no sound card): it opens, takes sounds and loops from the game thread
// while SDL mixes on its own, and closes cleanly. Without any driver it
// gives no device and one log line, and the game runs silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/log.h"
#include "platform/sdl_audio.h"

namespace {

engine::SoundClipPtr Tone() {
    auto c = std::make_shared<engine::SoundClip>();
    c->name = "tone";
    for (int i = 0; i < 4410; ++i) c->samples.push_back(0.3f * static_cast<float>((i / 50) % 2 * 2 - 1));
    return c;
}

TEST(SdlAudio, TheDummyDriverTakesSoundsAndLoops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Logger::ClearRecords();
    std::unique_ptr<engine::IAudioDevice> audio = engine::OpenSdlAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Info, "Sound: playing through \"dummy\""), 1);
    for (int i = 0; i < 20; ++i) audio->Play(Tone(), 0.5f);
    audio->Loop("music", Tone(), 0.2f);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // SDL's thread mixes meanwhile
    audio->Loop("music", nullptr, 0);
    audio->StopAll();
    audio.reset();
}

TEST(SdlAudio, NoDriverMeansNoDeviceAndOneLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::Logger::ClearRecords();
    EXPECT_EQ(engine::OpenSdlAudio(), nullptr);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Info, "Sound: no audio"), 1);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
