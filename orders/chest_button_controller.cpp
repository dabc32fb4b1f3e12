/*
 * Opens a chest in two steps: SetPrize builds the prize out of sight and starts the poof, and the
 * end of that animation reveals the prize and informs the popup. The two flags let each step
 * happen once, in that order.
 */
#include "orders/chest_button_controller.h"

#include "orders/chest_popup_controller.h"

void ChestButtonController::Awake() {
    _chestPopupController = GetComponentInParent<ChestPopupController>(true);
    _chestIcon = Child(ChestIconName);
    _prizeContainer = Child(PrizeContainerName);
    _poofAnimationGO = Child(PoofAnimationName);
}

engine::GameObject* ChestButtonController::Child(const char* name) const {
    engine::Transform* child = transform().Find(name);
    // A missing child is logged and stays null; later steps test for that and skip it.
    if (!child) engine::LogWarning("ChestButtonController: " + gameObject().name + " has no child \"" + name + "\"");
    return child ? &child->gameObject() : nullptr;
}

void ChestButtonController::SetPrize(const engine::GameObject* prizeTemplate,
                                     const std::function<void(engine::GameObject&)>& fill) {
    // A second prize for the same chest is ignored.
    if (_opened) return;
    _opened = true;
    if (prizeTemplate) {
        // Without a container the copy hangs on the chest itself and is visible straight away.
        engine::Transform* holder = _prizeContainer ? &_prizeContainer->transform() : &transform();
        engine::GameObject& prize = engine().Instantiate(*prizeTemplate, holder);
        prize.SetActive(true);
        if (fill) fill(prize);
    }
    if (_chestIcon) _chestIcon->SetActive(false);
    if (_prizeContainer) _prizeContainer->SetActive(false);
    if (_poofAnimationGO) _poofAnimationGO->SetActive(true);
    else OnChestOpeningAnimationEnd();  // nothing to play: the chest is open at once
}

void ChestButtonController::OnChestOpeningAnimationEnd() {
    // Rejects an animation end that arrives before a prize is set, and a repeated one, so the
    // popup is told once per chest.
    if (!_opened || _finished) return;
    _finished = true;
    if (_prizeContainer) _prizeContainer->SetActive(true);
    if (_poofAnimationGO) _poofAnimationGO->SetActive(false);
    if (_chestPopupController) _chestPopupController->OnChestOpened();
}

void PoofAnimationsEvents::Awake() { _chestButtonController = GetComponentInParent<ChestButtonController>(true); }

void PoofAnimationsEvents::OnPoofAnimationEnd() {
    if (_chestButtonController) _chestButtonController->OnChestOpeningAnimationEnd();
}

void PoofAnimationsEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    // Events with other names are ignored.
    if (event.functionName == EndEvent) OnPoofAnimationEnd();
}
