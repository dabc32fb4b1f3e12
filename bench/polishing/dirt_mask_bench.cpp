// One stroke frame of the polishing machine: erase a disc from the dirt mask
// and apply the texture. Compared with the plain way of doing the same: a
// per-pixel distance test over the (2r + 1)^2 square with an index check,
// then the whole working array copied into the texture (what a renderer that
// cannot upload a rectangle would need).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "polishing/dirt_mask.h"

namespace {

constexpr engine::Color32 kDirt{90, 80, 70, 255};

// Centres that wander over the mask like a rubbing finger.
engine::Vector2 Wander(int i) {
    return {0.5f + 0.45f * std::sin(i * 0.013f), 0.5f + 0.45f * std::cos(i * 0.017f)};
}

void DiscInPlace(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int radius = static_cast<int>(state.range(1));
    auto texture = std::make_shared<engine::Texture2D>(size, size, kDirt);
    polishing::DirtMask mask(texture);
    int i = 0;
    long long erased = 0;
    for (auto _ : state) {
        if (i % 4096 == 0) {  // keep dirt under the finger
            state.PauseTiming();
            texture->SetPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(size) * size, kDirt));
            state.ResumeTiming();
        }
        const auto p = polishing::TexturePixel(Wander(i++), size, size);
        erased += mask.EraseDisc(p.x, p.y, radius);
        texture->Apply();
        benchmark::DoNotOptimize(texture->TakeUploadRegion());
    }
    state.counters["erased/frame"] = benchmark::Counter(static_cast<double>(erased) / state.iterations());
}

void DiscPlainCopy(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int radius = static_cast<int>(state.range(1));
    auto texture = std::make_shared<engine::Texture2D>(size, size, kDirt);
    std::vector<engine::Color32> colors(static_cast<std::size_t>(size) * size, kDirt);
    const long long count = static_cast<long long>(size) * size;
    int i = 0;
    long long erased = 0;
    for (auto _ : state) {
        if (i % 4096 == 0) std::fill(colors.begin(), colors.end(), kDirt);
        const auto p = polishing::TexturePixel(Wander(i++), size, size);
        for (int dx = -radius; dx <= radius; ++dx)
            for (int dy = -radius; dy <= radius; ++dy) {
                if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) > radius) continue;
                const int x = p.x + dx, y = p.y + dy;
                if (x < 0 || x >= size) continue;
                const long long index = x + static_cast<long long>(y) * size;
                if (index < 0 || index >= count) continue;
                if (polishing::IsDirty(colors[index])) ++erased;
                colors[index] = {};
            }
        texture->SetPixels32(colors);
        texture->Apply();
        benchmark::DoNotOptimize(texture->TakeUploadRegion());
    }
    state.counters["erased/frame"] = benchmark::Counter(static_cast<double>(erased) / state.iterations());
}

}  // namespace

// Mask sizes 256 and 1024, radius 5 (the default) and 20.
BENCHMARK(DiscInPlace)->Args({256, 5})->Args({1024, 5})->Args({1024, 20});
BENCHMARK(DiscPlainCopy)->Args({256, 5})->Args({1024, 5})->Args({1024, 20});

BENCHMARK_MAIN();
