// MeltingFillingBehaviour: sits on the pouring state of the melting screen's
// animator. While the state plays (its speed is not 0) it reports the
// state's normalized time divided by the clip length in seconds to the
// melting screen, which turns it into the pouring coins.
#pragma once

#include "platform/animator_controller.h"

class MeltingFillingBehaviour : public engine::StateMachineBehaviourOf<MeltingFillingBehaviour> {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
