// SoundButton: the sound switch in the top bar, beside the vibration
// button. It shows the stored "sounds_enabled" (Storage::SoundsEnabled) and
// flips it when pressed; the sounds follow the switch (SoundEffects).
//
// Lifetimes: screen only; the switch itself is saved.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/ui.h"

class SoundButton : public engine::ComponentOf<SoundButton> {
public:
    engine::Ref<ui::Button> button;
    engine::Ref<ui::Image> icon;
    std::shared_ptr<engine::Sprite> onSprite, offSprite;

    template <class V>
    void Fields(V& v) {
        v("button", button);
        v("icon", icon);
        v("onSprite", onSprite);
        v("offSprite", offSprite);
    }

    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool enabled);

    int _subscription = 0;  // id in Storage::OnSoundEnableChanged
};
