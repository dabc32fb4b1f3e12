// The mixer under the sound output: one-shots play once at their volume and
// go, loops wrap until stopped, starting and stopping ramps instead of
// jumping, and the sum stays within -1..1.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace {

using engine::AudioMixer;
using engine::SoundClip;

engine::SoundClipPtr Constant(float value, int samples, const char* name = "c") {
    auto c = std::make_shared<SoundClip>();
    c->name = name;
    c->samples.assign(static_cast<std::size_t>(samples), value);
    return c;
}

std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, AOneShotPlaysOnceAtItsVolumeAndGoes) {
    AudioMixer m;
    m.Play(Constant(0.5f, 100), 0.4f);
    const std::vector<float> out = Mix(m, 150);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[99], 0.2f);
    EXPECT_FLOAT_EQ(out[100], 0.0f) << "nothing after its end";
    EXPECT_EQ(m.voiceCount(), 0);
    m.Play(nullptr, 1);
    m.Play(Constant(0.5f, 0), 1);
    EXPECT_EQ(m.voiceCount(), 0) << "empty clips are not voices";
}

TEST(AudioMixer, ALoopWrapsRampsInAndFadesOutWhenStopped) {
    AudioMixer m;
    const auto clip = Constant(0.5f, 64);
    m.Loop("music", clip, 1.0f);
    const int ramp = static_cast<int>(AudioMixer::kRampSeconds * SoundClip::kSampleRate);
    std::vector<float> out = Mix(m, ramp * 3);
    EXPECT_LT(out[0], 0.05f) << "a loop fades in";
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(ramp * 2)], 0.5f);
    for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::fabs(out[i] - out[i - 1]), 0.01f) << i;

    m.Loop("music", clip, 0.5f);  // the same clip keeps playing; only its volume follows
    EXPECT_EQ(m.voiceCount(), 1);
    EXPECT_TRUE(m.looping("music"));

    m.Loop("music", nullptr, 1);
    EXPECT_FALSE(m.looping("music"));
    out = Mix(m, ramp * 2);
    for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::fabs(out[i] - out[i - 1]), 0.01f) << "stops without a click";
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(AudioMixer, LoudSumsStayWithinRangeAndQuietOnesPassUnchanged) {
    AudioMixer m;
    for (int i = 0; i < 6; ++i) m.Play(Constant(0.9f, 10), 1.0f);
    for (float v : Mix(m, 10)) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.8f);
    }
    m.Play(Constant(-0.3f, 10), 1.0f);
    EXPECT_FLOAT_EQ(Mix(m, 1)[0], -0.3f);
}

TEST(AudioMixer, TooManyOneShotsDropTheOldest) {
    AudioMixer m;
    for (int i = 0; i < AudioMixer::kMaxVoices + 5; ++i) m.Play(Constant(0.01f, 1000), 1.0f);
    EXPECT_EQ(m.voiceCount(), AudioMixer::kMaxVoices);
    m.StopAll();
    EXPECT_EQ(m.voiceCount(), 0);
}

}  // namespace
