// PolishShopMachineElem: one machine tile of the Tools tab: the closed
// picture, the highlight of the random opening, the opened machine's button
// (hidden until the machine is opened; a click selects it) and the frame of
// the current machine.
//
// Lifetimes: screen (made by PolishShopController for each shop window).
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/ui.h"

class PolishShopMachineElem : public engine::ComponentOf<PolishShopMachineElem> {
public:
    // ---- settings ----
    int Id = 0;
    bool IsOpened = false;
    engine::Ref<engine::GameObject> NonOpenedImage, NonOpenedRandomImage, CheckedMachineFrameImage;
    engine::Ref<ui::Button> OpenedButton;
    engine::Ref<ui::Image> OpenedButtonImage;  // the picture on OpenedButton; its own image when unset

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("IsOpened", IsOpened);
        v("NonOpenedImage", NonOpenedImage);
        v("NonOpenedRandomImage", NonOpenedRandomImage);
        v("OpenedButton", OpenedButton);
        v("OpenedButtonImage", OpenedButtonImage);
        v("CheckedMachineFrameImage", CheckedMachineFrameImage);
    }

    // A click on the opened machine's button, with Id.
    engine::Event<int> OnElemClick;

    void SetNonOpenedImageActive(bool active);
    void SetNonOpenedRandomImageActive(bool active);
    void SetCheckedMachineFrameImageActive(bool active);
    // Shows the opened button with `spriteToSet` and marks the machine opened.
    void SetOpenedButtonImage(std::shared_ptr<engine::Sprite> spriteToSet);
    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    bool IsElemOpened() const { return IsOpened; }

    void Awake() override;
};
