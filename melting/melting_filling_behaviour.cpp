/*
 * Passes the pouring state's progress to the melting screen on each update, and sends nothing
 * while the state stands still or no screen exists.
 */
#include "melting/melting_filling_behaviour.h"

#include "melting/melting_screen_controller.h"
#include "platform/animator.h"

void MeltingFillingBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)animator;
    if (state.speed == 0 || state.length <= 0) return;  // pouring is paused
    if (MeltingScreenController* screen = MeltingScreenController::Instance.get())
        screen->OnMoldingProgress(state.normalizedTime / state.length);
}
