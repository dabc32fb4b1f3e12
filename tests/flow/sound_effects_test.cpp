// The game's sounds: clips made in code that are short, in range and not
// silent, loops that close without a click; the effects and loops follow the
// stored switch "sounds_enabled"; and the game plays them where things
// happen (music from the start, a click per button, a crack and a falling
// piece per cut).
#include "flow/sound_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/fakes/recording_audio.h"
#include "platform/platform.h"
#include "player/storage.h"
#include "tests/flow/game_screen_fixture.h"

namespace flow_test {
namespace {

float Peak(const engine::SoundClip& c) {
    float m = 0;
    for (float v : c.samples) m = std::max(m, std::fabs(v));
    return m;
}

TEST(SoundBank, EveryClipIsShortInRangeAndHeard) {
    for (int e = 0; e <= static_cast<int>(Sfx::Celebration); ++e) {
        const engine::SoundClipPtr c = sound_bank::Make(static_cast<Sfx>(e));
        ASSERT_TRUE(c) << e;
        EXPECT_FALSE(c->name.empty());
        EXPECT_GT(c->seconds(), 0.03f) << c->name;
        EXPECT_LT(c->seconds(), 1.5f) << c->name << ": effects are short";
        EXPECT_LE(Peak(*c), 1.0f) << c->name;
        EXPECT_GT(Peak(*c), 0.2f) << c->name;
        EXPECT_EQ(sound_bank::Make(static_cast<Sfx>(e))->samples, c->samples) << c->name << " is made the same each time";
    }
    for (int l = 0; l <= static_cast<int>(SfxLoop::Music); ++l) {
        const engine::SoundClipPtr c = sound_bank::Make(static_cast<SfxLoop>(l));
        ASSERT_TRUE(c) << l;
        EXPECT_GT(c->seconds(), 0.5f) << c->name;
        EXPECT_LE(Peak(*c), 1.0f) << c->name;
        EXPECT_GT(Peak(*c), 0.2f) << c->name;
        // Where the loop wraps, the step is no bigger than the loop's own
        // steps from one sample to the next.
        float largest = 0;
        for (std::size_t i = 1; i < c->samples.size(); ++i)
            largest = std::max(largest, std::fabs(c->samples[i] - c->samples[i - 1]));
        EXPECT_LE(std::fabs(c->samples.front() - c->samples.back()), largest) << c->name;
    }
}

class SoundTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        auto device = std::make_unique<engine::RecordingAudio>();
        audio = device.get();
        engine::Platform::Current().audio = std::move(device);
    }
    void TearDown() override {
        engine::Platform::Current().audio.reset();
        GameScreenTest::TearDown();
    }
    engine::RecordingAudio* audio = nullptr;
};

TEST_F(SoundTest, TheGamePlaysMusicButtonsAndACrackWithAFallingPiecePerCut) {
    LoadToSharp();
    EXPECT_TRUE(audio->Looping("music"));
    ASSERT_TRUE(Click("VibroButton"));
    EXPECT_EQ(audio->Count("play button"), 1);
    CutAtX(0.5f);
    EXPECT_EQ(audio->Count("play crack"), 1);
    EXPECT_EQ(audio->Count("play piece_fall"), 1);
    CutAtX(5.0f);  // misses the stone: no cut, no crack
    EXPECT_EQ(audio->Count("play crack"), 1);
}

// A cut plays its crack and the falling piece at the same frame, over the
// music: mixed at the game's volumes they stay under the mixer's soft limit
// (0.8), so nothing is bent or distorted.
TEST_F(SoundTest, ACutsCrackAndFallingPieceOverTheMusicStayUnderTheLimit) {
    LoadToSharp();
    CutAtX(0.5f);
    ASSERT_EQ(audio->Count("play crack"), 1);
    engine::AudioMixer mixer;
    mixer.Loop("music", sound_bank::Make(SfxLoop::Music), SoundEffects::MusicVolume);
    std::size_t played = 0;  // the calls' "play" lines, in order, match the played clips
    for (const std::string& call : audio->calls) {
        if (call.rfind("play ", 0) != 0) continue;
        const engine::SoundClipPtr& clip = audio->played.at(played++);
        if (clip->name == "crack" || clip->name == "piece_fall")
            mixer.Play(clip, std::stof(call.substr(call.rfind(' ') + 1)));
    }
    std::vector<float> out(engine::SoundClip::kSampleRate / 2);
    mixer.Mix(out.data(), static_cast<int>(out.size()));
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.8f);
}

TEST_F(SoundTest, TheSwitchSilencesEverythingAndBringsTheMusicBack) {
    LoadToSharp();
    ASSERT_TRUE(audio->Looping("music"));
    Storage::SetSoundsEnabled(false);
    EXPECT_EQ(audio->Count("stop all"), 1);
    EXPECT_FALSE(audio->Looping("music"));
    CutAtX(0.5f);
    SoundEffects::SetLoop(SfxLoop::Rub, true);
    EXPECT_EQ(audio->Count("play"), 0);
    EXPECT_FALSE(audio->Looping("rub")) << "a loop asked for while off waits for the switch";

    Storage::SetSoundsEnabled(true);
    EXPECT_TRUE(audio->Looping("music"));
    EXPECT_TRUE(audio->Looping("rub"));
    SoundEffects::SetLoop(SfxLoop::Rub, false);
    EXPECT_FALSE(audio->Looping("rub"));
}

TEST_F(SoundTest, WithoutADeviceNothingIsMadeOrPlayed) {
    engine::Platform::Current().audio.reset();
    LoadToSharp();
    CutAtX(0.5f);
    SoundEffects::Play(Sfx::Celebration);
    SoundEffects::SetLoop(SfxLoop::Pour, true);
    SoundEffects::OnSoundsSwitched(true);
    SUCCEED();
}

}  // namespace
}  // namespace flow_test
