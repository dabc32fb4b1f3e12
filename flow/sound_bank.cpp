/*
 * Synthesizes mono clips from decaying sines and filtered noise. Each case of Make starts with a
 * silent buffer, fills it with layers, scales it to a chosen peak and moves it into a new clip;
 * nothing is cached here, so every call repeats the whole synthesis. Layer levels are only
 * relative until Normalize, which has to come last. The noise loops are rendered longer than they
 * play, and CloseLoop folds the surplus tail into the start.
 */
#include "flow/sound_bank.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace sound_bank {

namespace {

constexpr float kRate = static_cast<float>(engine::SoundClip::kSampleRate);
constexpr float kTwoPi = 6.28318531f;

// A small seeded noise source: the same clip every time.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    float Next() {  // -1..1
        state_ = state_ * 1664525u + 1013904223u;
        // The shift drops the low 8 bits, the least random ones in a generator of this kind, and
        // leaves 24 bits, which a float holds exactly. 0 maps to -1, 8388608 to 0 and the largest
        // value, 16777215, to just under 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float T(std::size_t i) { return static_cast<float>(i) / kRate; }

// Adds a decaying sine from `start` seconds: frequency `hz` (gliding by
// `glide` per second), peak `amp`, decay time constant `tau`, attack `attack`.
void Tone(std::vector<float>& s, float start, float hz, float amp, float tau, float attack = 0.002f, float glide = 0) {
    // Phase is summed step by step rather than computed as hz * t, so a gliding frequency bends
    // the wave without jumps. With hz 880 and glide -2500 the pitch has reached 680 Hz after 0.08
    // s.
    double phase = 0;
    for (std::size_t i = static_cast<std::size_t>(start * kRate); i < s.size(); ++i) {
        const float t = T(i) - start;
        const float env = amp * std::min(1.0f, t / attack) * std::exp(-t / tau);
        // The envelope is 0 at the start of the attack, so the quiet test waits until the attack
        // is over; otherwise the tone would end on its first sample. With amp 1 and tau 0.008 it
        // stops after about 0.074 s.
        if (t > attack && env < 1e-4f) break;
        phase += static_cast<double>(kTwoPi * (hz + glide * t) / kRate);
        s[i] += env * static_cast<float>(std::sin(phase));
    }
}

// Adds noise from `start`: one-pole low-passed at `cutoff` Hz (high-passed
// instead when `high`), peak `amp`, decay `tau`.
void Burst(std::vector<float>& s, Noise& n, float start, float cutoff, bool high, float amp, float tau, float attack = 0.001f) {
    const float k = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    float low = 0;
    for (std::size_t i = static_cast<std::size_t>(start * kRate); i < s.size(); ++i) {
        const float t = T(i) - start;
        const float env = amp * std::min(1.0f, t / attack) * std::exp(-t / tau);
        if (t > attack && env < 1e-4f) break;
        const float x = n.Next();
        low += k * (x - low);
        // What the low-pass leaves out is the high-pass output. The low branch is raised by 2.5
        // because smoothing cancels much of the noise's level.
        s[i] += env * (high ? x - low : low * 2.5f);
    }
}

// Scales the clip so its loudest sample is `peak`.
void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A clip of zeros has no peak to scale and stays as it is; dividing by m would turn it into
    // NaN.
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// Makes a loop seamless: the last `fade` seconds are blended into the start.
void CloseLoop(std::vector<float>& s, float fade) {
    const std::size_t n = static_cast<std::size_t>(fade * kRate);
    // Start and tail must not overlap, so a clip no longer than two fades is left uncut.
    if (n * 2 >= s.size()) return;
    const std::size_t keep = s.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(n);
        // At i = 0 the result is s[keep], the sample that followed s[keep - 1], which becomes the
        // last one, so the wrap continues the original wave. The weight then moves to the clip's
        // own start, reached in full at i = n.
        s[i] = s[i] * w + s[keep + i] * (1 - w);
    }
    s.resize(keep);
}

engine::SoundClipPtr Clip(const char* name, std::vector<float> samples) {
    auto clip = std::make_shared<engine::SoundClip>();
    clip->name = name;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace

engine::SoundClipPtr Make(Sfx effect) {
    switch (effect) {
        case Sfx::Crack: {
            std::vector<float> s = Silence(0.22f);
            Noise n(1);
            Burst(s, n, 0.0f, 2500, true, 1.0f, 0.018f);
            Burst(s, n, 0.012f, 1800, true, 0.5f, 0.012f);
            Tone(s, 0.0f, 110, 0.7f, 0.045f, 0.001f, -150);
            Normalize(s, 0.9f);
            return Clip("crack", std::move(s));
        }
        case Sfx::PieceFall: {
            std::vector<float> s = Silence(0.5f);
            Noise n(2);
            // The first knock lands a moment after the cut's crack, which
            // starts at the same frame: on top of each other the two would
            // drive the mix into its limit.
            const float knocks[][2] = {{0.07f, 230}, {0.21f, 190}, {0.34f, 250}, {0.43f, 170}};
            float amp = 0.9f;
            // The knocks weaken by a factor of 0.7: 0.9, 0.63, 0.441, 0.309, each with dull noise
            // at half its level. Normalize keeps these proportions.
            for (const auto& k : knocks) {
                Tone(s, k[0], k[1], amp, 0.03f, 0.001f);
                Burst(s, n, k[0], 900, false, amp * 0.5f, 0.02f);
                amp *= 0.7f;
            }
            Normalize(s, 0.8f);
            return Clip("piece_fall", std::move(s));
        }
        case Sfx::Hiss: {
            std::vector<float> s = Silence(0.9f);
            Noise n(3);
            Burst(s, n, 0.0f, 3000, true, 1.0f, 0.3f, 0.03f);
            Normalize(s, 0.6f);
            return Clip("hiss", std::move(s));
        }
        case Sfx::Click: {
            std::vector<float> s = Silence(0.12f);
            Tone(s, 0.0f, 2600, 1.0f, 0.008f, 0.0005f);
            Tone(s, 0.0f, 3900, 0.5f, 0.005f, 0.0005f);
            Tone(s, 0.035f, 2200, 0.8f, 0.012f, 0.0005f);
            Normalize(s, 0.7f);
            return Clip("click", std::move(s));
        }
        case Sfx::Coin: {
            std::vector<float> s = Silence(0.3f);
            Tone(s, 0.0f, 1568, 1.0f, 0.07f, 0.002f);
            Tone(s, 0.0f, 2349, 0.6f, 0.05f, 0.002f);
            Tone(s, 0.0f, 4700, 0.2f, 0.02f, 0.001f);
            Normalize(s, 0.5f);
            return Clip("coin", std::move(s));
        }
        case Sfx::Button: {
            std::vector<float> s = Silence(0.08f);
            Tone(s, 0.0f, 880, 1.0f, 0.02f, 0.002f, -2500);
            Normalize(s, 0.45f);
            return Clip("button", std::move(s));
        }
        case Sfx::Celebration: {
            std::vector<float> s = Silence(1.4f);
            Noise n(4);
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
            for (int i = 0; i < 5; ++i) {
                const float at = 0.1f * static_cast<float>(i);
                Tone(s, at, notes[i], 0.8f, 0.35f, 0.004f);
                Tone(s, at, notes[i] * 2, 0.25f, 0.15f, 0.004f);
            }
            // Fourteen sparkles from 0.45 s to 1.1 s, each at a random pitch between 2500 and 4300
            // Hz. The last one fades below Tone's quiet limit near 1.38 s, inside the 1.4 s clip.
            for (int i = 0; i < 14; ++i) Tone(s, 0.45f + 0.05f * static_cast<float>(i), 2500 + 180 * std::fabs(n.Next()) * 10, 0.12f, 0.04f);
            Normalize(s, 0.7f);
            return Clip("celebration", std::move(s));
        }
    }
    return nullptr;
}

engine::SoundClipPtr Make(SfxLoop loop) {
    switch (loop) {
        case SfxLoop::Rub: {
            // Soft noise swelling four times a second, as strokes do.
            std::vector<float> s = Silence(1.05f);
            Noise n(5);
            const float k = 1.0f - std::exp(-kTwoPi * 1200 / kRate);
            float low = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                low += k * (n.Next() - low);
                // The swell factor moves between 0.1 and 1.0. Folding 0.05 s of the 1.05 s leaves
                // 1 s, four whole swells, so the loop also meets itself at the same point of the
                // swell.
                s[i] = low * (0.55f + 0.45f * std::sin(kTwoPi * 4 * T(i)));
            }
            CloseLoop(s, 0.05f);
            Normalize(s, 0.5f);
            return Clip("rub_loop", std::move(s));
        }
        case SfxLoop::Pour: {
            std::vector<float> s = Silence(2.1f);
            Noise n(6);
            const float k = 1.0f - std::exp(-kTwoPi * 350 / kRate);
            float low = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                low += k * (n.Next() - low);
                s[i] = low * 2.0f;
            }
            // Bubbles start about 0.1 s apart with up to 0.04 s of jitter, and their pitch climbs
            // 900 Hz per second. The latest starts by 1.74 s and has died away before 2.0 s, where
            // the tail that CloseLoop folds begins.
            for (int b = 0; b < 18; ++b) {
                const float at = 0.1f * static_cast<float>(b) + 0.04f * std::fabs(n.Next());
                Tone(s, at, 180 + 160 * std::fabs(n.Next()), 0.35f, 0.03f, 0.004f, 900);
            }
            CloseLoop(s, 0.1f);
            Normalize(s, 0.55f);
            return Clip("pour_loop", std::move(s));
        }
        case SfxLoop::Sizzle: {
            std::vector<float> s = Silence(1.55f);
            Noise n(7);
            const float k = 1.0f - std::exp(-kTwoPi * 2500 / kRate);
            float low = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const float x = n.Next();
                low += k * (x - low);
                s[i] = (x - low) * 0.35f;
            }
            // Each starts at random within the first 1.45 s and lasts under 0.03 s, so none
            // reaches the tail that is folded from 1.5 s on.
            for (int c = 0; c < 40; ++c)  // crackles
                Burst(s, n, 1.45f * std::fabs(n.Next()), 4000, true, 0.5f + 0.4f * std::fabs(n.Next()), 0.003f);
            CloseLoop(s, 0.05f);
            Normalize(s, 0.45f);
            return Clip("sizzle_loop", std::move(s));
        }
        case SfxLoop::Music: {
            // Four chords of two seconds (C, A minor, F, G), each swelling
            // in and out, with a soft pluck on every beat: quiet enough to
            // sit under the effects. Each chord starts and ends at silence,
            // so the loop closes by itself.
            const float chords[4][3] = {{261.63f, 329.63f, 392.0f},
                                        {220.0f, 261.63f, 329.63f},
                                        {174.61f, 220.0f, 261.63f},
                                        {196.0f, 246.94f, 293.66f}};
            std::vector<float> s = Silence(8.0f);
            for (int c = 0; c < 4; ++c) {
                const std::size_t from = static_cast<std::size_t>(2.0f * static_cast<float>(c) * kRate);
                const std::size_t to = static_cast<std::size_t>(2.0f * static_cast<float>(c + 1) * kRate);
                for (std::size_t i = from; i < to && i < s.size(); ++i) {
                    // Time restarts with each chord, so its sines begin at phase 0 and the
                    // envelope, squared below, runs 0, 1, 0 at t = 0, 1 and 2 s.
                    const float t = T(i) - 2.0f * static_cast<float>(c);
                    const float env = std::sin(3.14159265f * t / 2.0f);
                    float v = 0;
                    for (float hz : chords[c]) v += std::sin(kTwoPi * hz * t) + 0.2f * std::sin(kTwoPi * hz * 2 * t);
                    s[i] += 0.25f * env * env * v;
                }
                // Plucks go through the chord's three notes an octave up and return to the first:
                // about 523, 659, 784 and 523 Hz for the first chord.
                for (int beat = 0; beat < 4; ++beat)
                    Tone(s, 2.0f * static_cast<float>(c) + 0.5f * static_cast<float>(beat), chords[c][beat % 3] * 2, 0.35f, 0.1f, 0.005f);
            }
            Normalize(s, 0.5f);
            return Clip("music_loop", std::move(s));
        }
    }
    return nullptr;
}

}  // namespace sound_bank
