// The per-engine service that advances particle systems and trails once per
// frame, after LateUpdate. Systems and trails join while enabled.
// Private to platform/core.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/trail.h"

namespace engine::detail {

class EffectsSimulation : public EngineService {
public:
    explicit EffectsSimulation(Engine& engine);
    ~EffectsSimulation() override;

    void Add(ParticleSystem* system) { AddUnique(systems_, system); }
    void Remove(ParticleSystem* system) { std::erase(systems_, system); }
    void Add(TrailRenderer* trail) { AddUnique(trails_, trail); }
    void Remove(TrailRenderer* trail) { std::erase(trails_, trail); }

private:
    template <class T>
    static void AddUnique(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    void Advance();

    Engine& engine_;
    int hook_ = 0;
    std::vector<ParticleSystem*> systems_;
    std::vector<TrailRenderer*> trails_;
};

}  // namespace engine::detail
