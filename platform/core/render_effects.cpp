#include "platform/core/render_effects.h"

namespace engine::detail {

EffectsSimulation::EffectsSimulation(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { Advance(); });
}

EffectsSimulation::~EffectsSimulation() { engine_.RemovePhaseHook(hook_); }

void EffectsSimulation::Advance() {
    // Copies: a system may be disabled while another is advanced (never by
    // the simulation itself today, but the lists must not move under us).
    const std::vector<ParticleSystem*> systems = systems_;
    for (ParticleSystem* s : systems)
        if (std::find(systems_.begin(), systems_.end(), s) != systems_.end())
            s->Simulate(s->useUnscaledTime ? engine_.unscaledDeltaTime() : engine_.deltaTime());
    const std::vector<TrailRenderer*> trails = trails_;
    for (TrailRenderer* t : trails)
        if (std::find(trails_.begin(), trails_.end(), t) != trails_.end()) t->Advance(engine_.time());
}

}  // namespace engine::detail
