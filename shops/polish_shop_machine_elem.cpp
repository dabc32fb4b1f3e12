/*
 * Switches the pictures of one machine tile and passes its click on with the machine's id.
 * Pictures not set in the scene are skipped.
 */
#include "shops/polish_shop_machine_elem.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void PolishShopMachineElem::Awake() {
    // Id is read at the click, so an id given by SetId after this subscription is the one
    // reported.
    if (OpenedButton) OpenedButton->onClick.Subscribe([this] { OnElemClick.Invoke(Id); });
}

void PolishShopMachineElem::SetNonOpenedImageActive(bool active) { Show(NonOpenedImage, active); }

void PolishShopMachineElem::SetNonOpenedRandomImageActive(bool active) { Show(NonOpenedRandomImage, active); }

void PolishShopMachineElem::SetCheckedMachineFrameImageActive(bool active) { Show(CheckedMachineFrameImage, active); }

void PolishShopMachineElem::SetOpenedButtonImage(std::shared_ptr<engine::Sprite> spriteToSet) {
    // Marked even when the button is missing, so the shop stops offering the machine.
    IsOpened = true;
    SetNonOpenedImageActive(false);
    if (!OpenedButton) return;
    OpenedButton->gameObject().SetActive(true);
    ui::Image* picture = OpenedButtonImage ? OpenedButtonImage.get() : OpenedButton->GetComponent<ui::Image>();
    if (picture) picture->sprite = std::move(spriteToSet);
}
